// The code-page registry: one record per drawing code page, built when the library loads.
#include <exception>

#include "TgCharMapper.h"
#include "TgStringFunctions.h"

namespace {

#include "TgCodepageTables.inc"

// One row of the table below. initCodepages turns a row into a heap record and hands the table
// pointer on as it is.
struct TgCodepageRow
{
    const wchar_t *description;
    unsigned int ansiCodePage;
    const unsigned short *table;
    // Lead-byte ranges of the double-byte code pages; first 0 ends the list.
    TgLeaderBytes lead[2];
};

// In id order; the slot is the id, except that the second "undefined" entry (43) calls itself 0.
const TgCodepageRow kTgCodepageRows[TgCodepages::kNumSlots] = {
        {L"undefined", 0, kTgTableIdentity, {}},
        {L"ascii", 20127, kTgTableNone, {}},
        {L"iso8859_1", 28591, kTgTableIso8859_1, {}},
        {L"iso8859_2", 28592, kTgTableIso8859_2, {}},
        {L"iso8859_3", 28593, kTgTableIso8859_3, {}},
        {L"iso8859_4", 28594, kTgTableIso8859_4, {}},
        {L"iso8859_5", 28595, kTgTableIso8859_5, {}},
        {L"iso8859_6", 28596, kTgTableIso8859_6, {}},
        {L"iso8859_7", 28597, kTgTableIso8859_7, {}},
        {L"iso8859_8", 28598, kTgTableIso8859_8, {}},
        {L"iso8859_9", 28599, kTgTableIso8859_9, {}},
        {L"dos437", 437, kTgTableDos437, {}},
        {L"dos850", 850, kTgTableDos850, {}},
        {L"dos852", 852, kTgTableDos852, {}},
        {L"dos855", 855, kTgTableDos855, {}},
        {L"dos857", 857, kTgTableDos857, {}},
        {L"dos860", 860, kTgTableDos860, {}},
        {L"dos861", 861, kTgTableDos861, {}},
        {L"dos863", 863, kTgTableDos863, {}},
        {L"dos864", 864, kTgTableDos864, {}},
        {L"dos865", 865, kTgTableDos865, {}},
        {L"dos869", 869, kTgTableDos869, {}},
        {L"dos932", 932, kTgTableNone, {}},
        {L"mac_roman", 10000, kTgTableMacRoman, {}},
        {L"big5", 10002, kTgTableNone, {}},
        {L"ksc5601", 949, kTgTableNone, {}},
        {L"johab", 1361, kTgTableNone, {}},
        {L"dos866", 866, kTgTableDos866, {}},
        {L"ansi_1250", 1250, kTgTableAnsi1250, {}},
        {L"ansi_1251", 1251, kTgTableAnsi1251, {}},
        {L"ansi_1252", 1252, kTgTableAnsi1252, {}},
        {L"gb2312", 20936, kTgTableNone, {}},
        {L"ansi_1253", 1253, kTgTableAnsi1253, {}},
        {L"ansi_1254", 1254, kTgTableAnsi1254, {}},
        {L"ansi_1255", 1255, kTgTableAnsi1255, {}},
        {L"ansi_1256", 1256, kTgTableAnsi1256, {}},
        {L"ansi_1257", 1257, kTgTableAnsi1257, {}},
        {L"ansi_874", 874, kTgTableAnsi874, {}},
        {L"ansi_932", 932, kTgTableAnsi932, {{0x81, 0x9F}, {0xE0, 0xFC}}},
        {L"ansi_936", 936, kTgTableNone, {{0x81, 0xFE}, {0, 0}}},
        {L"ansi_949", 949, kTgTableNone, {{0x81, 0xFE}, {0, 0}}},
        {L"ansi_950", 950, kTgTableNone, {{0x81, 0xFE}, {0, 0}}},
        {L"ansi_1361", 1361, kTgTableNone, {}},
        {L"undefined", 0, kTgTableIdentity, {}},
        {L"ansi_1258", 1258, kTgTableNone, {}},
};

} // namespace

// Constructed as the library loads, before the registry is first asked for.
TgString TgCharMapper::m_MapFile;

// Orders pairs by what is left above their low 16 bits, so two pairs that differ only below
// compare as equal: 0x00410061 and 0x00410062 both give 0x41.
bool mycomp(TgCpUnicodePair a, TgCpUnicodePair b)
{
    return (a >> 16) < (b >> 16);
}

// A new record counts as single-byte until addLeadBytes gives it a range.
TgCodepageMapper::TgCodepageMapper(TgCodePageId id, const wchar_t *description,
                                   unsigned int ansiCodePage, const unsigned short *table)
    : m_table(table),
      m_id(id),
      m_description(description),
      m_ansiCodePage(ansiCodePage),
      m_singleByte(true)
{}

