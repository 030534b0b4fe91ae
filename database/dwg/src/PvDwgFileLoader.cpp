// The loader of R13 to 2000 files. Every size, count, address and length read from the file is
// checked against the bytes left before it is used; a damaged section throws PvErrorStatus,
// which the database's read path turns into a status. Objects are read on demand and never throw
// out of loadObject.
#include "PvDwgFileLoader.h"

#include "KtDbAbstractViewTableRecord.h"
#include "KtDbAbstractViewTableRecordImp.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbHandle.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbMaterial.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbSpatialFilter.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDatabaseApp.h"
#include "PvDoublyLinkedList.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "PvDwgPageMemBuf.h"
#include "PvDwgR18FileController.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgR21FileSection.h"
#include "PvDwgStream.h"
#include "PvException.h"
#include "PvFileStreamBuf.h"
#include "PvFlatMemBuf.h"
#include "PvStreamBuf.h"
#include "PvStreamWithCrc.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// The class a loaded object stands for: a placeholder's is the class of the record it keeps.
const wchar_t *dwgLdrClassName(const KtDbObject *object)
{
    const KtDbProxyInfo *info = nullptr;
    if (const auto *entity = KtDbUndeadEntity::cast(object))
        info = &entity->proxyInfo();
    else if (const auto *plain = KtDbUndeadObject::cast(object))
        info = &plain->proxyInfo();
    if (info != nullptr)
        return info->originalClass() != nullptr ? info->originalClass()->m_pClassName : nullptr;
    return object->isA() != nullptr ? object->isA()->name() : nullptr;
}

// The data-storage records of a 2013-generation file belong to the object of their handle, which
// takes them as it is read; those nobody takes go when the file closes. A layout takes its
// thumbnail; a placeholder keeps the records it was read with, to lend them to a save in the
// same format.
void dwgLdrHandOverDsRecords(KtDbObject *object)
{
    KtDbImpDatabase *db = KtDbSystemInternals::getImpDatabase(object->database());
    // Most files have no such records: the store is asked for the handle only when it has any.
    if (db == nullptr || !db->hasDsRecords())
        return;
    const KtDbHandle handle = object->objectId().handle();
    if (!db->hasDsRecords(handle))
        return;
    if (KtDbProxyInfo *info = pvDbProxyInfoOf(object)) {
        while (PvStreamBuf *taken = db->extractDsAcisData(handle)) {
            const std::unique_ptr<PvStreamBuf> stream(taken);
            // The store holds no record of 2^31 bytes or more.
            std::vector<unsigned char> bytes(static_cast<std::size_t>(stream->length()));
            (void)stream->seek(0, PvIO::eSeekBegin);
            if (!bytes.empty())
                stream->readBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            info->dsRecords().push_back(std::move(bytes));
        }
    } else if (KtDbLayout::cast(object) != nullptr) {
        if (auto *layout = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object)))
            layout->takeDsThumbnail();
    }
}

// Whether the objects of cls are no placeholders, no spatial filters and their class is not the
// sun's, so that the loader's steps for those have nothing to do for them.
bool dwgLdrPlainClass(KtRxClass *cls)
{
    if (cls == nullptr || cls->isDerivedFrom(KtDbUndeadEntity::desc())
        || cls->isDerivedFrom(KtDbUndeadObject::desc())
        || cls->isDerivedFrom(KtDbSpatialFilter::desc()))
        return false;
    const wchar_t *name = cls->name();
    return name == nullptr || std::wcscmp(name, L"AcDbSun") != 0;
}

// A view record of the layouts before 2007 has no field for its sun, but the sun still names
// the record as its owner: the record takes it back, so that saves reach it as its view's.
void dwgLdrGiveSunToItsView(KtDbObject *object)
{
    const wchar_t *name = dwgLdrClassName(object);
    if (name == nullptr || std::wcscmp(name, L"AcDbSun") != 0 || object->ownerId().isNull())
        return;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, object->ownerId(), KtDb::kForRead) != Tavo::eOk
        || owner == nullptr)
        return;
    if (KtDbAbstractViewTableRecord::cast(owner) != nullptr) {
        auto *view = static_cast<KtDbAbstractViewTableRecordImp *>(
                KtDbSystemInternals::getImpObject(owner));
        if (view != nullptr && view->viewInfo().m_sunId.isNull())
            view->viewInfo().m_sunId = object->objectId();
    }
    (void)owner->close();
}

KtRxObject *makePvDwgFileLoader()
{
    return new PvDwgFileLoader;
}

