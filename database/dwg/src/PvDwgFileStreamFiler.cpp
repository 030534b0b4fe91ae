// The stream filers of DWG files: handle references, and the split object filer.
#include "PvDwgFileStreamFiler.h"

#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbHandleTable.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbStubContainer.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgStream.h"

#include <algorithm>

KTRX_DEFINE_CLASS(PvDwgFileStreamFiler, PvDwgStreamFiler, L"PvDwgFileStreamFiler",
                  L"PvDwgStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgFSplitStreamFiler, PvDwgFileStreamFiler, L"PvDwgFSplitStreamFiler",
                  L"PvDwgFileStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// Reference codes of an H (the high nibble of its first byte).
enum hrHandleCode : unsigned char {
    kHrCodeSoftOwnership = 2,
    kHrCodeHardOwnership = 3,
    kHrCodeSoftPointer = 4,
    kHrCodeHardPointer = 5,
    kHrCodeNext = 6,
    kHrCodePrevious = 8,
    kHrCodePlusOffset = 10,
    kHrCodeMinusOffset = 12
};

int hrSignificantBytes(unsigned long long value)
{
    int n = 0;
    while (n < 8 && (value >> (8 * n)) != 0)
        ++n;
    return n;
}

unsigned char hrCodeOfType(KtDb::ReferenceType type)
{
    switch (type) {
    case KtDb::kSoftPointerRef:
        return kHrCodeSoftPointer;
    case KtDb::kHardPointerRef:
        return kHrCodeHardPointer;
    case KtDb::kSoftOwnershipRef:
        return kHrCodeSoftOwnership;
    case KtDb::kHardOwnershipRef:
        return kHrCodeHardOwnership;
    }
    return 0;
}

} // namespace

unsigned long long convertHandleToUInt64(KtDbHandle handle)
{
    return handle.value();
}

unsigned long long convertObjectIdToUInt64(KtDbObjectId id)
{
    return id.handle().value();
}

// ---- PvDwgFileStreamFiler ----

PvDwgFileStreamFiler::PvDwgFileStreamFiler() = default;

PvDwgFileStreamFiler::~PvDwgFileStreamFiler() = default;

int PvDwgFileStreamFiler::filerType() const
{
    return KtDb::kFileFiler;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release) const
{
    // The controller of the load or save knows the file's generation; without one, what the
    // user set (setDwgVer).
    if (!m_pController)
        return PvDbAuxDwgFiler::dwgVersion(version, release);
    version = static_cast<KtDb::KtDbDwgVersion>(m_pController->dwgVersion());
    release = static_cast<KtDb::MaintenanceReleaseVersion>(m_pController->maintenanceRelease());
    return Tavo::eOk;
}

void PvDwgFileStreamFiler::openR(PvStreamBuf *buf, KtDbFilerController *controller)
{
    (void)setController(controller);
    PvDwgStreamFiler::openR(buf);
}

void PvDwgFileStreamFiler::openW(PvStreamBuf *buf, KtDbFilerController *controller)
{
    (void)setController(controller);
    PvDwgStreamFiler::openW(buf);
}

namespace {
// Handles of a drawing lie close together; a table beyond this many notes is not made.
constexpr std::uint64_t kFileFilerChainNotesLimit = std::uint64_t(1) << 26;
} // namespace

bool PvDwgFileStreamFiler::noteChainLinks(const KtDbObjectId &entity, const KtDbObjectId &previous,
                                          const KtDbObjectId &next)
{
    const std::uint64_t handle = entity.handle().value();
    if (entity.isNull() || handle >= kFileFilerChainNotesLimit)
        return false;
    if (handle >= m_chainNotes.size())
        m_chainNotes.resize(static_cast<std::size_t>(std::max<std::uint64_t>(
                handle + 1, 2 * static_cast<std::uint64_t>(m_chainNotes.size()))));
    ChainNote &note = m_chainNotes[static_cast<std::size_t>(handle)];
    if (!note.noted)
        ++m_chainNotesLeft;
    note = ChainNote{previous, next, true};
    return true;
}

bool PvDwgFileStreamFiler::takeChainLinks(const KtDbObjectId &entity, KtDbObjectId &previous,
                                          KtDbObjectId &next)
{
    if (m_chainNotesLeft == 0 || entity.isNull())
        return false;
    const std::uint64_t handle = entity.handle().value();
    if (handle >= m_chainNotes.size() || !m_chainNotes[static_cast<std::size_t>(handle)].noted)
        return false;
    ChainNote &note = m_chainNotes[static_cast<std::size_t>(handle)];
    previous = note.previous;
    next = note.next;
    note.noted = false;
    --m_chainNotesLeft;
    return true;
}

