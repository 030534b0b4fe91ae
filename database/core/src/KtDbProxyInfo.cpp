// What a placeholder keeps of an object of an unavailable class, and its filing.

#include "KtDbProxyInfo.h"

#include "KtDbAuditInfo.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyEntityWrapper.h"
#include "KtDbProxyObjectWrapper.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbXData.h"
#include "KtDwgFileHandle.h"
#include "KtProxyDxfFiler.h"
#include "KtRxClass.h"
#include "PvBitFlatMemBuf.h"
#include "PvDbCaughtStatus.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgStream.h"
#include "PvException.h"
#include "PvStreamBuf.h"
#include "TavoFlatUtil.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t *kRoundTripTag = L"AcadProxyRoundTripData";

// A chunk holds 127 bytes while more than 1015 bits remain.
constexpr std::uint64_t kChunkBytes = 127;

bool piIsEntity(const KtDbObject *object)
{
    return object && ktrxIsKindOf(object, KtDbEntity::desc());
}

unsigned int piProxyClassNumber(const KtDbObject *owner)
{
    return piIsEntity(owner) ? KtDbProxyInfo::kProxyEntityClass : KtDbProxyInfo::kProxyObjectClass;
}

KtDbClassDictionaryEx *piClassDictionary(const KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? imp->classDictionary() : nullptr;
}

void piFilerVersion(KtDbDwgFiler *filer, int &version, int &release)
{
    KtDb::KtDbDwgVersion v = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion m = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(v, m);
    version = v;
    release = m;
}

void piFilerVersion(KtDbDxfFiler *filer, int &version, int &release)
{
    KtDb::KtDbDwgVersion v = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion m = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(v, m);
    version = v;
    release = m;
}

std::uint32_t piFormat(int version, int release)
{
    return static_cast<std::uint32_t>(version & 0xFFFF)
           | (static_cast<std::uint32_t>(release) << 16);
}

// The file holds the data as it is when the target is its own version, or an older one while
// the target is R14 or earlier (those files keep a proxy's data whatever its version).
bool piSameFormat(bool fileFiler, bool dataIsDxf, bool dxfFiler, std::uint32_t format, int target)
{
    if (!fileFiler || dataIsDxf != dxfFiler)
        return false;
    const int dataVersion = static_cast<int>(format & 0xFFFF);
    return dataVersion == target || (dataVersion < target && target < 22);
}

// The first class number the class dictionary gives to classes of its own; the numbers below
// stand for the record types every file version knows.
constexpr std::uint32_t kPiFirstDrawingClass = 500;
// The versions from R13 on, whose DXF files carry class records.
constexpr int kPiFirstClassesVersion = 17;

// A record type every DXF file from R13 on holds: one of the fixed classes, or a type the DXF
// reader met without class record (it marks those records by their class name).
bool piIsBuiltInType(std::uint32_t classNumber, const KtDbProxyClass *record)
{
    const std::uint32_t number = classNumber & 0xFFFF;
    if (number > 0 && number < kPiFirstDrawingClass)
        return true;
    const wchar_t *name = record ? record->m_pClassName : nullptr;
    return name
           && (std::wcscmp(name, L"AcDbDxfZombieEntity") == 0
               || std::wcscmp(name, L"AcDbDxfZombieObject") == 0);
}

std::mutex &piAnnounceMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The filers with an announced class, in the order they announced: the filers of nested reads
// come and go last in, first out, so the one asked for is found at the end at once, and an
// announcement costs no allocation once the list has grown to the deepest nesting.
using PiAnnouncement = std::pair<const KtDbDwgFiler *, unsigned short>;

std::vector<PiAnnouncement> &piAnnounced()
{
    static std::vector<PiAnnouncement> list;
    return list;
}

std::vector<PiAnnouncement>::iterator piAnnouncementOf(const KtDbDwgFiler *filer)
{
    std::vector<PiAnnouncement> &list = piAnnounced();
    for (auto it = list.end(); it != list.begin();) {
        if ((--it)->first == filer)
            return it;
    }
    return list.end();
}

// Files of this version and later keep an object's texts in a stream of their own.
constexpr int kPiFirstStringVersion = 26;

// Data recorded in version 26 or later holds its texts apart (the pre-release 26 counts as 27).
bool piHasStringPart(std::uint32_t format)
{
    return (static_cast<int>(format & 0xFFFF) & ~1) >= kPiFirstStringVersion;
}

// The object filer whose string stream holds an object's texts in a file of version, or
// null: from version 26 on the 2007 filer and its heirs keep one, the proxy auxiliary filer
// only while its texts go through it (for writing, only while that stream takes them).
PvDwgR21FSplitStreamFiler *piStringStreamFiler(KtDbDwgFiler *filer, int version, bool writing)
{
    if (version < kPiFirstStringVersion)
        return nullptr;
    auto *strings = PvDwgR21FSplitStreamFiler::cast(filer);
    if (!strings || !strings->stringFiler().stream())
        return nullptr;
    if (auto *aux = PvDwgProxyAuxFiler::cast(filer);
        aux && !(writing ? aux->writesStringStream() : aux->usesStringStream()))
        return nullptr;
    return strings;
}

Tavo::ErrorStatus piWriteChunks(KtDbDxfFiler *filer, short code, const KtDbProxyBits &bits)
{
    std::uint64_t remaining = bits.bitCount;
    std::uint64_t offset = 0;
    while (remaining > 0) {
        const std::uint64_t bytes = remaining > 8 * kChunkBytes ? kChunkBytes : (remaining + 7) / 8;
        hqs_binary chunk{
                static_cast<short>(bytes),
                const_cast<char *>(reinterpret_cast<const char *>(bits.bytes.data() + offset))};
        const Tavo::ErrorStatus es = filer->writeBChunk(code, chunk);
        if (es != Tavo::eOk)
            return es;
        offset += bytes;
        remaining = bytes * 8 >= remaining ? 0 : remaining - bytes * 8;
    }
    return Tavo::eOk;
}

bool piIsProxyMarker(const wchar_t *name)
{
    return std::wcscmp(name, L"AcDbProxyEntity") == 0 || std::wcscmp(name, L"AcDbProxyObject") == 0
           || std::wcscmp(name, L"AcDbZombieEntity") == 0
           || std::wcscmp(name, L"AcDbZombieObject") == 0;
}

KtDbFilerController *piInputController(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    KtDwgFileHandle *file = imp ? imp->inputFile() : nullptr;
    return file ? file->controller() : nullptr;
}

resbuf *piLastOf(resbuf *chain)
{
    while (chain && chain->rbnext)
        chain = chain->rbnext;
    return chain;
}

} // namespace

void pvDbAnnounceObjectClass(const KtDbDwgFiler *filer, unsigned short classNumber)
{
    std::lock_guard<std::mutex> lock(piAnnounceMutex());
    const auto found = piAnnouncementOf(filer);
    if (found != piAnnounced().end()) {
        if (classNumber == kKtDbNoClassId)
            piAnnounced().erase(found);
        else
            found->second = classNumber;
    } else if (classNumber != kKtDbNoClassId) {
        piAnnounced().emplace_back(filer, classNumber);
    }
}