std::uint16_t dwgLdrRawShort(PvStreamBuf *stream)
{
    unsigned char bytes[2];
    stream->readBytes(bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t dwgLdrRawLong(PvStreamBuf *stream)
{
    unsigned char bytes[4];
    stream->readBytes(bytes, 4);
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8)
           | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

// Sets filer to the loader's version and database and opens it for reading on the loader's
// scratch buffer.
template <class Filer> void dwgLdrOpenOnBuffer(Filer &filer, PvDwgFileLoader &loader)
{
    (void)filer.setDwgVer(
            static_cast<KtDb::KtDbDwgVersion>(loader.dwgVersion()),
            static_cast<KtDb::MaintenanceReleaseVersion>(loader.maintenanceRelease()));
    (void)filer.setDatabase(loader.database());
    filer.openR(loader.getBuffer(), &loader);
    filer.readInitData();
}

// The object map's two codes from a page's bytes in memory, as PvDwgInController reads them
// from the stream: a handle offset of up to 10 bytes and a signed location offset of up to 6.
// A code that runs past the bytes or past its length is a damaged map.
int dwgLdrMapHandleOffset(const unsigned char *&p, const unsigned char *end, std::uint64_t &value)
{
    value = 0;
    for (int count = 1; count <= 10; ++count) {
        if (p == end)
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        const unsigned char byte = *p++;
        const int shift = 7 * (count - 1);
        if (shift < 64)
            value |= std::uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return count;
    }
    throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

int dwgLdrMapLocationOffset(const unsigned char *&p, const unsigned char *end, std::int32_t &value)
{
    std::uint32_t magnitude = 0;
    for (int count = 1; count <= 6; ++count) {
        if (p == end)
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        const unsigned char byte = *p++;
        const int shift = 7 * (count - 1);
        if ((byte & 0x80) == 0) {
            if (shift < 32)
                magnitude |= std::uint32_t(byte & 0x3F) << shift;
            value = (byte & 0x40) ? -static_cast<std::int32_t>(magnitude)
                                  : static_cast<std::int32_t>(magnitude);
            return count;
        }
        if (shift < 32)
            magnitude |= std::uint32_t(byte & 0x7F) << shift;
    }
    throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

// Takes off both ends of the queue of owned objects the entries of those read already. The
// loader queues the objects a record owns; the entities of the chains of older files are read
// one after another as the chain is followed, each queued by the one before, and their entries
// would stay until the file goes. A walk of the queue reads only what is left in the file, in
// the queue's order, and a stub whose object was read never goes back to the file: dropping
// such entries leaves what a walk would read as it was.
bool dwgLdrReadAlready(const PvDbTypedId &entry)
{
    // Asked of the stub itself, as objectLeftOnDisk asks it, a few times a record.
    const KtDbStub *stub = entry.id;
    return stub != nullptr && !stub->isSet(KtDbStub::kStillInFile);
}

void dwgLdrDropReadOwned(PvDbObjectIdRefList &queue)
{
    PvDbTypedId entry;
    while (queue.tail() != nullptr && dwgLdrReadAlready(queue.tail()->value))
        (void)queue.popBack(entry);
    while (queue.head() != nullptr && dwgLdrReadAlready(queue.head()->value))
        (void)queue.popFront(entry);
}

// Bytes kept after a record's bytes in its buffer: more than the longest one-step read (ten
// bytes) needs past the record's last byte.
constexpr std::uint64_t kDwgLdrRecordSlack = 16;

// The most record bytes a level's buffer keeps room for once the record is read.
constexpr std::uint64_t kDwgLdrKeptRecordRoom = 64 * 1024;

// Gives the buffer of one nesting level back to the pool on every way out.
struct DwgLdrPoolLevel
{
    PvObjectPool<PvFlatMemBuf> &pool;
    PvFlatMemBuf *buffer;

    explicit DwgLdrPoolLevel(PvObjectPool<PvFlatMemBuf> &p) : pool(p), buffer(p.getObject()) {}

    ~DwgLdrPoolLevel() { pool.release(); }

    DwgLdrPoolLevel(const DwgLdrPoolLevel &) = delete;
    DwgLdrPoolLevel &operator=(const DwgLdrPoolLevel &) = delete;
};

} // namespace

KTRX_DEFINE_CLASS(PvDwgFileLoader, PvDwgInController, L"PvDwgFileLoader", L"PvDwgInController", 0,
                  0, 0, makePvDwgFileLoader, nullptr, nullptr)

PvDwgFileLoader::PvDwgFileLoader() = default;

PvDwgFileLoader::~PvDwgFileLoader()
{
    if (m_pCrcStream != nullptr) {
        setStream(m_pCrcStream->stream());
        delete m_pCrcStream;
    }
}

const wchar_t *PvDwgFileLoader::getComment() const
{
    return nullptr;
}

void PvDwgFileLoader::setFullCrcCheck(bool check)
{
    m_fullCrcCheck = check;
}

void PvDwgFileLoader::setCrc(std::uint16_t crc)
{
    if (m_pCrcStream != nullptr)
        m_pCrcStream->setCrc(crc);
}

Tavo::ErrorStatus PvDwgFileLoader::startDbLoading(KtDbDatabase *database,
                                                  KtDbHostApplicationProgressMeter *meter)
{
    // The host may ask for every section to be read through a CRC stream.
    const bool hostAsks = s_pServices != nullptr && s_pServices->doFullCRCCheck();
    if ((m_fullCrcCheck || hostAsks) && m_pCrcStream == nullptr && stream() != nullptr) {
        m_pCrcStream = new PvStreamWithCrc16(stream());
        setStream(m_pCrcStream);
    }
    return startLoadingFileHeader(database, meter);
}

Tavo::ErrorStatus PvDwgFileLoader::startLoadingFileHeader(KtDbDatabase *database,
                                                          KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    if (database == nullptr || stream() == nullptr)
        return Tavo::eNoDatabase;
    m_sections = PvDwgFileSectionsInfo();
    m_unreadHandles.setLogicalLength(0);
    m_unreadTypes.setLogicalLength(0);
    return loadFileHeader();
}

Tavo::ErrorStatus PvDwgFileLoader::endDbLoading()
{
    const Tavo::ErrorStatus es = KtDbFilerController::endDbLoading();
    // The meter belongs to the read path and goes away with it; objects read on demand later
    // take no progress steps.
    (void)KtDbFilerController::startDbLoading(database(), nullptr);
    return es;
}

Tavo::ErrorStatus PvDwgFileLoader::loadFileHeader()
{
    Tavo::ErrorStatus es = loadMetadata();
    if (es == Tavo::eOk)
        es = loadHandles();
    if (es == Tavo::eOk)
        es = loadClasses();
    if (es == Tavo::eOk)
        es = loadHeader();
    if (es != Tavo::eOk)
        return es;
    const PvDwgFileSectionsInfo::Locator &templ = m_sections[kPvDwgRecordTemplate];
    if (templ.address != 0 && templ.size != 0
        && std::uint64_t(templ.address) < stream()->length()) {
        stream()->seek(templ.address, PvIO::eSeekBegin);
        // A template that does not fit the file is left alone: it holds one setting only.
        if (std::uint64_t(templ.size) <= bytesLeft())
            (void)loadTemplate(templ.size);
    }
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp != nullptr && imp->retainOriginalThumbnailBitmap())
        (void)loadPreviewImg(&imp->thumbnail());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadMetadata()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    s->seek(0, PvIO::eSeekBegin);
    setCrc(0);
    requireBytes(0x19);
    unsigned char scratch[6];
    s->readBytes(scratch, 6); // the version text, chosen before
    s->readBytes(scratch, 5);
    setMaintenanceRelease(s->readByte());
    (void)s->readByte();
    m_sections.previewAddress = dwgLdrRawLong(s);
    (void)s->readByte();
    (void)s->readByte();
    m_fileCodePage = static_cast<short>(dwgLdrRawShort(s));
    adoptFileCodePage();
    const Tavo::ErrorStatus es = loadSectionsMap(this, m_sections);
    if (es != Tavo::eOk)
        return es;
    if (m_pCrcStream != nullptr)
        m_pCrcStream->setCrc(m_pCrcStream->crc() ^ pvDwgFileHeaderCrcXor(m_sectionRecordCount));
    requireBytes(2);
    (void)dwgLdrRawShort(s);
    return Tavo::eOk;
}

void PvDwgFileLoader::adoptFileCodePage()
{
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database()))
        (void)imp->adoptFileCodePage(m_fileCodePage);
}

