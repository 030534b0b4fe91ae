// The writers of 2010 and 2013 files. They keep the 2004 writer's container and save steps and
// change what goes inside: the record form of the objects, the 2007 form of the header and
// classes sections, UTF-16 texts in the side sections and, for 2013, the data-storage section.
#include "PvDwgR24FileWriter.h"

#include "KtDbDatabaseDsDataInfo.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtString.h"
#include "PvDbAppInfo.h"
#include "PvDwgUtf16.h"
#include "PvException.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The largest 16-bit count: the terminator is one of its units.

[[noreturn]] void r24wFail(Tavo::ErrorStatus status)
{
    throw PvErrorStatus(status);
}

} // namespace

KTRX_DEFINE_CLASS(PvDwgR24FileWriter, PvDwgR18FileWriter, L"PvDwgR24FileWriter",
                  L"PvDwgR18FileWriter", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR24FileWriter::PvDwgR24FileWriter()
{
    (void)m_strings.reserve(4096);
}

PvDwgR24FileWriter::~PvDwgR24FileWriter() = default;

void PvDwgR24FileWriter::writeUnits(const char *text, bool counted16)
{
    if (stream() == nullptr)
        return;
    const KtString wide(text != nullptr ? text : "");
    std::vector<unsigned char> bytes;
    if (pvDwgUtf16SectionText(wide.kwszPtr(), counted16, bytes))
        m_textStatus = Tavo::eStringTooLong;
    writeRaw(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void PvDwgR24FileWriter::writeString(const char *text)
{
    writeUnits(text, true);
}

void PvDwgR24FileWriter::writeString32(const char *text)
{
    writeUnits(text, false);
}

void PvDwgR24FileWriter::openBitStream(bool forObject)
{
    PvDwgR21FSplitStreamFiler &filer =
            forObject ? static_cast<PvDwgR21FSplitStreamFiler &>(m_objectFiler) : m_sectionFiler;
    // The header and classes sections keep the 2007 record form with its data-size field.
    openR21Filer(filer, m_strings, !forObject);
    m_pCurrentFiler = &filer;
}

void PvDwgR24FileWriter::closeBitStream()
{
    if (m_pCurrentFiler != nullptr)
        m_pCurrentFiler->close();
}

PvDwgFSplitStreamFiler *PvDwgR24FileWriter::bitStream()
{
    return m_pCurrentFiler != nullptr ? m_pCurrentFiler : PvDwgFileWriter::bitStream();
}

void PvDwgR24FileWriter::writeAppInfo()
{
    // The record outgrows the 2004 page of 128 bytes with its UTF-16 texts.
    if (PvDwgR18FileSection *appInfo = section(PvSectionMap::kAppInfo)) {
        appInfo->setPageSize(0x300);
        appInfo->openW();
    }
    const PvDbAppInfo info;
    writeRL(info.classVersion());
    writeString(info.name());
    writeRL(info.word());
    writeRaw(info.reserved(0), PvDbAppInfo::kReservedLength);
    writeString(info.versionText());
    writeRaw(info.reserved(1), PvDbAppInfo::kReservedLength);
    writeString(info.comment());
    writeRaw(info.reserved(2), PvDbAppInfo::kReservedLength);
    writeString(info.productInformation());
}

void PvDwgR24FileWriter::writeRevHistory()
{
    writeRL(0);
    writeRL(0);
    writeRL(1);
    writeRL(0);
}

KTRX_DEFINE_CLASS(PvDwgR27FileWriter, PvDwgR24FileWriter, L"PvDwgR27FileWriter",
                  L"PvDwgR24FileWriter", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR27FileWriter::PvDwgR27FileWriter() = default;

PvDwgR27FileWriter::~PvDwgR27FileWriter() = default;

namespace {

// A placeholder goes into a 2013 file under its own class only with DWG data of that version;
// its records go with it then.
bool r27wPlaceholderKeepsClass(const KtDbProxyInfo &info)
{
    return !info.isDataDxf()
           && static_cast<int>(info.rawDrawingFormat() & 0xFFFF) == KtDb::kDwgAC1027;
}

// The records the drawing's objects hold themselves join the store's for the section: a
// layout's thumbnail, and those of a placeholder kept whole from a file of this format. A record
// the store has under the same handle stays the one written. Answers the handles lent.
std::vector<KtDbHandle> r27wLendObjectRecords(KtDbImpDatabase *imp)
{
    std::vector<KtDbHandle> lent;
    KtDbHandleTable *handles = imp->handleTable();
    if (handles == nullptr)
        return lent;
    // Whether an object is a layout or a placeholder its class alone tells: the few classes
    // found to be neither are kept, and their objects passed by without the class tests.
    constexpr unsigned kPlainClasses = 8;
    const KtRxClass *plain[kPlainClasses] = {};
    unsigned plainNext = 0;
    KtDbStubTableIterator walk(handles);
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        if (stub == nullptr || stub->isSet(KtDbStub::kErased))
            continue;
        KtDbObject *resident = stub->object();
        if (resident == nullptr)
            continue;
        const KtRxClass *cls = resident->isA();
        if (cls != nullptr && std::find(plain, plain + kPlainClasses, cls) != plain + kPlainClasses)
            continue;
        if (KtDbLayout::cast(resident) == nullptr && pvDbProxyInfoOf(resident) == nullptr) {
            if (cls != nullptr) {
                plain[plainNext] = cls;
                plainNext = (plainNext + 1) % kPlainClasses;
            }
            continue;
        }
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk
            || object == nullptr)
            continue;
        const KtDbHandle handle = object->objectId().handle();
        if (!imp->hasDsRecords(handle)) {
            bool added = false;
            if (const KtDbProxyInfo *info = pvDbProxyInfoOf(object)) {
                if (r27wPlaceholderKeepsClass(*info)) {
                    for (const std::vector<unsigned char> &bytes : info->dsRecords())
                        added = imp->addDsRecord(handle, bytes.data(), bytes.size()) || added;
                }
            } else if (const auto *layout = static_cast<const KtDbLayoutImp *>(
                               KtDbSystemInternals::getImpObject(object))) {
                const KtArray<unsigned char> &thumbnail = layout->dsThumbnail();
                if (!thumbnail.isEmpty())
                    added = imp->addDsRecord(handle, thumbnail.asArrayPtr(),
                                             static_cast<std::size_t>(thumbnail.length()));
            }
            if (added)
                lent.push_back(handle);
        }
        (void)object->close();
    }
    return lent;
}

} // namespace

void PvDwgR27FileWriter::writeAcDsPrototype()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr || imp->dsRecords() == nullptr)
        return;

    // What the objects lent goes back to them whatever the write does; the store keeps its
    // own records, so that the drawing after the save is the drawing before it.
    struct GiveBack
    {
        KtDbImpDatabase *imp;
        std::vector<KtDbHandle> lent;

        ~GiveBack()
        {
            for (const KtDbHandle &handle : lent) {
                while (PvStreamBuf *stream = imp->extractDsAcisData(handle))
                    delete stream;
            }
        }
    } giveBack{imp, r27wLendObjectRecords(imp)};

    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbDatabaseDsDataInfo info;
    info.setDatabase(database());
    if (PvDwgR18FileSection *ds = section(PvSectionMap::kDsPrototype)) {
        es = info.dwgOut(ds);
        if (es == Tavo::eOk)
            flushSection(ds);
    }
    if (es != Tavo::eOk)
        r24wFail(es);
}

bool PvDwgR27FileWriter::hasDsRecords()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    return imp != nullptr && imp->hasDsRecords();
}