unsigned short pvDbAnnouncedObjectClass(const KtDbDwgFiler *filer)
{
    std::lock_guard<std::mutex> lock(piAnnounceMutex());
    const auto found = piAnnouncementOf(filer);
    return found == piAnnounced().end() ? kKtDbNoClassId : found->second;
}

KtDbProxyInfo::KtDbProxyInfo() : m_drawingFormat(piFormat(KtDb::kDwgCurrent, 0)) {}

KtDbProxyInfo::~KtDbProxyInfo() = default;

KtDbProxyInfo::KtDbProxyInfo(const KtDbProxyInfo &other) = default;

KtDbProxyInfo &KtDbProxyInfo::operator=(const KtDbProxyInfo &other) = default;

bool KtDbProxyInfo::extractStrData(KtDbProxyBits &data, KtDbProxyBits &strings)
{
    return PvDwgR21FSplitStreamFiler::extractStrData(data, strings);
}

void KtDbProxyInfo::appendStrData(KtDbProxyBits &data, const KtDbProxyBits &strings)
{
    PvDwgR21FSplitStreamFiler::appendStrData(data, strings);
}

void KtDbProxyInfo::setDrawingFormat(KtDb::KtDbDwgVersion version,
                                     KtDb::MaintenanceReleaseVersion release)
{
    m_drawingFormat = piFormat(version, release);
}

KtDb::KtDbDwgVersion KtDbProxyInfo::drawingFormat(KtDb::MaintenanceReleaseVersion *release) const
{
    if (release)
        *release = static_cast<KtDb::MaintenanceReleaseVersion>(m_drawingFormat >> 16);
    return static_cast<KtDb::KtDbDwgVersion>(m_drawingFormat & 0xFFFF);
}

const wchar_t *KtDbProxyInfo::classDxfName(const KtRxClass *cls) const
{
    if (m_unchanged && m_pOriginalClass && m_pOriginalClass->m_pDxfName)
        return m_pOriginalClass->m_pDxfName;
    if (cls && cls->dxfName())
        return cls->dxfName();
    return L"";
}

void KtDbProxyInfo::setOriProxyClassByDwgFiler(KtDbDwgFiler *filer)
{
    if (!filer || filer->filerType() != KtDb::kFileFiler || !m_pOwner)
        return;
    const unsigned short number = pvDbAnnouncedObjectClass(filer);
    if (number == kKtDbNoClassId)
        return;
    if (KtDbClassDictionaryEx *dict = piClassDictionary(m_pOwner->database()))
        m_pOriginalClass = dict->getProxyClassAtClassId(number);
}

bool KtDbProxyInfo::cameAsProxy() const
{
    if (!m_pOriginalClass || !m_pOriginalClass->m_pClassName)
        return true;
    return ktrxFindClass(m_pOriginalClass->m_pClassName) != nullptr;
}

void KtDbProxyInfo::adjustProxyForSave(KtDbDwgFiler *filer) const
{
    int version = 0, release = 0;
    piFilerVersion(filer, version, release);
    m_unchanged = piSameFormat(filer->filerType() == KtDb::kFileFiler, m_dataIsDxf, false,
                               m_drawingFormat, version);
}

void KtDbProxyInfo::adjustProxyForSave(KtDbDxfFiler *filer) const
{
    int version = 0, release = 0;
    piFilerVersion(filer, version, release);
    const bool fileFiler = filer->filerType() == KtDb::kFileFiler;
    m_unchanged = piSameFormat(fileFiler, m_dataIsDxf, true, m_drawingFormat, version);
    // Groups kept from a DXF file go out as they came to any later DXF version, and a record
    // type every version knows to any version: a proxy record would hide the type from readers
    // and cut an attribute or vertex out of its owner's sequence.
    if (!m_unchanged && fileFiler && m_dataIsDxf && version >= kPiFirstClassesVersion)
        m_unchanged = static_cast<int>(m_drawingFormat & 0xFFFF) <= version
                      || piIsBuiltInType(m_originalClassNumber, m_pOriginalClass);
}