Tavo::ErrorStatus PvDwgFileLoader::loadSectionsMap(PvDwgInController *loader,
                                                   PvDwgFileSectionsInfo &sections)
{
    PvStreamBuf *s = loader != nullptr ? loader->stream() : nullptr;
    if (s == nullptr)
        return Tavo::eNullPtr;
    const std::uint64_t length = s->length();
    const std::uint64_t at = s->tell();
    if (at > length || length - at < 4)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    const std::uint32_t count = dwgLdrRawLong(s);
    if (std::uint64_t(count) * 9 > length - at - 4)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    for (std::uint32_t i = 0; i < count; ++i) {
        const int number = s->readByte();
        const std::uint32_t address = dwgLdrRawLong(s);
        const std::uint32_t size = dwgLdrRawLong(s);
        if (number >= 0 && number < kPvDwgRecordCount) {
            sections[number].address = address;
            sections[number].size = size;
        }
    }
    if (auto *fileLoader = PvDwgFileLoader::cast(loader))
        fileLoader->m_sectionRecordCount = count;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadHandles()
{
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    PvStreamBuf *s = stream();
    if (imp == nullptr || s == nullptr)
        return Tavo::eNoDatabase;
    KtDbHandleTable *table = imp->handleTable();
    const std::uint32_t mapAddress = m_sections[kPvDwgRecordObjectMap].address;
    // In a paged file the map has a stream of its own and objects lie in theirs.
    const std::uint64_t objectLimit = m_objectLimit != 0 ? m_objectLimit : mapAddress;
    if ((mapAddress == 0 && m_objectLimit == 0) || std::uint64_t(mapAddress) >= s->length())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    s->seek(mapAddress, PvIO::eSeekBegin);
    std::vector<unsigned char> pairs;
    for (;;) {
        setCrc(kPvDwgSectionCrcSeed);
        requireBytes(2);
        const unsigned char high = s->readByte();
        const unsigned char low = s->readByte();
        const int pageSize = (high << 8) | low;
        // The pairs and the CRC follow the size field.
        if (pageSize < 2)
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        requireBytes(std::uint64_t(pageSize));
        // The page's pairs in one read; the CRC after them is read from the stream.
        pairs.resize(std::size_t(pageSize - 2));
        if (!pairs.empty())
            s->readBytes(pairs.data(), std::uint32_t(pairs.size()));
        const unsigned char *at = pairs.data();
        const unsigned char *const pairsEnd = at + pairs.size();
        std::uint64_t handle = 0;
        std::int64_t location = 0;
        while (at != pairsEnd) {
            std::uint64_t handleDelta = 0;
            std::int32_t locationDelta = 0;
            // Most pairs are a one-byte handle step and a location step of one or two bytes,
            // taken here while the page holds three bytes more; the others through the readers.
            if (pairsEnd - at >= 3 && at[0] < 0x80 && (at[1] < 0x80 || at[2] < 0x80)) {
                handleDelta = at[0];
                const unsigned char last = at[1] < 0x80 ? at[1] : at[2];
                const std::int32_t magnitude =
                        at[1] < 0x80 ? (last & 0x3F) : (at[1] & 0x7F) | ((last & 0x3F) << 7);
                locationDelta = (last & 0x40) ? -magnitude : magnitude;
                at += at[1] < 0x80 ? 2 : 3;
            } else {
                // A pair that runs over its page is a damaged map.
                (void)dwgLdrMapHandleOffset(at, pairsEnd, handleDelta);
                (void)dwgLdrMapLocationOffset(at, pairsEnd, locationDelta);
            }
            handle += handleDelta;
            location += locationDelta;
            if (handle == 0)
                continue;
            // Objects lie between the file header and the object map.
            if (location <= 0 || std::uint64_t(location) >= objectLimit) {
                m_unreadHandles.push_back(handle);
                m_unreadTypes.push_back(0);
                continue;
            }
            bool fresh = false;
            KtDbStub *stub = table->liveOrNewStub(handle, fresh);
            if (stub == nullptr)
                continue;
            // A handle met again keeps its object or its first location only when the object
            // was read already; otherwise the later entry wins.
            if (stub->pointer() != nullptr && !stub->isSet(KtDbStub::kStillInFile))
                continue;
            stub->setPointer(reinterpret_cast<void *>(static_cast<std::uintptr_t>(location)));
            stub->setBits(KtDbStub::kStillInFile);
        }
        requireBytes(2);
        (void)dwgLdrRawShort(s);
        if (pageSize == 2 || location == 0)
            break;
    }
    // The map is read once: the pages it came from (its section's in a paged file, the file's
    // own in a mapped one) need not stay while the objects are read.
    if (PvDwgPageMemBuf *pages = sectionPagesOf(s))
        pages->releaseReadPages();
    else
        m_fileWindow.release(s);
    pmSetLimit(imp->approxNumObjects());
    // The caption comes from the library's strings; the text it holds is the fall-back.
    KtString format;
    if (!format.loadString(hKtDbResDll, 1040) || format.isEmpty())
        format = L"Opening: %ls";
    KtString text;
    (void)text.format(format.kwszPtr(), fileName().kwszPtr());
    pmStart(text.kwszPtr());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadClasses()
{
    PvDwgFileStreamFiler filer;
    return loadClassesWith(filer);
}

Tavo::ErrorStatus PvDwgFileLoader::loadClassesWith(PvDwgFileStreamFiler &filer)
{
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    PvStreamBuf *s = stream();
    if (imp == nullptr || s == nullptr)
        return Tavo::eNoDatabase;
    const PvDwgFileSectionsInfo::Locator &record = m_sections[kPvDwgRecordClasses];
    if (record.address == 0 && record.size == 0)
        return Tavo::eOk;
    if (std::uint64_t(record.address) + 20 > s->length())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    s->seek(std::uint64_t(record.address) + 16, PvIO::eSeekBegin);
    const std::uint32_t size = dwgLdrRawLong(s);
    if (dwgVersion() >= 28 && maintenanceRelease() >= 4) {
        requireBytes(4);
        (void)dwgLdrRawLong(s);
    }
    if (size == 0)
        return Tavo::eOk;
    if (std::uint64_t(size) > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    loadBitBuffer(size);

    dwgLdrOpenOnBuffer(filer, *this);
    const int version = dwgVersion();
    if (version >= 24) {
        int highest = 0;
        bool flag = false;
        (void)filer.readInt32(highest);
        (void)filer.readBool(flag);
    }
    const long long end = version < 26 ? (long long)size * 8 - 8 : (long long)filer.length();
    const Tavo::ErrorStatus es = readClassRecords(filer, end);
    filer.close();
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
    return Tavo::eOk;
}

template <class Filer>
Tavo::ErrorStatus PvDwgFileLoader::readClassRecords(Filer &filer, long long end)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    const int version = dwgVersion();
    KtDbClassDictionary *dictionary = static_cast<KtDbClassDictionary *>(imp->classDictionary());
    std::uint32_t highest = lastClassNumber();
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        while (filer.tellBit() < end) {
            const long long start = filer.tellBit();
            short number = 0;
            short proxyFlags = 0;
            KtString appName;
            KtString className;
            KtString dxfName;
            bool wasAProxy = false;
            short itemClassId = 0;
            (void)filer.readInt16(number);
            (void)filer.readInt16(proxyFlags);
            (void)filer.readString(appName);
            (void)filer.readString(className);
            (void)filer.readString(dxfName);
            (void)filer.readBool(wasAProxy);
            (void)filer.readInt16(itemClassId);
            if (version >= 24) {
                unsigned int ignored = 0;
                for (int i = 0; i < 5; ++i)
                    (void)filer.readUInt32(ignored);
            }
            // A record that makes no progress, or one that ran past the data, is damage.
            if (filer.tellBit() <= start || filer.tellBit() > (long long)filer.length()
                || filer.filerStatus() != Tavo::eOk) {
                es = Tavo::eDwgNeedsRecovery;
                break;
            }
            unsigned int flags = static_cast<unsigned short>(proxyFlags);
            if (flags != 0) {
                if (version == 19)
                    flags = (flags & 0x8000) ? (flags & 0x7FFF) : 0;
                else if (version == 23 && maintenanceRelease() >= 4)
                    flags &= 0x7FFF;
            }
            const unsigned short classNumber = static_cast<unsigned short>(number);
            if (dictionary == nullptr || className.isEmpty()
                || dictionary->getProxyClassAtClassId(classNumber) != nullptr)
                continue;
            (void)dictionary->addClass(classNumber, className.kwszPtr(), dxfName.kwszPtr(),
                                       appName.kwszPtr(), flags, itemClassId == kPvDwgClassEntity,
                                       wasAProxy, version, maintenanceRelease(), true);
            if (classNumber > highest)
                highest = classNumber;
        }
    } catch (const PvException &) {
        es = Tavo::eDwgNeedsRecovery;
    }
    setLastClassNumber(highest);
    return es;
}

template Tavo::ErrorStatus PvDwgFileLoader::readClassRecords(PvDwgFileStreamFiler &, long long);
template Tavo::ErrorStatus PvDwgFileLoader::readClassRecords(PvDwgR21FSplitStreamFiler &,
                                                             long long);

Tavo::ErrorStatus PvDwgFileLoader::readR21Classes()
{
    PvDwgR21FSplitStreamFiler filer;
    dwgLdrOpenOnBuffer(filer, *this);
    Tavo::ErrorStatus es = filer.filerStatus();
    try {
        short maxNumber = 0;
        (void)filer.readInt16(maxNumber);
        (void)filer.readUInt8();
        (void)filer.readUInt8();
        bool flag = false;
        (void)filer.readBool(flag);
    } catch (const PvException &) {
        es = Tavo::eDwgNeedsRecovery;
    }
    if (es == Tavo::eOk)
        es = readClassRecords(filer, (long long)filer.length());
    filer.close();
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::readR21Header()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    PvDwgR21FSplitStreamFiler filer;
    dwgLdrOpenOnBuffer(filer, *this);
    Tavo::ErrorStatus es = filer.filerStatus();
    try {
        if (es == Tavo::eOk) {
            es = imp->headerVar().dwgIn(&filer, this);
            imp->dwgInChecksum(&filer);
        }
    } catch (const PvException &) {
        es = Tavo::eDwgNeedsRecovery;
    }
    m_headerEndBit = filer.tellBit();
    filer.close();
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
    return Tavo::eOk;
}

namespace {

// Some writers put the checksum tail of 2004 and later files (two bit longs of 0 and a clear
// bit) behind the four words of older headers too. It is taken when it is there, so that the
// header ends where its data ends; any other bits are the section's padding and stay unread.
void dwgLdrSkipLateTail(PvDwgFSplitStreamFiler &filer, long long endBit)
{
    const long long start = filer.tellBit();
    if (endBit - start < 5)
        return;
    int first = -1;
    int second = -1;
    bool flag = true;
    try {
        (void)filer.readInt32(&first);
        (void)filer.readInt32(&second);
        (void)filer.readBool(&flag);
    } catch (const PvException &) {
        first = -1;
    }
    if (first != 0 || second != 0 || flag || filer.tellBit() > endBit)
        (void)filer.seekBit(start, 0);
}

} // namespace

Tavo::ErrorStatus PvDwgFileLoader::loadHeader()
{
    PvDwgFSplitStreamFiler filer;
    return loadHeaderWith(filer);
}

Tavo::ErrorStatus PvDwgFileLoader::loadHeaderWith(PvDwgFSplitStreamFiler &filer)
{
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    PvStreamBuf *s = stream();
    if (imp == nullptr || s == nullptr)
        return Tavo::eNoDatabase;
    const PvDwgFileSectionsInfo::Locator &record = m_sections[kPvDwgRecordHeader];
    if (std::uint64_t(record.address) + 20 > s->length())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    s->seek(std::uint64_t(record.address) + 16, PvIO::eSeekBegin);
    setCrc(kPvDwgSectionCrcSeed);
    const std::uint32_t size = dwgLdrRawLong(s);
    if (dwgVersion() >= 28 && maintenanceRelease() >= 4) {
        requireBytes(4);
        (void)dwgLdrRawLong(s);
    }
    if (std::uint64_t(size) > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    loadBitBuffer(size);
    if (bytesLeft() >= 2)
        (void)dwgLdrRawShort(s);
    m_headerDataSize = size;

    (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(dwgVersion()),
                          static_cast<KtDb::MaintenanceReleaseVersion>(maintenanceRelease()));
    (void)filer.setDatabase(db);
    filer.separateIds(false);
    filer.openR(getBuffer(), this);
    filer.readInitData();
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = imp->headerVar().dwgIn(&filer, this);
        imp->dwgInChecksum(&filer);
    } catch (const PvException &) {
        es = Tavo::eDwgNeedsRecovery;
    }
    if (es == Tavo::eOk && dwgVersion() < 24)
        dwgLdrSkipLateTail(filer, (long long)size * 8);
    m_headerEndBit = filer.tellBit();
    filer.close();
    if (es == Tavo::eOk && m_headerEndBit > (long long)size * 8)
        es = Tavo::eDwgNeedsRecovery; // the variables ran past their section
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadTemplate(std::uint32_t size)
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    if (size > 2) {
        if (std::uint64_t(size - 2) > bytesLeft())
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        s->seek(size - 2, PvIO::eSeekForward);
    }
    requireBytes(2);
    const std::uint16_t value = dwgLdrRawShort(s);
    if (value == 1 && database() != nullptr)
        (void)database()->setMeasurement(KtDb::kMetric);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadObjFreeSpace()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    requireBytes(21);
    (void)dwgLdrRawLong(s);
    (void)dwgLdrRawLong(s);
    (void)dwgLdrRawLong(s);
    (void)dwgLdrRawLong(s);
    m_sections.objectMapExtra = dwgLdrRawLong(s);
    const int count = s->readByte();
    requireBytes(std::uint64_t(count) * 8);
    s->seek(std::uint64_t(count) * 8, PvIO::eSeekForward);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadAuxHeader()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    // 3 + 2 + 2 + 4 (saves) + 4 + 4 + 4 + 20 + 20 + 8 + 8 + 4 (seed) + 4 (kept) + 36.
    requireBytes(123);
    unsigned char skipped[20];
    s->readBytes(skipped, 7);
    m_auxSaveCount = dwgLdrRawLong(s);
    s->readBytes(skipped, 12);
    s->readBytes(skipped, 20);
    s->readBytes(skipped, 20);
    s->readBytes(skipped, 16);
    (void)dwgLdrRawLong(s);
    m_auxValue = dwgLdrRawLong(s);
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database())) {
        imp->setNumberOfSaves(static_cast<std::int32_t>(m_auxSaveCount));
        imp->setAuxHeaderValue(m_auxValue);
    }
    PvFlatMemBuf *scratch = getBuffer();
    scratch->resize(36);
    s->readBytes(scratch->buffer(), 36);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadSummaryInfo()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    for (KtString &text : m_summaryTexts)
        text = readString();
    requireBytes(8 + 16 + 2);
    s->seek(24, PvIO::eSeekForward);
    const short count = static_cast<short>(dwgLdrRawShort(s));
    m_summaryCustom.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        const KtString name = readString();
        const KtString value = readString();
        m_summaryCustom.push_back(name);
        m_summaryCustom.push_back(value);
    }
    giveSummaryInfo();
    return Tavo::eOk;
}

