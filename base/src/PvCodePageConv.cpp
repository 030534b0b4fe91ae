// Tables of the 8-bit drawing code pages, built from the C library's converters.
#include "PvCodePageConv.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <mutex>

namespace {

struct PvCodePageTableRow
{
    unsigned short winCodePage;
    const char *iconvName;
    bool doubleByte;
    std::once_flag once;
    std::unique_ptr<PvCodePageTable> table;
};

// Every Windows number a drawing names, with the converter that reads it.
PvCodePageTableRow g_rows[] = {
        {437, "CP437", false, {}, {}},   {850, "CP850", false, {}, {}},
        {852, "CP852", false, {}, {}},   {855, "CP855", false, {}, {}},
        {857, "CP857", false, {}, {}},   {860, "CP860", false, {}, {}},
        {861, "CP861", false, {}, {}},   {863, "CP863", false, {}, {}},
        {864, "CP864", false, {}, {}},   {865, "CP865", false, {}, {}},
        {866, "CP866", false, {}, {}},   {869, "CP869", false, {}, {}},
        {874, "CP874", false, {}, {}},   {932, "CP932", true, {}, {}},
        {936, "CP936", true, {}, {}},    {949, "CP949", true, {}, {}},
        {950, "CP950", true, {}, {}},    {1250, "CP1250", false, {}, {}},
        {1251, "CP1251", false, {}, {}}, {1252, "CP1252", false, {}, {}},
        {1253, "CP1253", false, {}, {}}, {1254, "CP1254", false, {}, {}},
        {1255, "CP1255", false, {}, {}}, {1256, "CP1256", false, {}, {}},
        {1257, "CP1257", false, {}, {}}, {1258, "CP1258", false, {}, {}},
        {1361, "CP1361", true, {}, {}},
};

// The Windows number of each drawing code page, indexed by code_page_id; 0 where there is none.
const unsigned short kWinCodePageOfId[CPID_COUNT] = {
        0,    0,    1252, 1250, 0,    0,   0,   0,   1253, 0,   1254, 437,  850,  852,   855,  857,
        860,  861,  863,  864,  865,  869, 932, 0,   950,  949, 1361, 866,  1250, 1251,  1252, 936,
        1253, 1254, 1255, 1256, 1257, 874, 932, 936, 949,  950, 1361, 1200, 1258, 65001,
};

PvCodePageTableRow *rowOf(unsigned int winCodePage)
{
    for (PvCodePageTableRow &row : g_rows) {
        if (row.winCodePage == winCodePage)
            return &row;
    }
    return nullptr;
}

// Converts the bytes in one go, flushing characters a converter holds back (the Vietnamese and
// Hebrew pages wait for combining marks). Exactly one character, consuming every byte: true.
bool convertOne(iconv_t cd, const unsigned char *bytes, std::size_t count, char32_t &ch)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(reinterpret_cast<const char *>(bytes));
    std::size_t inLeft = count;
    unsigned char out[16];
    char *outPtr = reinterpret_cast<char *>(out);
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    if (inLeft != 0
        || iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return false;
    if (sizeof out - outLeft != 4)
        return false;
    ch = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8
         | static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
    return true;
}

// The byte is incomplete on its own: the start of a two-byte character.
bool isIncomplete(iconv_t cd, unsigned char byte)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(&byte);
    std::size_t inLeft = 1;
    char out[16];
    char *outPtr = out;
    std::size_t outLeft = sizeof out;
    return iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)
           && errno == EINVAL;
}

} // namespace

PvCodePageTable::PvCodePageTable(unsigned int winCodePage, bool doubleByte)
    : m_winCodePage(winCodePage), m_doubleByte(doubleByte)
{}

PvCodePageTable::~PvCodePageTable() = default;

bool PvCodePageTable::build(const char *name)
{
    const iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    for (int b = 1; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        char32_t ch = 0;
        if (convertOne(cd, &byte, 1, ch))
            m_single[b] = ch;
        else if (m_doubleByte && isIncomplete(cd, byte))
            m_lead[b] = true;
    }
    for (int b = 0; b < 256; ++b)
        m_byteChar[b] = m_single[b] != 0 ? m_single[b] : static_cast<char32_t>(b);
    if (m_doubleByte) {
        m_double.assign(65536, 0);
        for (int lead = 0x80; lead < 256; ++lead) {
            if (!m_lead[lead])
                continue;
            for (int trail = 1; trail < 256; ++trail) {
                const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                               static_cast<unsigned char>(trail)};
                char32_t ch = 0;
                if (convertOne(cd, pair, 2, ch))
                    m_double[static_cast<std::size_t>(lead * 256 + trail)] = ch;
            }
        }
    }
    iconv_close(cd);

    // Encoding: the first code of a character wins, single bytes before pairs, so that a
    // character the page holds twice is written in its lowest form.
    for (int b = 255; b >= 1; --b) {
        if (m_single[b] != 0)
            m_encode[m_single[b]] = static_cast<unsigned short>(b);
    }
    if (m_doubleByte) {
        for (int code = 65535; code >= 256; --code) {
            const char32_t ch = m_double[static_cast<std::size_t>(code)];
            if (ch == 0)
                continue;
            if (m_encode.find(ch) == m_encode.end() || m_encode[ch] >= 256)
                m_encode[ch] = static_cast<unsigned short>(code);
        }
    }
    return true;
}

const PvCodePageTable *PvCodePageTable::forWinCodePage(unsigned int winCodePage)
{
    // Readers convert value after value in one code page: remember the last one asked.
    thread_local unsigned int t_lastCodePage = 0;
    thread_local const PvCodePageTable *t_lastTable = nullptr;
    if (t_lastTable && winCodePage == t_lastCodePage)
        return t_lastTable;
    PvCodePageTableRow *row = rowOf(winCodePage);
    if (!row)
        return nullptr;
    std::call_once(row->once, [row] {
        std::unique_ptr<PvCodePageTable> table(
                new PvCodePageTable(row->winCodePage, row->doubleByte));
        if (table->build(row->iconvName))
            row->table = std::move(table);
    });
    t_lastCodePage = winCodePage;
    t_lastTable = row->table.get();
    return t_lastTable;
}

const PvCodePageTable *PvCodePageTable::forId(code_page_id id)
{
    return forWinCodePage(winCodePageOfId(id));
}

unsigned short PvCodePageTable::winCodePageOfId(code_page_id id)
{
    if (static_cast<int>(id) < 0 || static_cast<int>(id) >= CPID_COUNT)
        return 0;
    return kWinCodePageOfId[id];
}

const char *PvCodePageTable::iconvName(unsigned int winCodePage)
{
    const PvCodePageTableRow *row = rowOf(winCodePage);
    return row ? row->iconvName : nullptr;
}

bool PvCodePageTable::isUtf8CodePage(unsigned int winCodePage)
{
    return winCodePage <= 3 || winCodePage == 65001;
}

bool PvCodePageTable::codeToChar(unsigned short code, char32_t &ch) const
{
    char32_t found = 0;
    if (code <= 0xFF)
        found = m_lead[code] ? 0 : m_single[code];
    else if (m_doubleByte)
        found = m_double[code];
    if (found == 0)
        return code == 0 ? (ch = 0, true) : false;
    ch = found;
    return true;
}

bool PvCodePageTable::encode(char32_t ch, unsigned short &code) const
{
    if (ch == 0) {
        code = 0;
        return true;
    }
    const auto it = m_encode.find(ch);
    if (it == m_encode.end())
        return false;
    code = it->second;
    return true;
}