void PvDwgFileStreamFiler::clearChainNotes()
{
    m_chainNotes.clear();
    m_chainNotes.shrink_to_fit();
    m_chainNotesLeft = 0;
}

void PvDwgFileStreamFiler::readInitData() {}

unsigned short PvDwgFileStreamFiler::readDwgType()
{
    // Once a record: the BS straight from the stream, as this filer's readUInt16 reads it.
    std::uint16_t type = 0;
    if (m_pStream)
        m_pStream->readUInt16(type);
    return type;
}

void PvDwgFileStreamFiler::writeDwgType(unsigned short type)
{
    // Once a record: the BS at the end of the data in one store where the stream has room, as
    // this filer's writeUInt16 writes it.
    std::uint64_t bits = 0;
    const unsigned count = PvDwgFileStreamFiler::dwgTypeCode(type, bits);
    if (m_pStream == nullptr || !m_pStream->appendBits(bits, count))
        (void)writeUInt16(type);
}

unsigned PvDwgFileStreamFiler::dwgTypeCode(unsigned short type, std::uint64_t &bits) const
{
    return PvBitStream::shortCode(type, bits);
}

KtDbObjectId PvDwgFileStreamFiler::handleToId(const KtDbHandle &handle) const
{
    KtDbObjectId id;
    KtDbDatabase *db = m_pController ? m_pController->database() : database();
    if (handle.isNull() || !db)
        return id;
    if (db->getKtDbObjectId(id, false, handle, 0) != Tavo::eOk)
        return KtDbObjectId();
    return id;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::addReferences(KtDbIdRefQueue &queue)
{
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(id, type) == Tavo::eOk)
        reportReference(id, type);
    return Tavo::eOk;
}

void PvDwgFileStreamFiler::reportReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (m_pController && (type & 2) && !id.isErased())
        queueReference(id, type);
}

void PvDwgFileStreamFiler::queueReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    m_pController->addReference(id, type);
}

void PvDwgFileStreamFiler::writeBitHRef(KtDb::ReferenceType type, unsigned long long handle)
{
    writeHandleParts(hrCodeOfType(type), handle);
}

void PvDwgFileStreamFiler::writeBitRelativeHRef(unsigned long long object,
                                                unsigned long long target)
{
    if (target == 0) {
        writeHandleParts(kHrCodeSoftPointer, 0);
        return;
    }
    const bool after = target > object;
    const unsigned long long offset = after ? target - object : object - target;
    if (offset == 1) {
        writeHandleParts(after ? kHrCodeNext : kHrCodePrevious, 0);
        return;
    }
    if (hrSignificantBytes(offset) <= hrSignificantBytes(target))
        writeHandleParts(after ? kHrCodePlusOffset : kHrCodeMinusOffset, offset);
    else
        writeHandleParts(kHrCodeSoftPointer, target);
}

void PvDwgFileStreamFiler::writeObjectId(KtDbObjectId id, KtDb::ReferenceType type)
{
    writeBitHRef(type, id.handle().value());
}

KtDb::ReferenceType PvDwgFileStreamFiler::readBitHRef(KtDbHandle &handle)
{
    unsigned char first = 0;
    unsigned long long value = 0;
    readHandleParts(first, value);
    handle = KtDbHandle(value);
    return static_cast<KtDb::ReferenceType>((first >> 4) & 3);
}