void PvDwgFileLoader::giveSummaryInfo()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    KtDbImpDatabaseSummaryInfo *info = imp != nullptr ? imp->summaryInfo() : nullptr;
    if (info == nullptr)
        return;
    using Setter = Tavo::ErrorStatus (KtDbImpDatabaseSummaryInfo::*)(const wchar_t *);
    static const Setter kSetters[7] = {&KtDbImpDatabaseSummaryInfo::setTitle,
                                       &KtDbImpDatabaseSummaryInfo::setSubject,
                                       &KtDbImpDatabaseSummaryInfo::setAuthor,
                                       &KtDbImpDatabaseSummaryInfo::setKeywords,
                                       &KtDbImpDatabaseSummaryInfo::setComments,
                                       &KtDbImpDatabaseSummaryInfo::setLastSavedBy,
                                       &KtDbImpDatabaseSummaryInfo::setRevisionNumber};
    for (int i = 0; i < 7; ++i)
        (void)(info->*kSetters[i])(m_summaryTexts[i].kwszPtr());
    // The header may carry the hyperlink base too: an empty one here leaves it.
    if (!m_summaryTexts[7].isEmpty())
        (void)info->setHyperlinkBase(m_summaryTexts[7].kwszPtr());
    for (int i = 0; i + 1 < m_summaryCustom.length(); i += 2)
        (void)info->addCustomSummaryInfo(m_summaryCustom[i].kwszPtr(),
                                         m_summaryCustom[i + 1].kwszPtr());
}