Tavo::ErrorStatus KtDbProxyInfo::dwgIn(KtDbDwgFiler *filer, KtDbObject *owner)
{
    int version = 0, release = 0;
    piFilerVersion(filer, version, release);
    const unsigned int proxyNumber = piProxyClassNumber(owner);
    unsigned int fileNumber = pvDbAnnouncedObjectClass(filer);
    if (fileNumber == kKtDbNoClassId)
        fileNumber = m_originalClassNumber != 0 ? m_originalClassNumber : proxyNumber;
    if (m_originalClassNumber == 0)
        m_originalClassNumber = fileNumber;

    if (version > 23 || (version == 23 && release > 2)) {
        if (fileNumber == proxyNumber) {
            Tavo::ErrorStatus es = filer->readUInt32(&m_originalClassNumber);
            if (es == Tavo::eOk && version >= 24) {
                wchar_t *ignored = nullptr;
                es = filer->readString(&ignored);
                delete[] ignored;
            }
            if (es == Tavo::eOk)
                es = filer->readUInt32(&m_drawingFormat);
            if (es == Tavo::eOk)
                es = filer->readBool(&m_dataIsDxf);
            if (es == Tavo::eOk && m_dataIsDxf) {
                int ignored = 0;
                es = filer->readInt32(&ignored);
                if (es == Tavo::eOk)
                    es = filer->readInt32(&ignored);
            }
            if (es != Tavo::eOk)
                return es;
        } else {
            m_drawingFormat = piFormat(version, release);
            m_dataIsDxf = false;
            m_originalClassNumber = fileNumber;
        }
    } else {
        m_drawingFormat = piFormat(version, release);
        m_dataIsDxf = false;
        // Round-trip data of newer data come with the proxy header the save to this R14 or
        // older file wrote before the data: the proxy class number and a class number, which
        // the round-trip data tell better.
        if (processXData() && version < 22
            && static_cast<int>(m_drawingFormat & 0xFFFF) > version) {
            std::uint32_t ignored = 0;
            Tavo::ErrorStatus es = filer->readUInt32(&ignored);
            if (es == Tavo::eOk)
                es = filer->readUInt32(&ignored);
            if (es != Tavo::eOk)
                return es;
        }
    }
    if (KtDbClassDictionaryEx *dict = piClassDictionary(owner ? owner->database() : nullptr))
        m_pOriginalClass = dict->getProxyClassAtClassId(
                static_cast<unsigned short>(m_originalClassNumber & 0xFFFF));

    // The rest of the data stream is the object's own data; the handle stream (when the filer
    // keeps one) holds its references.
    m_data.clear();
    m_stringData.clear();
    m_references.clear();
    if (!PvDbDwgFilerHelper::IsDwgStreamFiler(filer))
        return filer->filerStatus();
    auto *stream = static_cast<PvDwgStreamFiler *>(filer);
    // The data end came from the record: it may not reach past the bytes there are.
    PvDwgStream *bitStream = stream->stream();
    PvStreamBuf *buffer = bitStream ? bitStream->streamBuf() : nullptr;
    if (!bitStream || !buffer || stream->length() > buffer->length() * 8
        || filer->filerStatus() == Tavo::eDwgObjectImproperlyRead)
        return Tavo::eDwgObjectImproperlyRead;
    PvBitFlatMemBuf rest;
    const std::uint64_t bits = stream->readEndBits(rest);
    const std::uint64_t bytes = std::min<std::uint64_t>((bits + 7) / 8, rest.length());
    m_data.bytes.assign(rest.data(), rest.data() + bytes);
    m_data.bitCount = std::min<std::uint64_t>(bits, bytes * 8);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();

    // From version 26 on texts travel apart from the data: in the string stream of a filer
    // that keeps one, and in older files joined to the data behind a length trailer.
    PvDwgR21FSplitStreamFiler *strings = piStringStreamFiler(filer, version, false);
    if (strings) {
        PvBitFlatMemBuf texts;
        const std::uint64_t count = strings->stringFiler().readEndBits(texts);
        const std::uint64_t whole = std::min<std::uint64_t>((count + 7) / 8, texts.length());
        m_stringData.bytes.assign(texts.data(), texts.data() + whole);
        m_stringData.bitCount = std::min<std::uint64_t>(count, whole * 8);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
    } else if (version >= 22 && version <= 25 && piHasStringPart(m_drawingFormat) && !m_dataIsDxf) {
        // A damaged trailer leaves the texts in the data, where a later save keeps them.
        (void)extractStrData(m_data, m_stringData);
    }

    PvDwgFSplitStreamFiler *split = PvDwgFSplitStreamFiler::cast(filer);
    if (!split)
        return Tavo::eOk;
    PvDwgFileStreamFiler *handles = split->currentHandleFiler();
    if (!handles || handles == split || !handles->stream())
        return Tavo::eOk;
    while (handles->tellBit() < static_cast<long long>(handles->length())) {
        const long long before = handles->tellBit();
        Reference ref;
        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
        if (split->readObjectId(ref.id, &type) != Tavo::eOk)
            break;
        // A handle cut off by the end of the stream reads as nothing.
        if (handles->tellBit() <= before
            || handles->tellBit() > static_cast<long long>(handles->length()))
            break;
        ref.type = type;
        m_references.push_back(ref);
        if (!ref.id.isNull()
            && (type == KtDb::kSoftOwnershipRef || type == KtDb::kHardOwnershipRef))
            split->reportReference(ref.id, KtDb::kHardOwnershipRef);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbProxyInfo::dwgOut(KtDbDwgFiler *filer, const KtDbObject *owner) const
{
    adjustProxyForSave(filer);
    int version = 0, release = 0;
    piFilerVersion(filer, version, release);
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!m_unchanged) {
        const unsigned int proxyNumber =
                owner && owner->isA() ? piProxyClassNumber(owner) : kProxyObjectClass;
        const int dataVersion = static_cast<int>(m_drawingFormat & 0xFFFF);
        if (version < 22) {
            es = filer->writeUInt32(proxyNumber);
            unsigned int number = m_originalClassNumber;
            if (dataVersion >= 23 && dataVersion > version) {
                KtDbFilerController *controller = filer->controller();
                const KtRxClass *wrapper = piIsEntity(owner) ? KtDbProxyEntityWrapper::desc()
                                                             : KtDbProxyObjectWrapper::desc();
                KtDbClassDictionaryEx *dict =
                        piClassDictionary(owner ? owner->database() : nullptr);
                number = controller ? controller->getClassId(wrapper) : 0;
                if (number == 0 && dict)
                    number = dict->getClassIdByRxClass(wrapper);
            }
            if (es == Tavo::eOk)
                es = filer->writeUInt32(number);
        } else {
            es = filer->writeUInt32(m_originalClassNumber);
            if (es == Tavo::eOk && version >= 24) {
                std::wstring name = L"cn:";
                if (m_pOriginalClass && m_pOriginalClass->m_pClassName)
                    name += m_pOriginalClass->m_pClassName;
                es = filer->writeString(name.c_str());
            }
            if (es == Tavo::eOk)
                es = filer->writeUInt32(m_drawingFormat);
            if (es == Tavo::eOk)
                es = filer->writeBool(m_dataIsDxf);
            if (es == Tavo::eOk && m_dataIsDxf) {
                es = filer->writeInt32(static_cast<int>(proxyNumber));
                if (es == Tavo::eOk)
                    es = filer->writeInt32(static_cast<int>(m_originalClassNumber));
            }
        }
        if (es != Tavo::eOk)
            return es;
    }
    if (PvDbDwgFilerHelper::IsDwgStreamFiler(filer)) {
        auto *stream = static_cast<PvDwgStreamFiler *>(filer);
        // Files before version 26 have no string stream: the texts join the data.
        KtDbProxyBits joined;
        const bool join =
                version < kPiFirstStringVersion && piHasStringPart(m_drawingFormat) && !m_dataIsDxf;
        if (join) {
            joined = m_data;
            appendStrData(joined, m_stringData);
        }
        PvDwgR21FSplitStreamFiler *strings = piStringStreamFiler(filer, version, true);
        // DXF groups whose texts are kept apart go where no string stream takes them with
        // their texts inline: the reading of data without string data looks there.
        const bool inlineDxf = m_dataIsDxf && !m_stringData.empty() && !strings;
        if (inlineDxf)
            joined = dxfDataWithInlineTexts();
        const KtDbProxyBits &data = join || inlineDxf ? joined : m_data;
        PvBitFlatMemBuf bits;
        if (!data.bytes.empty())
            bits.writeBytes(data.bytes.data(), static_cast<std::uint32_t>(data.bytes.size()));
        bits.setBitLength(std::min<std::uint64_t>(data.bitCount, data.bytes.size() * 8));
        stream->writeEndBits(bits);
        if (strings && !m_stringData.empty()) {
            PvBitFlatMemBuf texts;
            texts.writeBytes(m_stringData.bytes.data(),
                             static_cast<std::uint32_t>(m_stringData.bytes.size()));
            texts.setBitLength(
                    std::min<std::uint64_t>(m_stringData.bitCount, m_stringData.bytes.size() * 8));
            strings->stringFiler().writeEndBits(texts);
        }
    }
    for (const Reference &ref : m_references) {
        switch (ref.type) {
        case KtDb::kSoftPointerRef:
            es = filer->writeSoftPointerId(KtDbSoftPointerId(ref.id));
            break;
        case KtDb::kHardPointerRef:
            es = filer->writeHardPointerId(KtDbHardPointerId(ref.id));
            break;
        case KtDb::kSoftOwnershipRef:
            es = filer->writeSoftOwnershipId(KtDbSoftOwnershipId(ref.id));
            break;
        case KtDb::kHardOwnershipRef:
            es = filer->writeHardOwnershipId(KtDbHardOwnershipId(ref.id));
            break;
        default:
            break;
        }
        if (es != Tavo::eOk)
            return es;
    }
    es = writeKeptSubEntities(filer, owner);
    if (es != Tavo::eOk)
        return es;
    queueOwnedPointees(filer, owner);
    return filer->filerStatus();
}

bool KtDbProxyInfo::isMemoryCopyFiler(const KtDbDwgFiler *filer)
{
    if (!filer)
        return false;
    const int type = filer->filerType();
    return type == KtDb::kCopyFiler || type == KtDb::kIdXlateFiler || type == KtDb::kDeepCloneFiler
           || type == KtDb::kWblockCloneFiler;
}

bool KtDbProxyInfo::isReferenceFiler(const KtDbDwgFiler *filer)
{
    if (!filer)
        return false;
    const int type = filer->filerType();
    return type == KtDb::kIdFiler || type == KtDb::kPurgeFiler;
}

namespace {

Tavo::ErrorStatus piWriteReference(KtDbDwgFiler *filer, const KtDbProxyInfo::Reference &ref)
{
    switch (ref.type) {
    case KtDb::kHardPointerRef:
        return filer->writeHardPointerId(KtDbHardPointerId(ref.id));
    case KtDb::kSoftOwnershipRef:
        return filer->writeSoftOwnershipId(KtDbSoftOwnershipId(ref.id));
    case KtDb::kHardOwnershipRef:
        return filer->writeHardOwnershipId(KtDbHardOwnershipId(ref.id));
    default:
        return filer->writeSoftPointerId(KtDbSoftPointerId(ref.id));
    }
}

} // namespace

Tavo::ErrorStatus KtDbProxyInfo::fileReferences(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (const Reference &ref : m_references) {
        if ((es = piWriteReference(filer, ref)) != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

namespace {

Tavo::ErrorStatus piCopyBitsOut(KtDbDwgFiler *filer, const KtDbProxyBits &bits)
{
    const std::uint64_t count = std::min<std::uint64_t>(bits.bitCount, bits.bytes.size() * 8);
    const auto bytes = static_cast<unsigned int>((count + 7) / 8);
    Tavo::ErrorStatus es = filer->writeUInt64(count);
    if (es == Tavo::eOk)
        es = filer->writeUInt32(bytes);
    if (es == Tavo::eOk && bytes > 0)
        es = filer->writeBytes(bits.bytes.data(), bytes);
    return es;
}

Tavo::ErrorStatus piCopyBitsIn(KtDbDwgFiler *filer, KtDbProxyBits &bits)
{
    bits.clear();
    unsigned long long count = 0;
    unsigned int bytes = 0;
    Tavo::ErrorStatus es = filer->readUInt64(&count);
    if (es == Tavo::eOk)
        es = filer->readUInt32(&bytes);
    if (es != Tavo::eOk)
        return es;
    // The two counts were written together: any other pair is not this copy's.
    if (bytes != (count + 7) / 8)
        return Tavo::eDwgObjectImproperlyRead;
    bits.bytes.resize(bytes);
    if (bytes > 0 && (es = filer->readBytes(bits.bytes.data(), bytes)) != Tavo::eOk) {
        bits.clear();
        return es;
    }
    bits.bitCount = count;
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbProxyInfo::copyOut(KtDbDwgFiler *filer) const
{
    const KtDbProxyClass *record = m_pOriginalClass;
    Tavo::ErrorStatus es = filer->writeUInt32(m_originalClassNumber);
    if (es == Tavo::eOk)
        es = filer->writeUInt32(m_drawingFormat);
    if (es == Tavo::eOk)
        es = filer->writeBool(m_dataIsDxf);
    if (es == Tavo::eOk)
        es = filer->writeBool(record != nullptr);
    if (es == Tavo::eOk && record) {
        const wchar_t *names[] = {record->m_pClassName, record->m_pDxfName, record->m_pAppName};
        for (const wchar_t *name : names) {
            if (es == Tavo::eOk)
                es = filer->writeString(name ? name : L"");
        }
        if (es == Tavo::eOk)
            es = filer->writeUInt32(record->m_proxyFlags);
        if (es == Tavo::eOk)
            es = filer->writeBool(record->m_isAnEntity);
        if (es == Tavo::eOk)
            es = filer->writeBool(record->m_wasAProxy);
        if (es == Tavo::eOk)
            es = filer->writeUInt32(record->m_dwgVersion);
        if (es == Tavo::eOk)
            es = filer->writeUInt32(record->m_maintenanceRelease);
    }
    if (es == Tavo::eOk)
        es = piCopyBitsOut(filer, m_data);
    if (es == Tavo::eOk)
        es = piCopyBitsOut(filer, m_stringData);
    if (es == Tavo::eOk)
        es = filer->writeUInt32(static_cast<unsigned int>(m_dxfGraphics.size()));
    if (es == Tavo::eOk && !m_dxfGraphics.empty())
        es = filer->writeBytes(m_dxfGraphics.data(),
                               static_cast<unsigned int>(m_dxfGraphics.size()));
    if (es == Tavo::eOk)
        es = filer->writeUInt32(static_cast<unsigned int>(m_references.size()));
    for (const Reference &ref : m_references) {
        if (es != Tavo::eOk)
            break;
        es = filer->writeUInt32(static_cast<unsigned int>(ref.type));
        if (es != Tavo::eOk)
            break;
        es = piWriteReference(filer, ref);
    }
    return es == Tavo::eOk ? filer->filerStatus() : es;
}

Tavo::ErrorStatus KtDbProxyInfo::copyIn(KtDbDwgFiler *filer, KtDbObject *owner)
{
    unsigned int number = 0;
    unsigned int format = 0;
    bool dataIsDxf = false;
    bool hasRecord = false;
    Tavo::ErrorStatus es = filer->readUInt32(&number);
    if (es == Tavo::eOk)
        es = filer->readUInt32(&format);
    if (es == Tavo::eOk)
        es = filer->readBool(&dataIsDxf);
    if (es == Tavo::eOk)
        es = filer->readBool(&hasRecord);
    KtString names[3];
    unsigned int flags = 0;
    bool isAnEntity = false;
    bool wasAProxy = false;
    unsigned int dwgVersion = 0;
    unsigned int release = 0;
    if (es == Tavo::eOk && hasRecord) {
        for (KtString &name : names) {
            if (es == Tavo::eOk)
                es = filer->readString(name);
        }
        if (es == Tavo::eOk)
            es = filer->readUInt32(&flags);
        if (es == Tavo::eOk)
            es = filer->readBool(&isAnEntity);
        if (es == Tavo::eOk)
            es = filer->readBool(&wasAProxy);
        if (es == Tavo::eOk)
            es = filer->readUInt32(&dwgVersion);
        if (es == Tavo::eOk)
            es = filer->readUInt32(&release);
    }
    KtDbProxyBits data;
    KtDbProxyBits strings;
    if (es == Tavo::eOk)
        es = piCopyBitsIn(filer, data);
    if (es == Tavo::eOk)
        es = piCopyBitsIn(filer, strings);
    unsigned int graphicsBytes = 0;
    std::vector<unsigned char> graphics;
    if (es == Tavo::eOk)
        es = filer->readUInt32(&graphicsBytes);
    if (es == Tavo::eOk && graphicsBytes > 0) {
        // A copy holds at most what the object had: a count past the filer's end is not one.
        graphics.resize(graphicsBytes);
        es = filer->readBytes(graphics.data(), graphicsBytes);
    }
    unsigned int referenceCount = 0;
    if (es == Tavo::eOk)
        es = filer->readUInt32(&referenceCount);
    std::vector<Reference> references;
    for (unsigned int i = 0; es == Tavo::eOk && i < referenceCount; ++i) {
        unsigned int type = 0;
        if ((es = filer->readUInt32(&type)) != Tavo::eOk)
            break;
        Reference ref;
        ref.type = static_cast<int>(type & 3);
        switch (ref.type) {
        case KtDb::kHardPointerRef: {
            KtDbHardPointerId id;
            es = filer->readHardPointerId(&id);
            ref.id = id;
            break;
        }
        case KtDb::kSoftOwnershipRef: {
            KtDbSoftOwnershipId id;
            es = filer->readSoftOwnershipId(&id);
            ref.id = id;
            break;
        }
        case KtDb::kHardOwnershipRef: {
            KtDbHardOwnershipId id;
            es = filer->readHardOwnershipId(&id);
            ref.id = id;
            break;
        }
        default: {
            KtDbSoftPointerId id;
            es = filer->readSoftPointerId(&id);
            ref.id = id;
            break;
        }
        }
        if (es == Tavo::eOk)
            references.push_back(ref);
    }
    if (es != Tavo::eOk)
        return es;

    setOwner(owner);
    m_originalClassNumber = number;
    m_drawingFormat = format;
    m_dataIsDxf = dataIsDxf;
    m_data = std::move(data);
    m_stringData = std::move(strings);
    m_dxfGraphics = std::move(graphics);
    m_references = std::move(references);
    m_pOriginalClass = nullptr;
    if (!hasRecord)
        return Tavo::eOk;
    // The fixed classes share one record in every database; another class is the record of the
    // copy's own database, which gets one when it has none.
    KtDbClassDictionaryEx *dict = piClassDictionary(owner ? owner->database() : nullptr);
    if (!dict)
        return Tavo::eOk;
    KtDbProxyClass *record = nullptr;
    if ((number & 0xFFFF) < kPiFirstDrawingClass)
        record = dict->getProxyClassAtClassId(static_cast<unsigned short>(number & 0xFFFF));
    if (!record && !names[0].isEmpty())
        record = dict->getProxyClassAtClassName(names[0].kwszPtr());
    if (!record && !names[0].isEmpty() && dict->lastClassId() < kKtDbNoClassId - 1) {
        record = dict->addClass(static_cast<unsigned short>(dict->lastClassId() + 1),
                                names[0].kwszPtr(), names[1].kwszPtr(), names[2].kwszPtr(), flags,
                                isAnEntity, wasAProxy, static_cast<int>(dwgVersion),
                                static_cast<int>(release), false);
    }
    m_pOriginalClass = record;
    if (record) {
        const unsigned short own = dict->getClassIdByProxyClass(record);
        if (own != kKtDbNoClassId)
            m_originalClassNumber = own;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbProxyInfo::writeKeptSubEntities(KtDbDwgFiler *filer,
                                                      const KtDbObject *owner) const
{
    // Sub-entities kept from a DXF file stand in no chain of a placeholder's record: the record
    // owns them, so that they go to the file with it and come back with it.
    KtDbFilerController *controller = filer->controller();
    if (!controller || !owner || owner->objectId().isNull()
        || filer->filerType() != KtDb::kFileFiler)
        return Tavo::eOk;
    const std::vector<KtDbObjectId> *kept = controller->keptSubEntities(owner->objectId());
    if (!kept)
        return Tavo::eOk;
    for (const KtDbObjectId &id : *kept) {
        const bool listed = std::any_of(m_references.begin(), m_references.end(),
                                        [&id](const Reference &ref) { return ref.id == id; });
        if (listed)
            continue;
        const Tavo::ErrorStatus es = filer->writeHardOwnershipId(KtDbHardOwnershipId(id));
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

void KtDbProxyInfo::queueOwnedPointees(KtDbDwgFiler *filer, const KtDbObject *owner) const
{
    KtDbFilerController *controller = filer->controller();
    if (!controller || !owner || owner->objectId().isNull()
        || filer->filerType() != KtDb::kFileFiler)
        return;
    // An object the record only points to but that belongs to the owner (the first and last
    // sub-entity of an R13 to 2000 complex entity) goes to the file with it.
    for (const Reference &ref : m_references) {
        if (ref.id.isNull()
            || (ref.type != KtDb::kSoftPointerRef && ref.type != KtDb::kHardPointerRef))
            continue;
        KtDbObject *pointee = nullptr;
        if (ktdbOpenKtDbObject(pointee, ref.id, KtDb::kForRead) != Tavo::eOk || !pointee)
            continue;
        if (pointee->ownerId() == owner->objectId())
            controller->addReference(ref.id, KtDb::kSoftOwnershipRef);
        (void)pointee->close();
    }
}

Tavo::ErrorStatus KtDbProxyInfo::writeDxfItems(KtDbDxfFiler *filer) const
{
    if (m_data.empty())
        return Tavo::eOk;
    // Reading leaves the stored groups as they are.
    KtProxy2OrigDxfFiler groups;
    groups.openR(filer->database(), const_cast<KtDbProxyInfo *>(this));
    const Tavo::ErrorStatus es = groups.copyItemsTo(filer);
    groups.close();
    // The end of the stored groups answers eOk; a damaged store ends the copy with its status.
    return es;
}

KtDbProxyBits KtDbProxyInfo::dxfDataWithInlineTexts() const
{
    KtDbProxyInfo inlined;
    inlined.setDrawingFormat(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
    KtProxy2OrigDxfFiler groups;
    groups.openR(nullptr, const_cast<KtDbProxyInfo *>(this));
    KtProxy2OrigDxfFiler recoded;
    recoded.openW(nullptr, &inlined);
    (void)groups.copyItemsTo(&recoded);
    recoded.close();
    groups.close();
    return inlined.m_data;
}

Tavo::ErrorStatus KtDbProxyInfo::dxfOut(KtDbDxfFiler *filer, const KtDbObject *owner) const
{
    adjustProxyForSave(filer);
    int version = 0, release = 0;
    piFilerVersion(filer, version, release);
    Tavo::ErrorStatus es = Tavo::eOk;
    if (m_unchanged) {
        es = writeDxfItems(filer);
        m_unchanged = false;
        return es;
    }
    const bool entity = piIsEntity(owner);
    const wchar_t *marker = entity ? (version <= 20 ? L"AcDbZombieEntity" : L"AcDbProxyEntity")
                                   : (version <= 20 ? L"AcDbZombieObject" : L"AcDbProxyObject");
    es = filer->writeString(100, marker);
    if (es == Tavo::eOk)
        es = filer->writeInt32(90,
                               static_cast<int>(entity ? kProxyEntityClass : kProxyObjectClass));
    if (es == Tavo::eOk) {
        if (KtDbClassDictionaryEx *dict = piClassDictionary(filer->database())) {
            const unsigned short number = dict->getClassIdByProxyClass(m_pOriginalClass);
            es = filer->writeInt32(91, number);
        } else {
            es = filer->writeString(1, m_pOriginalClass && m_pOriginalClass->m_pClassName
                                               ? m_pOriginalClass->m_pClassName
                                               : L"");
        }
    }
    if (es == Tavo::eOk && version >= 22) {
        es = filer->writeInt32(95, static_cast<int>(m_drawingFormat));
        if (es == Tavo::eOk)
            es = filer->writeInt16(70, m_dataIsDxf ? 1 : 0);
    }
    if (es == Tavo::eOk && entity) {
        std::vector<unsigned char> graphics;
        if (const auto *undead = KtDbUndeadEntity::cast(owner))
            graphics = undead->graphicsData();
        if (graphics.empty()) // an empty metafile: total length 8, no records
            graphics = {8, 0, 0, 0, 0, 0, 0, 0};
        if (version <= 27)
            es = filer->writeInt32(92, static_cast<int>(graphics.size()));
        else
            es = filer->writeInt64(160, static_cast<long long>(graphics.size()));
        KtDbProxyBits bits;
        bits.bytes = graphics;
        bits.bitCount = graphics.size() * 8;
        if (es == Tavo::eOk)
            es = piWriteChunks(filer, 310, bits);
    }
    if (es != Tavo::eOk)
        return es;
    if (m_dataIsDxf) {
        es = writeDxfItems(filer);
    } else {
        KtDbProxyBits data = m_data;
        const int dataVersion = static_cast<int>(m_drawingFormat & 0xFFFF) & ~1;
        if (version < 27 && dataVersion >= 26)
            appendStrData(data, m_stringData);
        else if (version >= 27 && !m_stringData.empty()) {
            if (version == 27)
                es = filer->writeInt32(96, static_cast<int>(m_stringData.bitCount));
            else
                es = filer->writeInt64(162, static_cast<long long>(m_stringData.bitCount));
            if (es == Tavo::eOk)
                es = piWriteChunks(filer, 311, m_stringData);
        }
        if (es == Tavo::eOk) {
            if (version <= 27)
                es = filer->writeInt32(93, static_cast<int>(data.bitCount));
            else
                es = filer->writeInt64(161, static_cast<long long>(data.bitCount));
        }
        if (es == Tavo::eOk)
            es = piWriteChunks(filer, 310, data);
        for (const Reference &ref : m_references) {
            if (es != Tavo::eOk)
                break;
            es = filer->writeObjectId(static_cast<short>(330 + 10 * ref.type), ref.id);
        }
        if (es == Tavo::eOk && !m_references.empty())
            es = filer->writeInt32(94, 0);
    }
    m_unchanged = false;
    return es;
}

Tavo::ErrorStatus KtDbProxyInfo::dxfIn(KtDbDxfFiler *filer, KtDbObject *owner)
{
    m_data.clear();
    m_stringData.clear();
    m_references.clear();
    m_dxfGraphics.clear();
    KtDbClassDictionaryEx *dict = piClassDictionary(filer->database());
    if (!dict && owner)
        dict = piClassDictionary(owner->database());

    enum Target { kNone, kGraphics, kData, kStrings };

    Target target = kNone;
    // The counts announced by 93/161 and 96/162; -1 while none was read.
    long long dataBits = -1;
    long long stringBits = -1;
    long long graphicsBytes = -1;
    Tavo::ErrorStatus status = Tavo::eOk;
    bool pushedBack = false;
    // Files before version 22 name no drawing format (95): their records hold data of the
    // file's own version.
    bool formatRead = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const short code = rb.restype;
        // The next object, the extended data or the next class's data end the proxy record
        // (a filer that halts at class boundaries stops there by itself).
        if (code == 0 || code == 1001
            || (code == 100 && !(rb.resval.rstring && piIsProxyMarker(rb.resval.rstring)))) {
            (void)filer->pushBackItem();
            pushedBack = true;
            break;
        }
        switch (code) {
        case 1:
        case 91: {
            KtDbProxyClass *record = nullptr;
            if (code == 1) {
                record = dict && rb.resval.rstring
                                 ? dict->getProxyClassAtClassName(rb.resval.rstring)
                                 : nullptr;
                if (record)
                    m_originalClassNumber = dict->getClassIdByProxyClass(record);
            } else {
                m_originalClassNumber = static_cast<std::uint32_t>(rb.resval.rlong);
                record = dict ? dict->getProxyClassAtClassId(
                                 static_cast<unsigned short>(rb.resval.rlong))
                              : nullptr;
            }
            if (!record)
                return Tavo::eNoClassId;
            m_pOriginalClass = record;
            break;
        }
        case 70:
            m_dataIsDxf = rb.resval.rint != 0;
            break;
        case 95:
            m_drawingFormat = static_cast<std::uint32_t>(rb.resval.rlong);
            formatRead = true;
            break;
        case 92:
        case 160:
            target = kGraphics;
            graphicsBytes = code == 92 ? rb.resval.rlong : rb.resval.rint64;
            break;
        case 93:
        case 161:
            target = kData;
            dataBits = code == 93 ? rb.resval.rlong : rb.resval.rint64;
            break;
        case 96:
        case 162:
            target = kStrings;
            stringBits = code == 96 ? rb.resval.rlong : rb.resval.rint64;
            break;
        case 310:
        case 311: {
            const auto *bytes = reinterpret_cast<const unsigned char *>(rb.resval.rbinary.buf);
            const int length = rb.resval.rbinary.clen;
            if (!bytes || length <= 0)
                break;
            if (target == kGraphics)
                m_dxfGraphics.insert(m_dxfGraphics.end(), bytes, bytes + length);
            else if (target == kData)
                m_data.bytes.insert(m_data.bytes.end(), bytes, bytes + length);
            else if (target == kStrings)
                m_stringData.bytes.insert(m_stringData.bytes.end(), bytes, bytes + length);
            break;
        }
        case 330:
        case 340:
        case 350:
        case 360: {
            Reference ref;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(ref.id, rb.resval.rlname);
            ref.type = (code - 330) / 10;
            m_references.push_back(ref);
            break;
        }
        default:
            break;
        }
    }

    // A count may not claim more bits than the chunks that followed it delivered.
    auto take = [&status](KtDbProxyBits &bits, long long count) {
        if (count < 0)
            count = static_cast<long long>(bits.bytes.size()) * 8;
        if (static_cast<unsigned long long>(count) > bits.bytes.size() * 8ull) {
            bits.clear();
            status = Tavo::eInvalidDxfCode;
            return;
        }
        bits.bitCount = static_cast<std::uint64_t>(count);
        bits.bytes.resize((bits.bitCount + 7) / 8);
    };
    take(m_data, dataBits);
    take(m_stringData, stringBits);
    if (!formatRead) {
        int version = 0, release = 0;
        piFilerVersion(filer, version, release);
        setDrawingFormat(static_cast<KtDb::KtDbDwgVersion>(version),
                         static_cast<KtDb::MaintenanceReleaseVersion>(release));
    }
    // The version decides, not the maintenance release: data of 2000 with a release of 15 have
    // no string part to split off.
    if (status == Tavo::eOk && !m_dataIsDxf && !m_roundTripAttached
        && piHasStringPart(m_drawingFormat) && m_stringData.empty()) {
        int version = 0, release = 0;
        piFilerVersion(filer, version, release);
        if (version >= 22 && version <= 25)
            (void)extractStrData(m_data, m_stringData);
    }
    if (graphicsBytes >= 0 && static_cast<unsigned long long>(graphicsBytes) < m_dxfGraphics.size())
        m_dxfGraphics.resize(static_cast<size_t>(graphicsBytes));
    if (auto *undead = KtDbUndeadEntity::cast(owner))
        undead->setGraphicsData(m_dxfGraphics);
    if (m_dataIsDxf && status == Tavo::eOk) {
        // The item that ended the record is looked at again: a class's own data follows.
        if (!pushedBack) {
            filer->resetFilerStatus();
            (void)filer->pushBackItem();
        }
        if (filer->readResBuf(&rb) == Tavo::eOk) {
            const bool subclass = rb.restype == 100;
            (void)filer->pushBackItem();
            if (subclass)
                status = dxfInUnknownObjectFields(filer);
        }
    }
    return status;
}

Tavo::ErrorStatus KtDbProxyInfo::dxfInUnknownObjectFields(KtDbDxfFiler *filer)
{
    m_dataIsDxf = true;
    int version = 0, release = 0;
    piFilerVersion(filer, version, release);
    m_drawingFormat = piFormat(version, release);
    m_data.clear();
    m_stringData.clear();
    m_references.clear();
    KtProxy2OrigDxfFiler groups;
    groups.openW(filer->database(), this);
    filer->haltAtClassBoundries(false);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0 || rb.restype == 1001) {
            (void)filer->pushBackItem();
            break;
        }
        // The text and bytes of rb stay the input filer's.
        (void)groups.copyItem(rb);
    }
    filer->haltAtClassBoundries(true);
    groups.close();
    return Tavo::eOk;
}

bool KtDbProxyInfo::findRoundTripData()
{
    if (!m_pOwner)
        return false;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(m_pOwner);
    if (!imp)
        return false;
    resbuf *chain = imp->xData(L"ACAD");
    if (!chain)
        return false;
    resbuf *before = nullptr;
    resbuf *tag = chain;
    for (; tag; before = tag, tag = tag->rbnext) {
        if (tag->restype == 1000 && tag->resval.rstring
            && std::wcscmp(tag->resval.rstring, kRoundTripTag) == 0)
            break;
    }
    resbuf *number = tag ? tag->rbnext : nullptr;
    resbuf *format = number ? number->rbnext : nullptr;
    resbuf *isDxf = format ? format->rbnext : nullptr;
    KtDbClassDictionaryEx *dict = piClassDictionary(m_pOwner->database());
    KtDbProxyClass *record = number && number->restype == 1071 && dict
                                     ? dict->getProxyClassAtClassId(
                                             static_cast<unsigned short>(number->resval.rlong))
                                     : nullptr;
    // A run cut short after any of its items is damaged: the placeholder stays as it is.
    if (!record || !format || format->restype != 1071 || !isDxf || isDxf->restype != 1070) {
        (void)ktutRelRb(chain);
        return false;
    }
    m_originalClassNumber = static_cast<std::uint32_t>(number->resval.rlong);
    m_pOriginalClass = record;
    m_drawingFormat = static_cast<std::uint32_t>(format->resval.rlong);
    m_dataIsDxf = isDxf->resval.rint != 0;
    m_roundTripAttached = false;
    // Cut the four items out and store what is left.
    resbuf *after = isDxf->rbnext;
    isDxf->rbnext = nullptr;
    if (before)
        before->rbnext = after;
    else
        chain = after;
    (void)ktutRelRb(tag);
    (void)imp->setXData(chain, false);
    (void)ktutRelRb(chain);
    return true;
}

bool KtDbProxyInfo::processXData()
{
    return findRoundTripData();
}

Tavo::ErrorStatus KtDbProxyInfo::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    // Data attached once stays attached for the rest of the save: a second walk adds none.
    if (version > 21 || m_drawingFormat <= static_cast<std::uint32_t>(version) || !m_pOwner
        || m_roundTripAttached)
        return Tavo::eOk;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(m_pOwner);
    if (imp) {
        resbuf *chain = imp->xData(L"ACAD");
        if (!chain) {
            chain = ktutNewRb(1001);
            ktutBuildRbString(chain, L"ACAD");
        }
        resbuf *tag = ktutNewRb(1000);
        ktutBuildRbString(tag, kRoundTripTag);
        resbuf *number = ktutNewRb(1071);
        number->resval.rlong = static_cast<std::int32_t>(m_originalClassNumber);
        resbuf *format = ktutNewRb(1071);
        format->resval.rlong = static_cast<std::int32_t>(m_drawingFormat);
        resbuf *isDxf = ktutNewRb(1070);
        isDxf->resval.rint = m_dataIsDxf ? 1 : 0;
        tag->rbnext = number;
        number->rbnext = format;
        format->rbnext = isDxf;
        piLastOf(chain)->rbnext = tag;
        if (imp->setXData(chain, false) == Tavo::eOk)
            m_roundTripAttached = true;
        (void)ktutRelRb(chain);
        // The save's restore step takes the data back.
        KtDbImpDatabase *impDb = KtDbImpDatabase::of(m_pOwner->database());
        if (m_roundTripAttached && impDb)
            impDb->addToRecompose(m_pOwner->objectId());
    }
    const KtRxClass *wrapper =
            piIsEntity(m_pOwner) ? KtDbProxyEntityWrapper::desc() : KtDbProxyObjectWrapper::desc();
    if (KtDbClassDictionaryEx *dict = piClassDictionary(m_pOwner->database())) {
        KtDbProxyClass *record = dict->getProxyClassByRxClass(wrapper);
        if (!record)
            record = dict->addClass(const_cast<KtRxClass *>(wrapper));
        if (record)
            m_pOriginalClass = record;
    }
    for (const Reference &ref : m_references) {
        if (ref.type != KtDb::kSoftOwnershipRef && ref.type != KtDb::kHardOwnershipRef)
            continue;
        KtDbObject *owned = nullptr;
        if (ref.id.isNull() || ktdbOpenKtDbObject(owned, ref.id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)owned->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
        (void)owned->close();
    }
    return Tavo::eOk;
}

void KtDbProxyInfo::takeBackRoundTripData(KtDbObject *owner)
{
    if (!m_roundTripAttached)
        return;
    m_pOwner = owner;
    (void)findRoundTripData();
}

Tavo::ErrorStatus KtDbProxyInfo::composeForLoad(KtDbObject *owner, int fileType,
                                                KtDb::KtDbDwgVersion version)
{
    bool found = false;
    // A DXF file of R14 or before keeps the round-trip items of newer data in the xdata,
    // which are read after the proxy record: they are taken now. The record then stays a
    // placeholder (the DXF read has tried its conversion already).
    const bool olderDxf = !m_roundTripAttached && fileType == 1 && version <= 21;
    if (m_roundTripAttached || olderDxf) {
        m_pOwner = owner;
        found = findRoundTripData();
    }
    if (version <= 21 && piHasStringPart(m_drawingFormat) && m_stringData.empty() && !m_dataIsDxf
        && !extractStrData(m_data, m_stringData)) {
        // A damaged trailer leaves the texts in the data; the read's audit hears of it.
        KtDbFilerController *controller = piInputController(owner ? owner->database() : nullptr);
        if (KtDbAuditInfo *audit = controller ? controller->getAuditInfo() : nullptr) {
            audit->errorsFound(1);
            audit->errorsFixed(1);
        }
    }
    if (!found || olderDxf)
        return Tavo::eOk;
    // The conversion needs the controller of the database's input filer, which the database
    // keeps only while it reads from a file.
    KtDbFilerController *controller = piInputController(owner ? owner->database() : nullptr);
    if (!controller)
        return Tavo::eNullPtr;
    const KtDbObjectId id = owner->objectId();
    if (turnToOriginalObject(owner, controller) != Tavo::eOk)
        return Tavo::eOk;
    // The object now at the id composes itself. A conversion leaves the new object open for
    // write for its caller to close; anything else is opened here and closed again.
    KtDbStub *stub = id;
    KtDbObject *current = stub ? stub->object() : nullptr;
    if (!current)
        return Tavo::eOk;
    bool openedHere = false;
    if (!current->isWriteEnabled()) {
        if (ktdbOpenKtDbObject(current, id, KtDb::kForWrite) != Tavo::eOk)
            return Tavo::eOk;
        openedHere = true;
    }
    if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(current))
        (void)imp->composeForLoad(owner, fileType, version);
    if (openedHere)
        (void)current->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbProxyInfo::dwgInPlaceholder(KtDbDwgFiler *filer, KtDbObject *placeholder)
{
    setOwner(placeholder);
    setOriProxyClassByDwgFiler(filer);
    const bool came = cameAsProxy();
    const Tavo::ErrorStatus es = dwgIn(filer, placeholder);
    if (es != Tavo::eOk)
        return es;
    if (came)
        (void)turnToOriginalObject(placeholder, filer->controller());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbProxyInfo::turnToOriginalObject(KtDbObject *owner,
                                                      KtDbFilerController *controller)
{
    if ((m_drawingFormat & 0xFFFF) >= 32 || !owner)
        return Tavo::eOk;
    KtDbDatabase *db = owner->database();
    if (!db && controller)
        db = controller->database();
    KtDbClassDictionaryEx *dict = piClassDictionary(db);
    KtRxClass *cls = dict && m_pOriginalClass && m_pOriginalClass->m_pClassName
                             ? dict->getRxClassAtClassName(m_pOriginalClass->m_pClassName)
                             : nullptr;
    // A class whose filing is not built yet would keep only the common fields of the record.
    if (!cls || cls == KtDbProxyEntityWrapper::desc() || cls == KtDbProxyObjectWrapper::desc()
        || pvDbClassFilingPending(cls))
        return Tavo::eOk;
    if (m_dataIsDxf)
        return turnDxfToOriginalObject(owner, cls, db, controller);
    return pvDbConvertPlaceholder(owner, cls, drawingFormat(),
                                  static_cast<int>(m_drawingFormat >> 16), controller);
}

namespace {

// The stored extended data at the filer joins what the object has by then: it is read on its
// own, in the current item form, and both sets are stored again, the stored ones last, so that
// they win for an application both have and follow the applications only the object had.
Tavo::ErrorStatus piReadStoredXData(KtDbImpObject *to, KtDbDxfFiler *groups)
{
    resbuf *kept = to->getXDataPtr() ? to->xData(nullptr) : nullptr;
    Tavo::ErrorStatus es = to->dxfInXData(groups, true);
    if (es != Tavo::eOk || !kept) {
        (void)ktutRelRb(kept);
        return es;
    }
    resbuf *stored = to->xData(nullptr);
    if (KtDbXData *xdata = to->getXDataPtr())
        xdata->clear();
    es = to->setXData(kept, false);
    // An application of both sets goes behind the kept ones, with the stored data.
    for (const resbuf *rb = stored; rb && es == Tavo::eOk; rb = rb->rbnext) {
        if (rb->restype != 1001 || !rb->resval.rstring)
            continue;
        resbuf *none = ktutBuildList(1001, rb->resval.rstring, RB_NONE);
        es = to->setXData(none, false);
        (void)ktutRelRb(none);
    }
    if (es == Tavo::eOk && stored)
        es = to->setXData(stored, false);
    (void)ktutRelRb(kept);
    (void)ktutRelRb(stored);
    return es;
}

// The conversion of DXF data up to its end, created taking owner's place: the common fields as
// the placeholder holds them, through memory (the kept groups hold only what follows them), then
// the kept groups. handedOver tells whether created holds owner's identity when it returns.
Tavo::ErrorStatus piReadDxfInto(KtDbProxyInfo *info, KtDbObject *owner, KtDbObject *created,
                                KtDbDatabase *db, bool &handedOver)
{
    KtDbImpObject *from = KtDbSystemInternals::getImpObject(owner);
    KtDbImpObject *to = KtDbSystemInternals::getImpObject(created);
    if (!from || !to)
        return Tavo::eNullObjectPointer;
    // Only the fields every object (or entity) has: a class's implementation may file more.
    auto *fromEntity = KtDbEntity::cast(owner) ? static_cast<KtDbEntityImp *>(from) : nullptr;
    auto *toEntity = KtDbEntity::cast(created) ? static_cast<KtDbEntityImp *>(to) : nullptr;
    KtDbDwgCopyFiler common;
    common.setDatabase(db);
    Tavo::ErrorStatus es = fromEntity ? fromEntity->KtDbEntityImp::dwgOutFields(&common)
                                      : from->KtDbImpObject::dwgOutFields(&common);
    if (es == Tavo::eOk)
        es = common.filerStatus();
    if (es != Tavo::eOk)
        return es;
    // The hand-over gives an entity the drawing's current properties: the copy is read after it.
    es = owner->handOverTo(created, true, true);
    handedOver = es == Tavo::eObjectToBeDeleted;
    if (!handedOver)
        return es;
    (void)common.seek(0, 0);
    es = toEntity && fromEntity ? toEntity->KtDbEntityImp::dwgInFields(&common)
                                : to->KtDbImpObject::dwgInFields(&common);
    if (es == Tavo::eOk)
        es = common.filerStatus();
    if (es != Tavo::eOk)
        return es;
    // A property the placeholder never had still takes the drawing's, its scale kept.
    if (toEntity)
        toEntity->setDatabaseDefaults(db, false);
    // The owner keeps this record until it is deleted: the groups are read from here.
    KtProxy2OrigDxfFiler groups;
    groups.openR(db, info);
    es = created->dxfInFields(&groups);
    if (es == Tavo::eOk && groups.atExtendedData())
        es = piReadStoredXData(to, &groups);
    if (es == Tavo::eOk && groups.filerStatus() != Tavo::eOk)
        es = groups.filerStatus();
    groups.close();
    return es;
}

} // namespace

Tavo::ErrorStatus KtDbProxyInfo::turnDxfToOriginalObject(KtDbObject *owner, KtRxClass *cls,
                                                         KtDbDatabase *db,
                                                         KtDbFilerController *controller)
{
    KtDbObject *created = pvDbCreateReplacement(cls, owner);
    if (!created)
        return Tavo::eOk;
    const KtDbObjectId id = owner->objectId();
    bool handedOver = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    // Groups the class cannot read may make a filer throw: the record did not parse.
    try {
        es = piReadDxfInto(this, owner, created, db, handedOver);
    } catch (const PvException &error) {
        es = pvDbCaughtStatus(error, Tavo::eDwgObjectImproperlyRead);
    }
    if (es == Tavo::eOk) {
        pvDbFinishConvertedEntity(owner, created);
        return Tavo::eOk;
    }
    if (es == Tavo::eMakeMeProxy) {
        // The class cannot read its groups here (a modeler entity without the modeler): the
        // placeholder takes its identity back and keeps them.
        if (owner->objectId().isNull() && !created->objectId().isNull())
            (void)created->handOverTo(owner, true, true);
        delete created;
        return Tavo::eOk;
    }
    // The groups did not parse: the placeholder takes its identity back and is dropped.
    return pvDbDropUnconverted(owner, created, id, cls, controller);
}