Tavo::ErrorStatus PvDwgFileStreamFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    writeObjectId(id, KtDb::kHardOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    writeObjectId(id, KtDb::kSoftOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    writeObjectId(id, KtDb::kHardPointerRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::writeSoftPointerId(const KtDbSoftPointerId &id)
{
    writeObjectId(id, KtDb::kSoftPointerRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type)
{
    unsigned char first = 0;
    unsigned long long value = 0;
    readHandleParts(first, value);
    if (type)
        *type = static_cast<KtDb::ReferenceType>((first >> 4) & 3);
    id = handleToId(KtDbHandle(value));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::readHardOwnershipId(KtDbHardOwnershipId &id)
{
    KtDb::ReferenceType type = KtDb::kHardOwnershipRef;
    (void)readObjectId(id, &type);
    reportReference(id, type);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::readSoftOwnershipId(KtDbSoftOwnershipId &id)
{
    KtDb::ReferenceType type = KtDb::kSoftOwnershipRef;
    (void)readObjectId(id, &type);
    reportReference(id, type);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileStreamFiler::readHardPointerId(KtDbHardPointerId &id)
{
    return readObjectId(id, nullptr);
}

Tavo::ErrorStatus PvDwgFileStreamFiler::readSoftPointerId(KtDbSoftPointerId &id)
{
    return readObjectId(id, nullptr);
}

// ---- PvDwgFSplitStreamFiler ----

PvDwgFSplitStreamFiler::PvDwgFSplitStreamFiler() = default;

PvDwgFSplitStreamFiler::~PvDwgFSplitStreamFiler() = default;

void PvDwgFSplitStreamFiler::openR(PvStreamBuf *buf, KtDbFilerController *controller)
{
    PvDwgFileStreamFiler::openR(buf, controller);
    if (m_pCurrentHandleFiler == &m_handleFiler)
        m_handleFiler.openR(buf, controller);
}

void PvDwgFSplitStreamFiler::openW(PvStreamBuf *buf, KtDbFilerController *controller)
{
    PvDwgFileStreamFiler::openW(buf, controller);
    m_pCurrentHandleFiler = this;
    wantRecordRoom();
}

void PvDwgFSplitStreamFiler::openW(PvStreamBuf *data, PvStreamBuf *handles,
                                   KtDbFilerController *controller)
{
    PvDwgFileStreamFiler::openW(data, controller);
    m_handleFiler.openW(handles, controller);
    m_pCurrentHandleFiler = &m_handleFiler;
    wantRecordRoom();
}

// A record's values go into the buffers' own room from its start to its end (finishW or close,
// whose cut lets go of it).
void PvDwgFSplitStreamFiler::wantRecordRoom()
{
    if (m_pStream)
        m_pStream->wantRoom();
    if (m_pCurrentHandleFiler == &m_handleFiler)
        if (PvDwgStream *handles = m_handleFiler.stream())
            handles->wantRoom();
}

void PvDwgFSplitStreamFiler::reserveDataSizePos()
{
    m_dataSizePos = static_cast<std::uint32_t>(tellBit());
    // Once a record: the 32 zero bits at the end of the data in one store where the stream has
    // room, as writeRawUInt32 writes them.
    if (m_pStream == nullptr || !m_pStream->appendBits(0, 32))
        writeRawUInt32(0);
}

void PvDwgFSplitStreamFiler::writeDwgTypeAndDataSizePos(unsigned short type)
{
    // The type's bits and the data size's 32 zero bits at the end of the data, as the two
    // calls leave them.
    std::uint64_t bits = 0;
    const unsigned count = dwgTypeCode(type, bits);
    if (m_pStream != nullptr && count <= 32) {
        const long long at = tellBit();
        if (m_pStream->appendBits(bits << 32, count + 32)) {
            m_dataSizePos = static_cast<std::uint32_t>(at + count);
            return;
        }
    }
    writeDwgType(type);
    reserveDataSizePos();
}

void PvDwgFSplitStreamFiler::separateIds(bool separate)
{
    m_pCurrentHandleFiler = separate ? &m_handleFiler : this;
}

void PvDwgFSplitStreamFiler::endSplitRecord()
{
    if (m_writing && m_pStream) {
        const long long end = tellBit();
        // The data size goes into its place in the data without moving the position; where it
        // cannot, through a seek there and back.
        if (!m_pStream->patchBits(m_dataSizePos, __builtin_bswap32(static_cast<std::uint32_t>(end)),
                                  32)) {
            (void)seekBit(m_dataSizePos, 0);
            writeRawUInt32(static_cast<unsigned int>(end));
            (void)seekBit(end, 0);
        }
        m_dataEnd = static_cast<std::uint32_t>(end);
        const long long handleBits = m_handleFiler.tellBit();
        if (handleBits > 0)
            writeBytes(m_handleFiler.stream(),
                       static_cast<unsigned long long>((handleBits + 7) / 8));
    }
}

void PvDwgFSplitStreamFiler::close()
{
    if (m_pCurrentHandleFiler == &m_handleFiler) {
        endSplitRecord();
        m_handleFiler.close();
    }
    PvDwgStreamFiler::close();
}

void PvDwgFSplitStreamFiler::finishW()
{
    if (m_pCurrentHandleFiler == &m_handleFiler) {
        endSplitRecord();
        m_handleFiler.cutW();
    }
    cutW();
}

bool PvDwgFSplitStreamFiler::restartW()
{
    if (m_pCurrentHandleFiler != &m_handleFiler || !m_handleFiler.isWriting() || !isWriting())
        return false;
    (void)restartStreamW();
    (void)m_handleFiler.restartStreamW();
    resetFilerStatus();
    wantRecordRoom();
    return true;
}

void PvDwgFSplitStreamFiler::readInitData()
{
    if (m_pCurrentHandleFiler != &m_handleFiler)
        return;
    // Once a record: the stream read directly where it can, as the filer reads it.
    std::uint32_t end = 0;
    if (m_pStream == nullptr || !m_pStream->readHeldRawUInt32(end))
        end = readRawUInt32();
    m_dataEnd = end;
    // The stream ends at the bytes it holds; a data end past them marks the record damaged.
    if (m_dataEnd > (m_pStream ? m_pStream->length() : 0))
        setFilerStatus(Tavo::eDwgObjectImproperlyRead);
    if (m_pStream)
        m_pStream->setHeldBitLength(m_dataEnd);
    if (PvDwgStream *handles = m_handleFiler.stream())
        handles->seekFromStart(m_dataEnd);
}

void PvDwgFSplitStreamFiler::prepareReuse()
{
    resetFilerStatus();
    m_handleFiler.resetFilerStatus();
    m_objectId = KtDbObjectId();
    m_pCurrentHandleFiler = &m_handleFiler;
    m_dataSizePos = 0;
    m_dataEnd = 0;
    setSizeInBits(0);
    (void)setStrConvertCodePageId(static_cast<code_page_id>(0));
}

KtDbHandle PvDwgFSplitStreamFiler::objHandle() const
{
    return m_objectId.handle();
}

// Read once or more a record: inline in each of the reads below.
[[gnu::always_inline]] inline void PvDwgFSplitStreamFiler::readReference(KtDbObjectId &id,
                                                                         unsigned char &first)
{
    unsigned long long value = 0;
    // This filer or its own handle filer, whose class reads references as this one does: the
    // read goes there without a virtual call, and in place where the held bytes serve it.
    std::uint64_t whole = 0;
    PvDwgStream *references = m_pCurrentHandleFiler->stream();
    if (references != nullptr && references->readHeldHandle(first, whole))
        value = whole;
    else
        m_pCurrentHandleFiler->PvDwgStreamFiler::readHandleParts(first, value);
    resolveReference(id, first, value);
}

[[gnu::always_inline]] inline void
PvDwgFSplitStreamFiler::resolveReference(KtDbObjectId &id, unsigned char first, std::uint64_t value)
{
    unsigned long long handle = 0;
    const unsigned code = first >> 4;
    if (code >= kHrCodeSoftOwnership && code <= kHrCodeHardPointer) {
        handle = value;
    } else {
        // Only the relative codes need the object's own handle.
        switch (code) {
        case kHrCodeNext:
            handle = objHandle().value() + 1;
            break;
        case kHrCodePrevious:
            handle = objHandle().value() - 1;
            break;
        case kHrCodePlusOffset:
            handle = objHandle().value() + value;
            break;
        case kHrCodeMinusOffset:
            handle = objHandle().value() - value;
            break;
        default:
            break;
        }
    }
    // The null handle is the null id, as handleToId answers it; a handle in use on the pages the
    // database's handle table answered last is its id, as handleToId finds it there; any other
    // is asked of handleToId.
    if (handle == 0) {
        id = KtDbObjectId();
        return;
    }
    if (KtDbStub *stub = recentReferenceStub(handle)) {
        id = KtDbObjectId(stub);
        return;
    }
    id = handleToId(KtDbHandle(handle));
}

[[gnu::always_inline]] inline KtDbStub *
PvDwgFSplitStreamFiler::recentReferenceStub(std::uint64_t handle) const
{
    if (m_pController == nullptr)
        return nullptr;
    const KtDbImpDatabase *db = KtDbImpDatabase::of(m_pController->database());
    const KtDbHandleTable *table = db != nullptr ? db->handleTable() : nullptr;
    return table != nullptr ? table->recentLiveStub(handle) : nullptr;
}

// The usual reference of a record in place, without a call: an absolute code read from held
// bytes, to the null handle or (ownerOnlyNull false) one in use on the pages the handle table
// answered last. False with the code and value read for resolveReference, or with nothing read
// (read false) where the held bytes cannot serve it.
[[gnu::always_inline]] inline bool
PvDwgFSplitStreamFiler::readUsualReference(KtDbObjectId &id, unsigned char &first,
                                           std::uint64_t &value, bool &read, bool nullOnly)
{
    PvDwgStream *references = m_pCurrentHandleFiler->stream();
    read = references != nullptr && references->readHeldHandle(first, value);
    if (!read)
        return false;
    const unsigned code = first >> 4;
    if (code < kHrCodeSoftOwnership || code > kHrCodeHardPointer)
        return false;
    if (value == 0) {
        id = KtDbObjectId();
        return true;
    }
    if (nullOnly)
        return false;
    KtDbStub *stub = recentReferenceStub(value);
    if (stub == nullptr)
        return false;
    id = KtDbObjectId(stub);
    return true;
}

// The rest of a hard pointer or hard ownership read that readUsualReference did not end.
[[gnu::noinline]] Tavo::ErrorStatus
PvDwgFSplitStreamFiler::readHardPointerRest(KtDbObjectId &id, unsigned char first,
                                            std::uint64_t value, bool read, bool owned)
{
    if (read)
        resolveReference(id, first, value);
    else
        readReference(id, first);
    if (owned)
        reportOwned(id);
    return Tavo::eOk;
}

// reportReference(id, kHardOwnershipRef) with the id's erased mark looked at in place.
[[gnu::always_inline]] inline void PvDwgFSplitStreamFiler::reportOwned(const KtDbObjectId &id)
{
    const KtDbStub *stub = id;
    if (m_pController != nullptr && stub != nullptr && !stub->isSet(KtDbStub::kErased))
        queueReference(id, KtDb::kHardOwnershipRef);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readObjectId(KtDbObjectId &id, KtDb::ReferenceType *type)
{
    unsigned char first = 0;
    readReference(id, first);
    if (type)
        *type = first <= 0x5F ? static_cast<KtDb::ReferenceType>((first >> 4) & 3)
                              : KtDb::kSoftPointerRef;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readHardOwnershipId(KtDbHardOwnershipId &id)
{
    // A null reference, the usual one, is reported to nobody.
    unsigned char first = 0;
    std::uint64_t value = 0;
    bool read = false;
    if (readUsualReference(id, first, value, read, true))
        return Tavo::eOk;
    return readHardPointerRest(id, first, value, read, true);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readSoftOwnershipId(KtDbSoftOwnershipId &id)
{
    unsigned char first = 0;
    readReference(id, first);
    reportOwned(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readHardPointerId(KtDbHardPointerId &id)
{
    unsigned char first = 0;
    std::uint64_t value = 0;
    bool read = false;
    if (readUsualReference(id, first, value, read, false))
        return Tavo::eOk;
    return readHardPointerRest(id, first, value, read, false);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readSoftPointerId(KtDbSoftPointerId &id)
{
    return readReferenceOrNull(&id, false, true);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readReferenceOrNull(KtDbObjectId *id, bool owned,
                                                              bool dropFree)
{
    KtDbObjectId scratch;
    KtDbObjectId &into = id != nullptr ? *id : scratch;
    unsigned char first = 0;
    readReference(into, first);
    if (owned)
        reportOwned(into);
    // A stub given back is no reference.
    if (const KtDbStub *stub = into; dropFree && stub != nullptr && stub->isFree())
        into = KtDbObjectId();
    return id != nullptr ? Tavo::eOk : Tavo::eNullPtr;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readHardOwnershipId(KtDbHardOwnershipId *id)
{
    return readReferenceOrNull(id, true, false);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readSoftOwnershipId(KtDbSoftOwnershipId *id)
{
    return readReferenceOrNull(id, true, false);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readHardOwnershipIds(std::uint32_t count,
                                                               KtDbStubContainer &list,
                                                               int capacity)
{
    // A reference takes a byte of the handle data at least (its code and length): a count the
    // rest of the data cannot hold comes from a damaged record, not a list to fill with nulls
    // until memory runs out.
    const long long at = m_pCurrentHandleFiler->tellBit();
    const std::uint64_t end = m_pCurrentHandleFiler->length();
    if (at < 0 || std::uint64_t(at) > end || count > (end - std::uint64_t(at)) / 8)
        return Tavo::eDwgObjectImproperlyRead;
    // Each id as readReferenceOrNull reads an owned one: the usual reference in place, any other
    // resolved as readReference resolves it.
    for (std::uint32_t i = 0; i < count; ++i) {
        KtDbObjectId id;
        unsigned char first = 0;
        std::uint64_t value = 0;
        bool read = false;
        if (!readUsualReference(id, first, value, read, false)) {
            if (read)
                resolveReference(id, first, value);
            else
                readReference(id, first);
        }
        reportOwned(id);
        const Tavo::ErrorStatus es = list.append(id, capacity);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readHardPointerId(KtDbHardPointerId *id)
{
    return readReferenceOrNull(id, false, false);
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::readSoftPointerId(KtDbSoftPointerId *id)
{
    return readReferenceOrNull(id, false, true);
}

namespace {
// The handle filer is this filer or its own member, and neither class writes references
// otherwise: the reference goes into the stream at once where it has room, else through the
// filer's bytes without a virtual call.
[[gnu::always_inline]] inline void hrWriteReference(PvDwgFileStreamFiler *to, unsigned char code,
                                                    unsigned long long handle)
{
    PvDwgStream *stream = to->stream();
    if (stream == nullptr || !stream->appendHandle(code, handle))
        to->PvDwgStreamFiler::writeHandleParts(code, handle);
}
} // namespace

Tavo::ErrorStatus PvDwgFSplitStreamFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    // An erased owned object is filed as a null reference and not reported.
    const bool erased = id.isErased();
    hrWriteReference(m_pCurrentHandleFiler, kHrCodeHardOwnership, erased ? 0 : id.handle().value());
    if (!erased)
        reportReference(id, KtDb::kHardOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    const bool erased = id.isErased();
    hrWriteReference(m_pCurrentHandleFiler, kHrCodeSoftOwnership, erased ? 0 : id.handle().value());
    if (!erased)
        reportReference(id, KtDb::kHardOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    hrWriteReference(m_pCurrentHandleFiler, kHrCodeHardPointer, id.handle().value());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFSplitStreamFiler::writeSoftPointerId(const KtDbSoftPointerId &id)
{
    hrWriteReference(m_pCurrentHandleFiler, kHrCodeSoftPointer, id.handle().value());
    return Tavo::eOk;
}

void PvDwgFSplitStreamFiler::writeRelativeSoftPointerId(const KtDbObjectId &object,
                                                        const KtDbObjectId &target)
{
    m_pCurrentHandleFiler->writeBitRelativeHRef(object.handle().value(), target.handle().value());
}

PvDwgFSplitStreamFiler::Pos PvDwgFSplitStreamFiler::tellPos()
{
    // Told once a record: the streams' positions as tellBit tells them.
    Pos pos;
    pos.dataBit = m_pStream ? m_pStream->tell() : 0;
    PvDwgStream *handles = m_pCurrentHandleFiler->stream();
    pos.handleBit = handles ? handles->tell() : 0;
    return pos;
}

void PvDwgFSplitStreamFiler::seekPos(const Pos &pos)
{
    (void)seekBit(static_cast<long long>(pos.dataBit), 0);
    if (m_pCurrentHandleFiler != this)
        (void)m_pCurrentHandleFiler->seekBit(static_cast<long long>(pos.handleBit), 0);
}

void *PvDwgFSplitStreamFiler::getObjectRefs(KtDbMemoryBlockBuffer &block)
{
    PvDwgFileStreamFiler *from = m_pCurrentHandleFiler;
    PvDwgStream *stream = from->stream();
    if (!stream)
        return nullptr;
    // Only whole bytes of references: the padding bits after the last one are dropped.
    const std::uint64_t position = stream->tell();
    const std::uint64_t end = stream->length();
    if (end > position)
        (void)stream->setBitLength(end - (end - position) % 8);
    while (!from->isEof()) {
        const std::uint64_t before = stream->tell();
        unsigned char first = 0;
        unsigned long long value = 0;
        if (from == this)
            PvDwgStreamFiler::readHandleParts(first, value);
        else
            from->readHandleParts(first, value);
        if (stream->tell() == before)
            break; // nothing more could be read
        const unsigned char code = first >> 4;
        const KtDbObjectId id = code == 0 ? KtDbObjectId() : handleToId(KtDbHandle(value));
        const auto type = static_cast<KtDb::ReferenceType>(code & 3);
        if (!id.isNull() && m_pController
            && (code == kHrCodeHardOwnership || code == kHrCodeHardPointer))
            queueReference(id, KtDb::kHardPointerRef);
        const unsigned char codeByte = static_cast<unsigned char>(code << 4);
        KtDbStub *stub = id;
        (void)block.write(&codeByte, 1);
        (void)block.write(&stub, sizeof(stub));
        if (!id.isNull() && (type & 2))
            reportReference(id, KtDb::kHardOwnershipRef);
    }
    return nullptr;
}