Tavo::ErrorStatus PvDwgFileLoader::loadFileDepList()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    KtDbFileDependencyManager *manager = imp != nullptr ? imp->fileDependencyManager() : nullptr;
    PvStreamBuf *s = stream();
    if (manager == nullptr || s == nullptr)
        return Tavo::eOk;
    requireBytes(4);
    const std::uint32_t featureCount = dwgLdrRawLong(s);
    // Each feature takes at least its 4-byte length.
    if (std::uint64_t(featureCount) * 4 > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    PvVector<KtString> features;
    for (std::uint32_t i = 0; i < featureCount; ++i)
        features.push_back(readString32());
    requireBytes(4);
    const std::uint32_t fileCount = dwgLdrRawLong(s);
    // Four lengths and 18 bytes of numbers per file.
    if (std::uint64_t(fileCount) * 34 > bytesLeft())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    for (std::uint32_t i = 0; i < fileCount; ++i) {
        const KtString fullName = readString32();
        const KtString foundDirectory = readString32();
        const KtString fingerprint = readString32();
        const KtString versionGuid = readString32();
        requireBytes(18);
        const std::uint32_t featureIndex = dwgLdrRawLong(s);
        const std::uint32_t timeStamp = dwgLdrRawLong(s);
        const std::uint32_t fileSize = dwgLdrRawLong(s);
        const std::uint16_t affectsGraphics = dwgLdrRawShort(s);
        const std::uint32_t references = dwgLdrRawLong(s);
        if (featureIndex >= featureCount)
            continue; // an entry without a feature is dropped
        const int index = manager->createEntry(features[int(featureIndex)].kwszPtr(),
                                               fullName.kwszPtr(), affectsGraphics != 0, false);
        KtFileDependencyInfo *entry = nullptr;
        if (index == 0 || manager->getEntry(index, entry, true) != Tavo::eOk || entry == nullptr)
            continue;
        KtFileDependencyInfo::setText(entry->foundDirectory, foundDirectory.kwszPtr());
        KtFileDependencyInfo::setText(entry->fingerprintGuid, fingerprint.kwszPtr());
        KtFileDependencyInfo::setText(entry->versionGuid, versionGuid.kwszPtr());
        entry->timeStamp = static_cast<std::int32_t>(timeStamp);
        entry->fileSize = static_cast<std::int32_t>(fileSize);
        entry->referenceCount = static_cast<std::int32_t>(references);
    }
    return Tavo::eOk;
}

void PvDwgFileLoader::readHandleRecord(PvDwgFileStreamFiler *filer, unsigned char &code,
                                       std::uint64_t &value)
{
    unsigned char count = 0;
    code = 0;
    value = 0;
    (void)filer->readUInt8(count);
    (void)filer->readUInt8(code);
    if (count > 8)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    for (unsigned char i = 0; i < count; ++i) {
        unsigned char byte = 0;
        (void)filer->readUInt8(byte);
        value = (value << 8) | byte;
    }
}

[[gnu::always_inline]] inline PvFileIStreamBuf *PvDwgFileLoader::mappedFileOf(PvStreamBuf *s)
{
    // Only the stream's class itself: a derived class may read otherwise.
    const std::type_info *type = &typeid(*s);
    if (type != m_streamType) {
        m_streamType = type;
        m_streamIsFile = *type == typeid(PvFileIStreamBuf);
        m_streamIsR21Section = *type == typeid(PvDwgR21FileSection);
        m_streamIsSection = m_streamIsR21Section || *type == typeid(PvDwgR18FileSection);
    }
    if (!m_streamIsFile)
        return nullptr;
    auto *file = static_cast<PvFileIStreamBuf *>(s);
    return file->isMapped() ? file : nullptr;
}

[[gnu::always_inline]] inline PvDwgPageMemBuf *PvDwgFileLoader::sectionPagesOf(PvStreamBuf *s)
{
    // Asked after mappedFileOf, which keeps the answer for the stream's class.
    (void)mappedFileOf(s);
    if (!m_streamIsSection)
        return nullptr;
    if (m_streamIsR21Section)
        return static_cast<PvDwgR21FileSection *>(s);
    return static_cast<PvDwgR18FileSection *>(s);
}

namespace {

// The bytes of the current 2004 or 2007 section page that the record's frame and bytes are
// taken from in place, as the section's reads would take them, while they last: a step they
// cannot serve ends them, and it and all later steps read through the stream. A 2007 page's run
// ends short of its valid bytes, where its stream's reads go on to the next page.
struct DwgLdrPageRun
{
    PvDwgPageMemBuf *pages = nullptr;
    const unsigned char *bytes = nullptr;
    std::uint64_t count = 0;

    DwgLdrPageRun(PvDwgPageMemBuf *section, bool byValidBytes) : pages(section)
    {
        if (pages != nullptr)
            bytes = byValidBytes ? pages->heldValidRun(count) : pages->heldRun(count);
    }

    // The next n bytes in place (the section's position past them), or null with nothing read.
    const unsigned char *take(std::uint64_t n)
    {
        if (bytes == nullptr || n == 0 || n > count) {
            bytes = nullptr;
            return nullptr;
        }
        const unsigned char *taken = bytes;
        bytes += n;
        count -= n;
        pages->skipHeld(n);
        return taken;
    }

    // The bit size of a 2010+ record's handle stream: its byte count, or 0 with nothing read
    // when the next ten bytes (or the bytes left, if fewer) are not in the run or hold no end of
    // the code, for the controller's read to take as it comes.
    int takeHandleOffset(std::uint64_t left, std::uint64_t &value)
    {
        const std::uint64_t most = left < 10 ? left : 10;
        if (bytes == nullptr || most == 0 || most > count) {
            bytes = nullptr;
            return 0;
        }
        std::uint64_t bits = 0;
        for (std::uint64_t n = 1; n <= most; ++n) {
            const unsigned char byte = bytes[n - 1];
            bits |= std::uint64_t(byte & 0x7F) << (7 * (n - 1));
            if ((byte & 0x80) == 0) {
                (void)take(n);
                value = bits;
                return int(n);
            }
        }
        bytes = nullptr;
        return 0;
    }
};

} // namespace

KtDbObject *PvDwgFileLoader::loadObject(std::uint64_t location)
{
    if (database() == nullptr || stream() == nullptr)
        return nullptr;
    return loadObjectCaught(objectFiler<PvDwgFSplitStreamFiler>(), location);
}

KtDbObject *PvDwgFileLoader::loadObjectCaught(PvDwgFSplitStreamFiler &filer, std::uint64_t location)
{
    if (m_objectBuffers.inUse() >= kMaxObjectNesting)
        return nullptr;
    try {
        return loadObject(&filer, location);
    } catch (const PvException &) {
        return nullptr;
    }
}