TgCodepageMapper::~TgCodepageMapper() = default;

// One range is enough to turn the single-byte flag off; further ranges are added to the list, as
// for ansi_932 with 0x81-0x9F and 0xE0-0xFC.
void TgCodepageMapper::addLeadBytes(unsigned char first, unsigned char last)
{
    m_leadBytes.push_back(TgLeaderBytes{first, last});
    m_singleByte = false;
}

// m_slots() sets the pointers to null first. initCodepages takes a non-null slot 0 as a sign that
// the table is filled, so it must not find a stray value there.
TgCodepages::TgCodepages() : m_slots()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    initCodepages();
}

TgCodepages::~TgCodepages()
{
    // Taking the lock can throw, and an exception must not leave a destructor, so the process ends
    // here instead.
    try {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        releaseCodepages();
    } catch (...) {
        std::terminate();
    }
}

// The caller holds m_mutex. Slot 0 stands for the whole table, so a call on a filled registry
// changes nothing and pointers handed out before stay good.
void TgCodepages::initCodepages()
{
    if (m_slots[0])
        return;
    for (int i = 0; i < kNumSlots; ++i) {
        const TgCodepageRow &row = kTgCodepageRows[i];
        // The second "undefined" record answers id 0, as the first does.
        const TgCodePageId id = i == CPID_ANSI_1200 ? CPID_UNDEFINED : TgCodePageId(i);
        auto *mapper = new TgCodepageMapper(id, row.description, row.ansiCodePage, row.table);
        // A row written with {} has two zeroed ranges and adds none; ansi_936 adds one, ansi_932
        // two.
        for (const TgLeaderBytes &range : row.lead) {
            if (range.first != 0)
                mapper->addLeadBytes(range.first, range.last);
        }
        m_slots[i] = mapper;
    }
}

// The caller holds m_mutex. Nulling the slots lets initCodepages fill them again and makes lookups
// return null rather than a deleted record.
void TgCodepages::releaseCodepages()
{
    for (TgCodepageMapper *&mapper : m_slots) {
        delete mapper;
        mapper = nullptr;
    }
}

void TgCodepages::init()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    initCodepages();
}

// Pointers that lookups returned earlier are dead after this call, so no caller may still be using
// one.
void TgCodepages::release()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    releaseCodepages();
}

// The lock covers the read of the pointer, not the later use of the record, which the registry
// still owns. The index must already be in range.
TgCodepageMapper *TgCodepages::slot(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_slots[index];
}

TgCodepageMapper *TgCodepages::findMapperByDwgCp(TgCodePageId id)
{
    // As unsigned, a negative id becomes a huge number, so one comparison rejects both ends: -1
    // reads as 4294967295 and falls back to slot 0.
    const unsigned int index = static_cast<unsigned int>(id);
    return slot(index < unsigned(kNumSlots) ? int(index) : 0);
}

TgCodepageMapper *TgCodepages::findMapperByAnsiCp(unsigned int ansiCodePage)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Runs from the top down, so of two records with one Windows code page the higher id wins: 932
    // stands in slots 22 and 38 and gives 38. An unknown page ends at slot 0, which is null after
    // a release.
    for (int i = kNumSlots - 1; i >= 1; --i) {
        if (m_slots[i] && m_slots[i]->ansiCodePage() == ansiCodePage)
            return m_slots[i];
    }
    return m_slots[0];
}

TgCodepageMapper *TgCodepages::findMapperByDesc(const wchar_t *description)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (description) {
        // Same downward order as the search by code page: "undefined" meets slot 43 before slot 0,
        // and both answer id 0. A null description goes straight to slot 0.
        for (int i = kNumSlots - 1; i >= 1; --i) {
            if (m_slots[i] && Tg_stricmp(m_slots[i]->description().c_str(), description) == 0)
                return m_slots[i];
        }
    }
    return m_slots[0];
}

// The first call builds the records under the guard C++ puts on a local static, so threads
// arriving together wait for one build.
TgCodepages &theCodePages()
{
    // Built on the first ask, not as the library loads: most runs convert no text of a code
    // page at all. Never destroyed, so that a static object of another library that converts a
    // text as the process ends still finds it.
    static TgCodepages *const pages = new TgCodepages;
    return *pages;
}

// The first ask already fills the registry, so init() has work to do only after
// tgCleanupCodepageMapper has emptied it.
int tgInitCodepageMapper()
{
    theCodePages().init();
    return 0;
}

// Deletes the records but keeps the registry object, so lookups may still be called and
// tgInitCodepageMapper can fill it again.
int tgCleanupCodepageMapper()
{
    theCodePages().release();
    return 0;
}