KtDbObject *PvDwgFileLoader::loadObject(PvDwgFSplitStreamFiler *filer, std::uint64_t location)
{
    PvStreamBuf *s = stream();
    if (filer == nullptr || s == nullptr)
        return nullptr;
    // A mapped file is read in place, step by step as through its stream's calls; so are the
    // bytes of a 2004 or 2007 section's record inside one of its pages.
    PvFileIStreamBuf *file = mappedFileOf(s);
    PvDwgPageMemBuf *pages = file == nullptr ? sectionPagesOf(s) : nullptr;
    const std::uint64_t streamLength = file != nullptr ? file->mappedLength() : s->length();
    if (location >= m_sections[kPvDwgRecordObjectMap].address || location >= streamLength)
        return nullptr;
    // A 2004 or 2007 section is a page buffer of exactly that class: a seek from the start
    // inside its length is its moveTo, and the bytes left follow from the page it makes current.
    std::uint64_t left = 0;
    const bool r21Pages = pages != nullptr && m_streamIsR21Section;
    if (file != nullptr) {
        file->seekMapped(location);
        left = streamLength - location;
    } else if (pages != nullptr) {
        if (r21Pages)
            static_cast<PvdwgR21PageMemBuf *>(pages)->PvdwgR21PageMemBuf::moveTo(location);
        else
            pages->PvDwgPageMemBuf::moveTo(location);
        left = pages->currentPageIndex() >= pages->pageCount() ? 0 : streamLength - location;
    } else {
        s->seek(location, PvIO::eSeekBegin);
        left = bytesLeft();
    }
    DwgLdrPageRun run(pages, r21Pages);
    DwgLdrPoolLevel level(m_objectBuffers);
    setCrc(kPvDwgSectionCrcSeed);

    const int version = dwgVersion();
    const int maxWords = version <= 27 ? 2 : 5;
    // The bytes left are counted down as the frame is read: each read takes exactly its bytes.
    std::uint64_t size = 0;
    for (int word = 0;; ++word) {
        if (left < 2)
            return nullptr;
        std::uint16_t value = 0;
        if (file != nullptr) {
            unsigned char raw[2];
            file->readMapped(raw, 2);
            value = static_cast<std::uint16_t>(raw[0] | (raw[1] << 8));
        } else if (const unsigned char *raw = run.take(2)) {
            value = static_cast<std::uint16_t>(raw[0] | (raw[1] << 8));
        } else {
            value = dwgLdrRawShort(s);
        }
        left -= 2;
        size |= std::uint64_t(value & 0x7FFF) << (15 * word);
        if ((value & 0x8000) == 0)
            break;
        if (word + 1 >= maxWords)
            return nullptr; // a size code longer than the format allows
    }
    if (size == 0 || size > left || size > 0x7FFFFFFF)
        return nullptr;
    // From 2010 on the frame gives the bit size of the handle stream, which ends the record:
    // the data end E lies that many bits before the record's end.
    std::uint64_t handleBits = 0;
    if (version >= 28) {
        int taken = run.takeHandleOffset(left, handleBits);
        if (taken == 0)
            taken = readHandleOffset(handleBits);
        left -= std::uint64_t(taken);
        if (handleBits > size * 8 || size * 8 - handleBits > 0xFFFFFFFFu)
            return nullptr;
    }
    if (size > left)
        return nullptr;
    // The pool's buffers are plain memory buffers. The record's check code after it, when the
    // stream holds one, is read with the record in one step, the same bytes in the same order,
    // and then cut off.
    PvFlatMemBuf *buffer = level.buffer;
    const std::uint64_t withCheck = left - size >= 2 && size + 2 <= 0x7FFFFFFF ? size + 2 : size;
    // Bytes after the record (the buffer's own, its check code or what an earlier record or the
    // buffer's growth left there) let the streams' one-step reads load whole words up to its
    // last bit; they are never data: the bit length still bounds every read.
    const bool padded = size + kDwgLdrRecordSlack <= 0x7FFFFFFF;
    // Where the buffer's block has room already, the record's bytes are not cleared before they
    // are read over, and the slack is cleared in one fixed-size store.
    std::uint64_t had = 0;
    unsigned char *read = padded ? buffer->ownRoom(size + kDwgLdrRecordSlack, had) : nullptr;
    const bool inRoom = read != nullptr;
    if (inRoom)
        std::memset(read + size, 0, std::size_t(kDwgLdrRecordSlack));
    else
        read = buffer->resizedBytes(padded ? size + kDwgLdrRecordSlack : withCheck);
    if (file != nullptr) {
        file->readMapped(read, std::uint32_t(withCheck));
        m_fileWindow.read(file, withCheck);
    } else if (const unsigned char *held = run.take(withCheck))
        std::memcpy(read, held, std::size_t(withCheck));
    else
        s->readBytes(read, std::uint32_t(withCheck));
    const unsigned char *bytes = read;
    if (inRoom)
        buffer->setLengthInRoom(size);
    else
        bytes = buffer->resizedBytes(size);
    const std::uint64_t slack = padded && bytes == read ? kDwgLdrRecordSlack : 0;
    buffer->rewind();

    (void)filer->setDwgVer(static_cast<KtDb::KtDbDwgVersion>(version),
                           static_cast<KtDb::MaintenanceReleaseVersion>(maintenanceRelease()));
    (void)filer->setDatabase(database());
    // The record's bytes stay as they are until this level reads its next record: the streams
    // read them without asking the buffer each time. The opening is the split filer's own: the
    // texts of 2007 and later records have a stream of their own over the same bytes.
    filer->openHeldR(buffer, bytes, size, this, slack);
    PvDwgR21FSplitStreamFiler *texts = textsFilerOf(filer);
    if (texts != nullptr)
        texts->stringFiler().openHeldR(buffer, bytes, size, this, slack);
    if (version >= 28) {
        filer->setDataEnd(static_cast<std::uint32_t>(size * 8 - handleBits));
        filer->readInitData();
    }
    KtDbObject *object = nullptr;
    (void)loadObjectData(filer, object);
    // Closing a filer and streams that only read does nothing: their streams wait for the next
    // open.
    if (filer->isWriting() || filer->currentHandleFiler()->isWriting()
        || (texts != nullptr && texts->stringFiler().isWriting()))
        filer->close();
    // A record far larger than the others (a block's list of its entities) would leave the
    // level's buffer at its size for the rest of the load: the level gets a new buffer, and the
    // filer's streams, which held the record's bytes, wait on it empty for the next record.
    if (size > kDwgLdrKeptRecordRoom) {
        PvFlatMemBuf *fresh = m_objectBuffers.renewLast();
        filer->openHeldR(fresh, nullptr, 0, this, 0);
        if (texts != nullptr)
            texts->stringFiler().openHeldR(fresh, nullptr, 0, this, 0);
    }
    if (!suppressProgress())
        pmMeterProgress();
    return object;
}

// Asked once a record: inline in the loader's read.
[[gnu::always_inline]] inline KtRxClass *PvDwgFileLoader::objectClassOf(unsigned short type,
                                                                        bool &filingPending)
{
    FixedTypeClass *kept = type < kFixedTypeCount ? &m_fixedTypeClasses[type] : nullptr;
    if (kept != nullptr && kept->cls != nullptr) {
        filingPending = kept->filingPending;
        return kept->cls;
    }
    KtRxClass *cls = getObjectClass(type);
    filingPending = pvDbClassFilingPending(cls);
    // No class is not kept: one registered later is found.
    if (kept != nullptr && cls != nullptr)
        *kept = {cls, filingPending, dwgLdrPlainClass(cls), cls->isDerivedFrom(KtDbEntity::desc()),
                 cls->isDerivedFrom(KtDbObject::desc())};
    return cls;
}

[[gnu::always_inline]] inline PvDwgR21FSplitStreamFiler *
PvDwgFileLoader::textsFilerOf(PvDwgFSplitStreamFiler *filer)
{
    // The cast asks only the filer's class.
    const KtRxClass *cls = filer->isA();
    if (cls != m_textsFilerClass) {
        m_textsFilerClass = cls;
        m_textsFilerHasTexts = PvDwgR21FSplitStreamFiler::cast(filer) != nullptr;
    }
    return m_textsFilerHasTexts ? static_cast<PvDwgR21FSplitStreamFiler *>(filer) : nullptr;
}

// Asked once a record: inline in the loader's read.
[[gnu::always_inline]] inline const PvDwgFileLoader::FixedTypeClass *
PvDwgFileLoader::keptClassOf(unsigned short type, const KtDbObject *object) const
{
    if (type >= kFixedTypeCount || object == nullptr)
        return nullptr;
    const FixedTypeClass &kept = m_fixedTypeClasses[type];
    return kept.cls != nullptr && object->isA() == kept.cls ? &kept : nullptr;
}

bool PvDwgFileLoader::isPlainObject(unsigned short type, const KtDbObject *object) const
{
    if (type >= kFixedTypeCount || object == nullptr)
        return false;
    const FixedTypeClass &kept = m_fixedTypeClasses[type];
    return kept.plain && object->isA() == kept.cls;
}

Tavo::ErrorStatus PvDwgFileLoader::loadObjectData(PvDwgFSplitStreamFiler *filer,
                                                  KtDbObject *&object)
{
    object = nullptr;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(database());
    if (filer == nullptr || imp == nullptr)
        return Tavo::eNoDatabase;
    const int version = dwgVersion();
    unsigned short type = 0;
    KtDbHandle handle;
    try {
        type = filer->readDwgType();
        if (version >= 22 && version <= 27)
            filer->readInitData();
        // The handle from the held bytes in one step where it lies there whole (its count is
        // then at most 8), as the filer's handle read takes it.
        std::uint8_t code = 0;
        std::uint64_t value = 0;
        PvDwgStream *data = filer->stream();
        if (data != nullptr && data->readHandleBytes(code, value))
            handle = KtDbHandle(value);
        else
            handle = filer->readKtDbHandle();
    } catch (const PvException &) {
        return Tavo::eNotOpenForRead;
    }
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // A handle on the pages the handle table answered last is looked up in place, as
    // getKtDbObjectId looks it up first.
    KtDbObjectId id;
    if (KtDbStub *recent = imp->handleTable()->recentLiveStub(handle.value()))
        id = KtDbObjectId(recent);
    else
        (void)imp->getKtDbObjectId(id, false, handle);
    filer->setObjectId(id);

    // The placeholders learn the class of the record from this announcement, made before one
    // reads; no other object asks for it.
    struct Announcement
    {
        const KtDbDwgFiler *filer;
        unsigned short type;
        bool made = false;

        void before(const KtDbObject *reader, bool plain)
        {
            if (made || plain || reader == nullptr
                || (reader->isA() != KtDbUndeadEntity::desc()
                    && reader->isA() != KtDbUndeadObject::desc()))
                return;
            pvDbAnnounceObjectClass(filer, type);
            made = true;
        }

        ~Announcement()
        {
            if (made)
                pvDbAnnounceObjectClass(filer, kKtDbNoClassId);
        }
    } announcement{filer, type};

    if (id.isNull()) {
        m_unreadHandles.push_back(handle.value());
        m_unreadTypes.push_back(type);
        return Tavo::eNotOpenForRead;
    }
    KtDbStub *stub = id;
    if (!stub->isSet(KtDbStub::kStillInFile))
        return Tavo::eNotOpenForRead; // the record names an object that was read already
    auto placeholder = [](bool entity) {
        return entity ? static_cast<KtDbObject *>(new KtDbUndeadEntity)
                      : static_cast<KtDbObject *>(new KtDbUndeadObject);
    };
    bool filingPending = false;
    KtRxClass *cls = objectClassOf(type, filingPending);
    KtDbObject *fresh = nullptr;
    // The kept record of the made object's class, when the make told it.
    const FixedTypeClass *madeKept = nullptr;
    if (filingPending) {
        // A class whose own fields are not filed yet would read only the common ones: the
        // record is kept whole, under the class number it came with.
        fresh = placeholder(cls->isDerivedFrom(KtDbEntity::desc()));
    } else {
        KtRxObject *created = cls != nullptr ? cls->create() : nullptr;
        // What the kept class of an object class makes is of that class: told without a cast.
        const FixedTypeClass *kept = type < kFixedTypeCount ? &m_fixedTypeClasses[type] : nullptr;
        if (created != nullptr && kept != nullptr && kept->object && created->isA() == kept->cls) {
            fresh = static_cast<KtDbObject *>(created);
            madeKept = kept;
        } else {
            fresh = KtDbObject::cast(created);
        }
        if (fresh == nullptr)
            delete created;
    }
    if (fresh == nullptr) {
        // A class of the file that this process cannot make: its records are kept whole.
        KtDbClassDictionary *dictionary = imp->classDictionary();
        const KtDbProxyClass *record = (dictionary != nullptr && type >= 500)
                                               ? dictionary->getProxyClassAtClassId(type)
                                               : nullptr;
        if (record != nullptr)
            fresh = placeholder(record->m_isAnEntity);
    }
    if (fresh == nullptr) {
        m_unreadHandles.push_back(handle.value());
        m_unreadTypes.push_back(type);
        return Tavo::eNotOpenForRead;
    }
    const void *location = stub->pointer();
    stub->setPointer(nullptr);
    if (!stub->bindObject(fresh, true)) {
        stub->setPointer(const_cast<void *>(location));
        delete fresh;
        m_unreadHandles.push_back(handle.value());
        m_unreadTypes.push_back(type);
        return Tavo::eNotOpenForRead;
    }
    stub->clearBits(KtDbStub::kStillInFile);
    dwgLdrDropReadOwned(referenceList());
    const PvDwgFSplitStreamFiler::Pos start = filer->tellPos();

    Tavo::ErrorStatus es = Tavo::eOk;
    // Told once an object: its class's kept record, when it is of the record type's class.
    const FixedTypeClass *freshKept = madeKept != nullptr ? madeKept : keptClassOf(type, fresh);
    bool freshPlain = freshKept != nullptr && freshKept->plain;
    announcement.before(fresh, freshPlain);
    try {
        es = loadObjectDwgData(filer, fresh, freshKept != nullptr ? int(freshKept->entity) : -1);
    } catch (const PvException &) {
        es = Tavo::eDwgObjectImproperlyRead;
    }
    bool eraseAtEnd = false;
    if (es == Tavo::eIllegalEntityType) {
        eraseAtEnd = true;
        es = Tavo::eOk;
    } else if (es == Tavo::eMakeMeProxy) {
        // The class cannot read its own data: the record is kept whole by a placeholder, which
        // files it back unchanged.
        filer->resetFilerStatus();
        KtDbObject *keeper = placeholder(fresh->isA()->isDerivedFrom(KtDbEntity::desc()));
        const Tavo::ErrorStatus handed = fresh->handOverTo(keeper, true, true);
        if (handed != Tavo::eObjectToBeDeleted && handed != Tavo::eOk) {
            delete keeper;
            es = handed;
        } else {
            delete fresh;
            fresh = keeper;
            freshPlain = isPlainObject(type, fresh);
            filer->seekPos(start);
            announcement.before(fresh, false);
            try {
                es = loadObjectDwgData(filer, fresh);
            } catch (const PvException &) {
                es = Tavo::eDwgObjectImproperlyRead;
            }
        }
    }
    if (es == Tavo::eOk && filer->filerStatus() != Tavo::eOk)
        es = filer->filerStatus();

    // A placeholder that turned into the object of its class while it read has handed its id
    // over: the stub holds the new object, and the placeholder is nobody's.
    KtDbObject *result = static_cast<KtDbObject *>(stub->pointer());
    // Told once an object: the object read (fresh, still the same object while it is the
    // result) or the one that took its place.
    bool resultPlain = result == fresh ? freshPlain : isPlainObject(type, result);
    if (fresh != result && fresh->objectId().isNull())
        delete fresh;
    // A spatial filter of any version takes its inverted clip back from its record, a material
    // its channel textures, tilings and advanced values from its records.
    if (es == Tavo::eOk && result != nullptr
        && (version <= 30
            || (!resultPlain
                && (KtDbSpatialFilter::cast(result) != nullptr
                    || KtDbMaterial::cast(result) != nullptr)))) {
        KtDbObject *composed = result;
        if (KtDbImpObject *objImp = KtDbSystemInternals::getImpObject(composed))
            (void)objImp->composeForLoad(composed, 0, static_cast<KtDb::KtDbDwgVersion>(version));
        result = static_cast<KtDbObject *>(stub->pointer());
        // An object that took the composed one's place was made while that one still lived.
        if (composed != result) {
            resultPlain = isPlainObject(type, result);
            if (composed->objectId().isNull())
                delete composed;
        }
    }
    // Asked of the loader's database first: the objects it reads are its own, and most files
    // have no such records.
    if (es == Tavo::eOk && result != nullptr && version > 30 && imp->hasDsRecords())
        dwgLdrHandOverDsRecords(result);
    if (es == Tavo::eOk && eraseAtEnd && result != nullptr)
        (void)result->erase(true);
    if (es == Tavo::eOk && result != nullptr && !resultPlain)
        dwgLdrGiveSunToItsView(result);
    if (result != nullptr) {
        if (KtDbImpObject *objImp = KtDbSystemInternals::getImpObject(result))
            objImp->clearLoadMarks();
    }
    if (es != Tavo::eOk) {
        m_unreadHandles.push_back(handle.value());
        m_unreadTypes.push_back(type);
        object = result;
        return es;
    }

    // References left in the handle stream: whole bytes only.
    // The stream is asked directly for its length and positions, as the filer tells them; a
    // filer without a stream has nothing left.
    PvDwgFileStreamFiler *handles = filer->currentHandleFiler();
    if (PvDwgStream *stream = handles != nullptr ? handles->stream() : nullptr) {
        try {
            const long long length = (long long)stream->length();
            long long position = (long long)stream->tell();
            if (position >= 0 && position <= length) {
                const long long end = length - (length - position) % 8;
                stream->setHeldBitLength(std::uint64_t(end));
                while (position < end) {
                    KtDbObjectId reference;
                    KtDb::ReferenceType kind = KtDb::kSoftPointerRef;
                    (void)handles->readObjectId(reference, &kind);
                    const long long next = (long long)stream->tell();
                    if (next <= position)
                        break;
                    position = next;
                }
            }
        } catch (const PvException &) {
            // Stray bytes after the object's own references are not the object's.
        }
    }
    object = result;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadObjectDwgData(PvDwgFSplitStreamFiler *filer,
                                                     KtDbObject *object, int entity)
{
    if (filer == nullptr || object == nullptr)
        return Tavo::eNullPtr;
    (void)filer->setDatabase(database());
    KtDbImpObject *objImp = KtDbSystemInternals::getImpObject(object);
    if (objImp == nullptr)
        return Tavo::eNullPtr;
    // The usual empty extended data (its size a BS of code 2) in place, as dwgInXData reads it:
    // the object keeps none.
    Tavo::ErrorStatus es = Tavo::eOk;
    PvDwgStream *data = filer->stream();
    if (data != nullptr && data->readHeldZeroBitShort()) {
        if ((objImp->presenceBits() & KtDbImpObject::kHasXData) != 0)
            objImp->setXDataPtr(nullptr);
        es = filer->filerStatus();
    } else {
        es = objImp->dwgInXData(filer);
    }
    if (es != Tavo::eOk)
        return es;
    const int version = dwgVersion();
    if (entity < 0)
        entity = object->isA()->isDerivedFrom(KtDbEntity::desc()) ? 1 : 0;
    if (entity != 0) {
        // The flag from the held bytes in place, as the stream filer's readBool reads it.
        bool hasGraphics = false;
        if (data == nullptr || !data->readHeldBit(hasGraphics))
            (void)filer->readBool(hasGraphics);
        if (hasGraphics) {
            std::uint64_t size = 0;
            if (version >= 28) {
                long long value = 0;
                (void)filer->readInt64(value);
                size = static_cast<std::uint64_t>(value);
            } else {
                size = filer->readRawUInt32();
            }
            const long long position = filer->tellBit();
            const long long length = (long long)filer->length();
            if (size > std::uint64_t(length - position) / 8)
                return Tavo::eDwgObjectImproperlyRead;
            if (size != 0) {
                if (object->isA() == KtDbUndeadEntity::desc()) {
                    std::vector<unsigned char> bytes(size);
                    (void)filer->readBytes(bytes.data(), static_cast<unsigned int>(size));
                    static_cast<KtDbUndeadEntity *>(object)->setGraphicsData(bytes);
                } else {
                    es = filer->seekBit(position + (long long)size * 8, 0);
                    if (es != Tavo::eOk)
                        return es;
                }
            }
        }
    }
    if (version <= 21) {
        filer->readInitData();
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
    }
    return object->dwgInFields(filer);
}

KtDbDatabase *PvDwgFileLoader::loadDbHeader(KtDbHostApplicationServices *)
{
    return loadDbHeaderBy(
            [this] { return loadMetadata() == Tavo::eOk && loadHeader() == Tavo::eOk; });
}

KtDbDatabase *PvDwgFileLoader::loadDbHeaderBy(const std::function<bool()> &read)
{
    auto *db = new KtDbDatabase(true, false);
    (void)KtDbFilerController::startDbLoading(db, nullptr);
    try {
        if (read())
            return db;
    } catch (const PvException &) {
    }
    (void)KtDbFilerController::startDbLoading(nullptr, nullptr);
    delete db;
    return nullptr;
}

Tavo::ErrorStatus PvDwgFileLoader::getVbaProjectData(std::uint32_t &size, unsigned char *&data)
{
    size = 0;
    data = nullptr;
    return Tavo::eOk;
}
