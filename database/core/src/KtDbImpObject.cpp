// The object implementation: optional members, the open modes and the close protocol.

#include "KtDbImpObject.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbHandle.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbObjectReactorOps.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtDbXData.h"
#include "KtRxClass.h"
#include "PvHeap.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One pointer for the whole process, not owned here. It may be null, so the code below tests it
// before use and falls back to a default answer.
KtDbObjectDatabaseServices *g_pObjectDbServices = nullptr;
// The services set are the database's own, answered in place by the write check of a load.
bool g_servicesAreDatabaseOwn = false;

// Every optional member is one pointer-sized value.
constexpr std::uint16_t kImpMemberSize = 8;
// The offsets count whole slots, so a pointer or an object id wider than 8 bytes would run into
// its neighbour.
static_assert(sizeof(void *) <= kImpMemberSize && sizeof(KtDbObjectId) <= kImpMemberSize,
              "optional members must fit their slots");

// Counts the set bits among 1, 2, 4 and 8 and multiplies by the slot size. For bits 5, that is 4
// and 1, the result is 2 * 8 = 16.
constexpr std::uint16_t impMemberOffset(unsigned bits)
{
    std::uint16_t offset = 0;
    for (unsigned bit = 1; bit < 16; bit <<= 1)
        if (bits & bit)
            offset += kImpMemberSize;
    return offset;
}

} // namespace

// Indexed by the presence bits below the member looked for; the entry is where that member starts
// in the elastic block. It saves counting bits on each access.
const std::uint16_t KtDbImpObject::smEDataOffsetTable[16] = {
        impMemberOffset(0),  impMemberOffset(1),  impMemberOffset(2),  impMemberOffset(3),
        impMemberOffset(4),  impMemberOffset(5),  impMemberOffset(6),  impMemberOffset(7),
        impMemberOffset(8),  impMemberOffset(9),  impMemberOffset(10), impMemberOffset(11),
        impMemberOffset(12), impMemberOffset(13), impMemberOffset(14), impMemberOffset(15)};

KtDbObjectDatabaseServices::~KtDbObjectDatabaseServices() = default;

// The defaults of this base describe a database without undo, transactions or graphics. With no
// controller, isUndoRecordingDisabled() answers true.
KtDbUndoController *KtDbObjectDatabaseServices::undoController(KtDbDatabase *)
{
    return nullptr;
}

Tavo::ErrorStatus KtDbObjectDatabaseServices::rollbackObject(KtDbDatabase *, KtDbStub *,
                                                             KtDbMemoryBlockBuffer &, int, int *)
{
    // rollbackRecordedChanges() reads this answer as "nothing was replayed" and keeps its records,
    // rather than reporting a failure.
    return Tavo::eNotApplicable;
}

int KtDbObjectDatabaseServices::transactionDepth(KtDbDatabase *)
{
    return 0;
}

KtGsModel *KtDbObjectDatabaseServices::gsModel(KtDbDatabase *)
{
    return nullptr;
}

int KtDbObjectDatabaseServices::saveFileTypeFormat(KtDbDatabase *)
{
    return 0;
}

bool KtDbObjectDatabaseServices::isUndoRecordingDisabled(KtDbDatabase *db)
{
    const KtDbUndoController *controller = undoController(db);
    // A missing controller counts as recording switched off.
    return !controller || !controller->isUndoRecording();
}

bool KtDbObjectDatabaseServices::isQuiet(KtDbDatabase *)
{
    return false;
}

// Elastic data.

// The blocks are a few bytes each, one per object that has optional data: they come from the
// library heap's small pools.
KtDbElasticData::~KtDbElasticData()
{
    // This frees just the bytes. Objects that pointers in the block lead to are deleted by
    // ~KtDbImpObject().
    _pvFree(m_pBlock);
}

// The block comes back with its capacity and length unset, and null when memory runs out; the
// caller fills in both fields.
KtDbElasticData::Block *KtDbElasticData::allocBlock(std::uint16_t capacity)
{
    return static_cast<Block *>(_pvMalloc(offsetof(Block, bytes) + capacity));
}

void KtDbElasticData::release()
{
    _pvFree(m_pBlock);
    m_pBlock = nullptr;
}

std::uint16_t KtDbElasticData::capacity() const
{
    return m_pBlock ? m_pBlock->capacity : 0;
}

std::uint16_t KtDbElasticData::length() const
{
    return m_pBlock ? m_pBlock->length : 0;
}

// There is no bounds or null check: the caller must have seen the member's presence bit, which
// implies a block that holds the whole range.
void KtDbElasticData::read(std::uint16_t offset, void *out, std::uint16_t size) const
{
    std::memcpy(out, m_pBlock->bytes + offset, size);
}

void KtDbElasticData::overwrite(std::uint16_t offset, const void *value, std::uint16_t size)
{
    std::memcpy(m_pBlock->bytes + offset, value, size);
}

// Opens a gap of size bytes at offset and fills it. False means that no memory was found, and the
// old block is then untouched.
bool KtDbElasticData::insert(std::uint16_t offset, const void *value, std::uint16_t size)
{
    const std::uint16_t used = length();
    const std::uint16_t needed = static_cast<std::uint16_t>(used + size);
    // The block grows to exactly what is needed, with no slack. With 8 bytes in use, adding 8 more
    // allocates a block of capacity 16.
    if (!m_pBlock || m_pBlock->capacity < needed) {
        Block *grown = allocBlock(needed);
        if (!grown)
            return false;
        grown->capacity = needed;
        // The length stays at the old count until the new bytes are in place below.
        grown->length = used;
        if (m_pBlock)
            std::memcpy(grown->bytes, m_pBlock->bytes, used);
        _pvFree(m_pBlock);
        m_pBlock = grown;
    }
    // Source and target may overlap, hence memmove. Inserting 8 bytes at offset 8 of 24 moves
    // bytes 8 to 23 up to 16 to 31.
    std::memmove(m_pBlock->bytes + offset + size, m_pBlock->bytes + offset, used - offset);
    std::memcpy(m_pBlock->bytes + offset, value, size);
    m_pBlock->length = needed;
    return true;
}

// Closes the gap left by size bytes at offset. The block must exist and hold that range. Taking
// out the last member leaves a block of length 0, not a null pointer.
void KtDbElasticData::remove(std::uint16_t offset, std::uint16_t size)
{
    const std::uint16_t used = m_pBlock->length;
    std::memmove(m_pBlock->bytes + offset, m_pBlock->bytes + offset + size, used - offset - size);
    const std::uint16_t left = static_cast<std::uint16_t>(used - size);
    // The block shrinks to what is in use; when realloc cannot, the larger block serves.
    if (auto *shrunk = static_cast<Block *>(_pvRealloc(m_pBlock, offsetof(Block, bytes) + left)))
        m_pBlock = shrunk;
    // The capacity is lowered even when the larger block had to stay, so the next insert allocates
    // afresh.
    m_pBlock->capacity = left;
    m_pBlock->length = left;
}

// Construction.

// ---- Allocation -------------------------------------------------------------------------------

namespace {

// Implementations larger than the base heap's largest small unit would each cost a block of the
// C library's heap with its header. They are carved instead from 64 KiB chunks of the page
// pools, a run of units of one size in each: a chunk is aligned to its size, so a unit finds its
// chunk from its address, and a chunk whose units are all free again goes back to the heap
// unless it is the last of its size with room. One thread only, as the heap.
constexpr std::size_t kImpChunkSize = std::size_t(64) << 10;
// Sizes from 257 to 496 fall into steps of 16 bytes, which makes (496 - 257) / 16 + 1 = 15 unit
// sizes.
constexpr std::size_t kImpUnitStep = 16;
constexpr std::size_t kImpSmallestPooled = 257;
constexpr std::size_t kImpLargestPooled = 496;
constexpr int kImpUnitSizes = int((kImpLargestPooled - kImpSmallestPooled) / kImpUnitStep) + 1;

// Lies at the start of its own 64 KiB block, with the units behind it. The chunk is in its size's
// withRoom list exactly while live is below capacity.
struct ImpChunk
{
    ImpChunk *prev;
    ImpChunk *next;
    void *freeUnits; // units given back, each holding the next
    char *fresh;     // the first unit never handed out
    std::uint32_t live;
    std::uint32_t capacity; // units the chunk holds
    std::uint32_t unitBytes;
    std::uint32_t sizeIndex;
};

// Rounded up to 16 so that the first unit is 16-byte aligned; unit sizes are multiples of 16, so
// the following ones are too.
constexpr std::size_t kImpChunkHeader = (sizeof(ImpChunk) + 15) & ~std::size_t(15);

struct ImpUnitSize
{
    // Full chunks are not listed. They are found again through the address of a unit that is given
    // back.
    ImpChunk *withRoom = nullptr; // chunks with a free unit, doubly linked
};

ImpUnitSize g_impUnitSizes[kImpUnitSizes];

// Gives the index of the unit size that serves a request, or -1 when the pools do not serve it.
// For 300 bytes it is (300 - 257) / 16 = 2.
int impSizeIndex(std::size_t size)
{
    return size >= kImpSmallestPooled && size <= kImpLargestPooled
                   ? int((size - kImpSmallestPooled) / kImpUnitStep)
                   : -1;
}

// The largest request an index covers: index 0 gives 256 + 16 = 272 bytes, index 2 gives 304 and
// index 14 gives 496.
std::size_t impUnitBytes(int index)
{
    return kImpSmallestPooled - 1 + kImpUnitStep * std::size_t(index + 1);
}

std::uint32_t impUnitsPerChunk(int index)
{
    // The header takes its share first, and a remainder too small for a unit stays unused.
    return std::uint32_t((kImpChunkSize - kImpChunkHeader) / impUnitBytes(index));
}

// Puts the chunk at the head of the list, so the next allocation of that size takes from it.
void impLinkChunk(ImpUnitSize &unitSize, ImpChunk *chunk)
{
    chunk->prev = nullptr;
    chunk->next = unitSize.withRoom;
    if (unitSize.withRoom)
        unitSize.withRoom->prev = chunk;
    unitSize.withRoom = chunk;
}

// The chunk must be in the list. A chunk without a predecessor is taken to be the head.
void impUnlinkChunk(ImpUnitSize &unitSize, ImpChunk *chunk)
{
    if (chunk->prev)
        chunk->prev->next = chunk->next;
    else
        unitSize.withRoom = chunk->next;
    if (chunk->next)
        chunk->next->prev = chunk->prev;
    // Cleared links matter beyond tidiness: impGiveUnit() reads two null links as "the only chunk
    // in the list".
    chunk->prev = chunk->next = nullptr;
}

// A new chunk of the page pools; null when the heap has none in its own range at the alignment
// the units rely on.
ImpChunk *impNewChunk(int index)
{
    void *block = pvAllocPageHeap(kImpChunkSize);
    if (block == nullptr)
        return nullptr;
    // Both tests guard the way back. operator delete tells units from other blocks by the heap's
    // range, and impGiveUnit() finds the chunk by masking the unit's address, so a block that
    // fails either test is returned.
    if (!PvGlobalHeap::inRange(block)
        || (reinterpret_cast<std::uintptr_t>(block) & (kImpChunkSize - 1)) != 0) {
        pvFreePageHeap(block);
        return nullptr;
    }
    auto *chunk = static_cast<ImpChunk *>(block);
    chunk->prev = chunk->next = nullptr;
    chunk->freeUnits = nullptr;
    // Units are cut off one by one from here as they are needed, so a new chunk needs no free list
    // built up front.
    chunk->fresh = static_cast<char *>(block) + kImpChunkHeader;
    chunk->live = 0;
    chunk->capacity = impUnitsPerChunk(index);
    chunk->unitBytes = std::uint32_t(impUnitBytes(index));
    chunk->sizeIndex = std::uint32_t(index);
    return chunk;
}

// Takes a unit of the given size: a returned one if the chunk has one, otherwise the next fresh
// one. Null sends operator new to the general heap.
void *impTakeUnit(int index)
{
    ImpUnitSize &unitSize = g_impUnitSizes[index];
    ImpChunk *chunk = unitSize.withRoom;
    if (chunk == nullptr) {
        chunk = impNewChunk(index);
        if (chunk == nullptr)
            return nullptr;
        impLinkChunk(unitSize, chunk);
    }
    // A listed chunk has room, so when no returned unit is waiting, the fresh area must still hold
    // one.
    void *unit = chunk->freeUnits;
    if (unit != nullptr) {
        // A free unit keeps the address of the next free one in its first bytes; memcpy reads it
        // without treating the unit as a typed object.
        std::memcpy(&chunk->freeUnits, unit, sizeof(void *));
    } else {
        unit = chunk->fresh;
        chunk->fresh += chunk->unitBytes;
    }
    // The unit that fills the chunk takes it off the list, so later requests do not meet a chunk
    // without room.
    if (++chunk->live == chunk->capacity)
        impUnlinkChunk(unitSize, chunk);
    return unit;
}

// The unit must come from impTakeUnit(): the mask would turn another address into a chunk that
// does not exist.
void impGiveUnit(void *unit)
{
    // Chunks are aligned to 64 KiB, so clearing the low 16 bits of the address gives the header. A
    // unit at 0x12345670 belongs to the chunk at 0x12340000.
    auto *chunk = reinterpret_cast<ImpChunk *>(reinterpret_cast<std::uintptr_t>(unit)
                                               & ~std::uintptr_t(kImpChunkSize - 1));
    ImpUnitSize &unitSize = g_impUnitSizes[chunk->sizeIndex];
    // A full chunk was off the list and has room again now. This has to be tested before live is
    // lowered.
    if (chunk->live == chunk->capacity)
        impLinkChunk(unitSize, chunk);
    std::memcpy(unit, &chunk->freeUnits, sizeof(void *));
    chunk->freeUnits = unit;
    // An empty chunk is freed when the list holds another one. The last is kept, so that making
    // and deleting a single object in turn does not fetch and free 64 KiB each time.
    if (--chunk->live == 0 && (chunk->prev != nullptr || chunk->next != nullptr)) {
        impUnlinkChunk(unitSize, chunk);
        pvFreePageHeap(chunk);
    }
}

} // namespace

void *KtDbImpObject::operator new(std::size_t size)
{
    // Sizes outside the pooled range, and pooled sizes for which no chunk could be had, fall
    // through to _pvMalloc. Failure there throws bad_alloc, so the result is not null.
    const int index = impSizeIndex(size);
    void *p = index >= 0 ? impTakeUnit(index) : nullptr;
    if (p == nullptr)
        p = _pvMalloc(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// The size has to be the one operator new was given, since it decides together with the address
// which heap takes the memory back.
void KtDbImpObject::operator delete(void *p, std::size_t size)
{
    if (p == nullptr)
        return;
    // Units of the pooled sizes lie in the heap's own range; blocks of the same sizes that the
    // chunks could not serve came from the C library.
    if (impSizeIndex(size) >= 0 && PvGlobalHeap::inRange(p))
        impGiveUnit(p);
    else
        _pvFree(p);
}

KtDbImpObject::FacadeRoom KtDbImpObject::smFacadeRoom;

KtDbImpObject::KtDbImpObject(KtDbObject *facade) : m_pFacade(facade) {}

// Releases the stub first, then the objects that the elastic block holds only as raw pointers.
// Members that are not present read as null, and deleting null does nothing.
KtDbImpObject::~KtDbImpObject()
{
    // A bound object going away must not leave its stub pointing at freed memory: the stub then
    // reads as permanently erased. The class record keeps its count, since the facade's class
    // is no longer known here; whoever deletes a bound object unbinds it first.
    if (KtDbStub *own = stub()) {
        // Redirected and space stubs are left alone, and so is a stub that already points to
        // another facade.
        if (!own->isSet(KtDbStub::kRedirected | KtDbStub::kSpaceStub)
            && own->pointer() == m_pFacade)
            own->setPointer(nullptr);
    }
    delete getReactors();
    delete getXDataPtr();
    delete getUndoFilerPtr();
}

KtDbObjectDatabaseServices *KtDbImpObject::databaseServices()
{
    return g_pObjectDbServices;
}

// Returns the former services, so that a caller can put them back later. Ownership does not change
// hands.
KtDbObjectDatabaseServices *KtDbImpObject::setDatabaseServices(KtDbObjectDatabaseServices *services)
{
    KtDbObjectDatabaseServices *former = g_pObjectDbServices;
    g_pObjectDbServices = services;
    // The flag must change together with the pointer: the shortcuts that skip the virtual calls
    // hold just for the database's own services.
    g_servicesAreDatabaseOwn = services && services == KtDbImpDatabase::objectServices();
    return former;
}

// Small helpers.

bool KtDbImpObject::rollingBack() const
{
    // Without a database or services the answer is no, so an object on its own behaves as in
    // normal editing.
    KtDbDatabase *db = database();
    return db && g_pObjectDbServices && g_pObjectDbServices->isRollingBack(db);
}

bool KtDbImpObject::databaseIsQuiet() const
{
    KtDbDatabase *db = database();
    return db && g_pObjectDbServices && g_pObjectDbServices->isQuiet(db);
}

bool KtDbImpDatabase::isQuietForLoad() const
{
    // Four things must hold: the database's own services are set, it has no reactors, it has no
    // undo controller, and its lock, if there is one, is not violated.
    return g_servicesAreDatabaseOwn && m_reactors.isEmpty() && !m_pUndoController
           && (!m_pLock || !isLockViolation());
}

bool KtDbImpObject::notificationsEnabled() const
{
    // The fallback here is yes: an object without database or services still notifies its own
    // reactors.
    KtDbDatabase *db = database();
    return !db || !g_pObjectDbServices || g_pObjectDbServices->notificationsEnabled(db);
}

// Identity.

void KtDbImpObject::getKtDbHandle(KtDbHandle &handle) const
{
    // An object that is in no database gets a default handle instead of a read through a null id.
    handle = m_objectId.isNull() ? KtDbHandle() : m_objectId.handle();
}

int KtDbImpObject::curSaveFileTypeFormat() const
{
    KtDbDatabase *db = database();
    return db && g_pObjectDbServices ? g_pObjectDbServices->saveFileTypeFormat(db) : 0;
}

// Opening.

inline Tavo::ErrorStatus KtDbImpObject::openUnopenedForRead(bool ignoreLockedLayer)
{
    // The caller must have made sure that no open bit is set; the failure path below relies on it.
    const int readers = readCount();
    if (readers >= kMaxReaders)
        return Tavo::eAtMaxReaders;
    setReadCount(readers + 1);
    // The bit and the count are set before subOpen(), so the class sees its object as open
    // already.
    m_state |= kOpenForRead;
    markOpenIgnoreLockedLayer(ignoreLockedLayer);
    const Tavo::ErrorStatus es = m_pFacade ? m_pFacade->subOpen(KtDb::kForRead) : Tavo::eOk;
    if (es != Tavo::eOk) {
        // Nothing was open on entry, so clearing the open bits restores the former state in full.
        m_state &= ~kOpenBits;
        setReadCount(readers);
    }
    // The mark is there for the length of the subOpen() call, whether that succeeds or not.
    m_state &= ~kIgnoreLockedLayer;
    return es;
}

Tavo::ErrorStatus KtDbImpObject::openForRead()
{
    return (m_state & kOpenBits) ? open(KtDb::kForRead, false) : openUnopenedForRead(false);
}

// Runs in three steps: the lock check for write, the state change by mode, and the class's
// subOpen(), which may still refuse. A refusal puts back the open bits and the reader count from
// before.
Tavo::ErrorStatus KtDbImpObject::open(KtDb::OpenMode mode, bool ignoreLockedLayer)
{
    // Most opens read an object nobody holds open: one reader more and the class's own step,
    // as the read mode below takes them.
    if (mode == KtDb::kForRead && !(m_state & kOpenBits))
        return openUnopenedForRead(ignoreLockedLayer);
    // The lock is asked before a bit changes. Opening for notify or read does not ask it.
    if (mode == KtDb::kForWrite && _lockStateInWriteMode() != Tavo::eOk)
        return Tavo::eLockViolation;
    const std::uint32_t formerOpenBits = m_state & kOpenBits;
    const int formerReaders = readCount();

    Tavo::ErrorStatus es = mode == KtDb::kForRead ? _openInReadMode() : _openInWriteMode(mode);
    // The two mode methods refuse before they change anything, so there is nothing to restore
    // here.
    if (es != Tavo::eOk)
        return es;

    markOpenIgnoreLockedLayer(ignoreLockedLayer);
    es = m_pFacade ? m_pFacade->subOpen(mode) : Tavo::eOk;
    if (es != Tavo::eOk) {
        // The former bits may include other holders, such as readers of a transaction-resident
        // object, so they are restored rather than cleared.
        m_state = (m_state & ~kOpenBits) | formerOpenBits;
        setReadCount(formerReaders);
    }
    m_state &= ~kIgnoreLockedLayer;
    return es;
}

Tavo::ErrorStatus KtDbImpObject::_lockStateInWriteMode() const
{
    // An object without a database, or a process without services, has no lock to violate.
    KtDbDatabase *db = m_objectId.originalDatabase();
    if (db && g_pObjectDbServices && g_pObjectDbServices->isLockViolation(db))
        return Tavo::eLockViolation;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::_openReadChackState() const
{
    return isNotifying() && (m_state & kOpenForRead) ? Tavo::eOk : Tavo::eInvalidOpenState;
}

Tavo::ErrorStatus KtDbImpObject::_openWriteChackState() const
{
    return Tavo::eInvalidOpenState;
}

// Adds a reader or names the mode that stands in the way. Errors are returned before any state
// changes.
Tavo::ErrorStatus KtDbImpObject::_openInReadMode()
{
    const int count = readCount();
    // Existing readers are no obstacle, so their bits are masked out; what is left conflicts with
    // a new reader. While the object is notifying this is not looked at, so a reactor can read an
    // object that still has its writer's bit.
    const std::uint32_t otherOpen = m_state & kOpenBits & ~(kOpenForRead | kTransactionRead);
    if (!isNotifying() && otherOpen) {
        if (m_state & kOpenForNotify)
            return Tavo::eWasOpenForNotify;
        if (!isTransactionResident()) {
            if (m_state & kOpenForUndo)
                return Tavo::eWasOpenForUndo;
            if (m_state & kOpenForWrite)
                return Tavo::eWasOpenForWrite;
            return Tavo::eInvalidOpenState;
        }
        // With this mark set, readers of a resident object are counted even beside a writer, and
        // kTransactionRead records that the read came in this way.
        if (m_state & kTransactionCountReads) {
            if (count >= kMaxReaders)
                return Tavo::eAtMaxReaders;
            setReadCount(count + 1);
            m_state |= kOpenForRead | kTransactionRead;
            return Tavo::eOk;
        }
        // Inside a transaction a resident object serves every reader without counting, unless a
        // writer holds it.
        if (!(m_state & (kOpenForWrite | kOpenForUndo)))
            return Tavo::eOk;
    }
    // Reached with no conflicting mode, while notifying, or for a resident object held by a
    // writer. The reader is counted beside what is already there.
    if (count >= kMaxReaders)
        return Tavo::eAtMaxReaders;
    setReadCount(count + 1);
    m_state |= kOpenForRead;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::_openInWriteMode(KtDb::OpenMode mode)
{
    // While reactors are being told about an object, a writer could change it under them.
    if (isNotifying())
        return Tavo::eWasNotifying;
    if (m_state & kOpenForNotify)
        return Tavo::eWasOpenForNotify;
    // The notify bit is added to whatever is open already, with no look at readers or writers and
    // no count.
    if (mode == KtDb::kForNotify) {
        m_state |= kOpenForNotify;
        return Tavo::eOk;
    }
    if (isTransactionResident()) {
        // A second write open inside a transaction leaves this mark, and the matching close then
        // returns early and keeps the object writable. A rollback opens objects itself and must
        // not leave it.
        if ((m_state & kOpenForWrite) && !rollingBack())
            m_state |= kTransactionWriteAgain;
        m_state |= kOpenForWrite;
        return Tavo::eOk;
    }
    // Outside transactions a writer needs the object to itself: one reader is enough to refuse,
    // and the error names the mode in the way.
    if (m_state & kOpenBits) {
        if (m_state & kOpenForRead)
            return Tavo::eWasOpenForRead;
        if (m_state & kOpenForUndo)
            return Tavo::eWasOpenForUndo;
        if (m_state & kOpenForWrite)
            return Tavo::eWasOpenForWrite;
        return Tavo::eInvalidOpenState;
    }
    m_state |= kOpenForWrite;
    return Tavo::eOk;
}

namespace {

// The database's own services answer from its undo controller, as their undoController does:
// asked here without their calls, since the setters of every entity a load reads ask it.
bool impObjectUndoRecordingDisabled(KtDbDatabase *db)
{
    // The services pointer is used without a test, so callers check it first.
    if (!g_servicesAreDatabaseOwn)
        return g_pObjectDbServices->isUndoRecordingDisabled(db);
    // An id or database without an implementation gives a null controller, which again means that
    // nothing is recorded.
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    const KtDbUndoController *controller = imp ? imp->undoController() : nullptr;
    return !controller || !controller->isUndoRecording();
}

} // namespace

// The object must have a stub. The modified mark goes on the resolved stub, so that a redirected
// one does not keep it for itself.
void KtDbImpObject::markStubModifiedForWrite(bool recordModified)
{
    // The stub is resolved once for its mark and its database.
    KtDbStub *resolved = stub()->resolved();
    resolved->setBits(KtDbStub::kModified);
    // An entity changed for write has changed graphics, as its own recordGraphicsModified marks.
    if (recordModified && isAnEntity() && !(m_state & kGraphicsModified)) {
        // The database is reached through the stub's page and its handle table; when the page has
        // no table, the graphics mark is not set.
        const KtDbHandleTable *table = resolved->page()->table();
        KtDbDatabase *db = table ? table->database() : nullptr;
        if (db && g_pObjectDbServices && !impObjectUndoRecordingDisabled(db))
            m_state |= kGraphicsModified;
    }
}

// The steps depend on their order: the stub is marked first, even for a new object, then reactors
// hear that the object is about to change, and last its state is recorded for undo.
Tavo::ErrorStatus KtDbImpObject::assertWriteEnabledFully(bool autoUndo, bool recordModified)
{
    // An object outside a database has nobody to tell and no undo to write, so the change may
    // simply go ahead.
    if (stub() == nullptr)
        return Tavo::eOk;
    markStubModifiedForWrite(recordModified);
    // New objects send no notice and record no undo.
    if (m_state & kNewObject)
        return Tavo::eOk;
    // Closing clears this bit, so the notice goes out once per write open however many setters
    // run.
    if (!(m_state & kOpenedForModifySent)) {
        notifyReactors(&KtDbObjectReactor::openedForModify, &KtDbObject::openedForModify);
        KtDbDatabase *db = database();
        if (db && g_pObjectDbServices)
            g_pObjectDbServices->objectOpenedForModify(db, m_pFacade);
        m_state |= kOpenedForModifySent;
    }
    // Nor do those whose recording is off or cancelled record undo.
    if (!recordModified || (m_state & (kUndoDisabled | kCancelling)))
        return Tavo::eOk;
    // Asks for a partial record; the result decides whether the caller may go on with its change.
    return _readyForRecordingModify(autoUndo, TavoUndo::kPartial);
}

// Turns a read open into a write open by giving up the read and opening afresh. If the open is
// refused, the read bit and the count come back.
Tavo::ErrorStatus KtDbImpObject::upgradeOpen(bool evenWithReaders)
{
    // Without an id there are no other holders to respect, so the write bit is enough.
    if (m_objectId.isNull()) {
        m_state |= kOpenForWrite;
        return Tavo::eOk;
    }
    if (isNotifying())
        return Tavo::eWasNotifying;
    // A resident object already open for write needs no new open. The repeated use is noted for
    // the close, and the read being upgraded is given back.
    if (isTransactionResident() && (m_state & (kOpenForWrite | kOpenForUndo))) {
        if (!rollingBack())
            m_state |= kTransactionWriteAgain;
        if (m_state & kOpenForRead)
            releaseReader(kOpenForRead | kTransactionRead);
        return Tavo::eOk;
    }
    if (m_state & kOpenForUndo)
        return Tavo::eWasOpenForUndo;
    if (m_state & kOpenForWrite)
        return Tavo::eWasOpenForWrite;
    if (!(m_state & kOpenForRead))
        return Tavo::eInvalidOpenState;
    const int formerReaders = readCount();
    // With 2 readers the caller is one of them and the other would see the object change.
    // Transactions and callers passing evenWithReaders accept that.
    if (formerReaders >= 2 && !isTransactionResident() && !evenWithReaders)
        return Tavo::eHadMultipleReaders;
    const std::uint32_t formerRead = m_state & kOpenForRead;
    // _openInWriteMode() refuses an object with a read bit, so the read has to go first. A
    // resident object takes another branch there and keeps it.
    if (!isTransactionResident()) {
        m_state &= ~kOpenForRead;
        setReadCount(0);
    }
    // The layer lock is ignored here.
    const Tavo::ErrorStatus es = open(KtDb::kForWrite, true);
    if (es != Tavo::eOk) {
        m_state |= formerRead;
        setReadCount(formerReaders);
    }
    return es;
}

// Goes through a full close, with its undo record and notices, and then opens for read. Whoever
// listens for the end of a change hears it at this point.
Tavo::ErrorStatus KtDbImpObject::downgradeOpen()
{
    if (!(m_state & (kOpenForWrite | kOpenForUndo)))
        return Tavo::eWasNotOpenForWrite;
    Tavo::ErrorStatus es = close();
    if (es != Tavo::eOk)
        return es;
    // Taken after the close, so a refused subOpen() leaves the object closed as it stands now and
    // does not bring the writer back.
    const std::uint32_t closedOpenBits = m_state & kOpenBits;
    const int closedReaders = readCount();
    es = _openInReadMode();
    if (es != Tavo::eOk)
        return es;
    // The layer lock is ignored while the class takes its step, as in upgradeOpen().
    m_state |= kIgnoreLockedLayer;
    es = m_pFacade ? m_pFacade->subOpen(KtDb::kForRead) : Tavo::eOk;
    if (es != Tavo::eOk) {
        m_state = (m_state & ~kOpenBits) | closedOpenBits;
        setReadCount(closedReaders);
    }
    m_state &= ~kIgnoreLockedLayer;
    return es;
}

// Makes an object open for notify writable for a while. wasWritable tells whether it was so before
// and is to be handed to downgradeToNotify(); on the two refusals below it is not set.
Tavo::ErrorStatus KtDbImpObject::upgradeFromNotify(bool &wasWritable)
{
    if (isNotifying())
        return Tavo::eWasNotifying;
    if (!(m_state & kOpenForNotify) || (m_state & kOpenForUndo))
        return Tavo::eNotApplicable;
    if (m_state & kOpenForWrite) {
        wasWritable = true;
        return Tavo::eOk;
    }
    wasWritable = false;
    const std::uint32_t formerOpenBits = m_state & kOpenBits;
    const int formerReaders = readCount();
    // upgradeOpen() accepts a plain reader and nothing open for notify, so the object poses as one
    // for the call.
    m_state = (m_state & ~kOpenBits) | kOpenForRead;
    const Tavo::ErrorStatus es = upgradeOpen(true);
    // The count and the open bits go back to what they were, with the write bit added on success.
    // Other readers thus keep their place.
    setReadCount(formerReaders);
    m_state = (m_state & ~kOpenBits) | formerOpenBits
              | (es == Tavo::eOk ? std::uint32_t(kOpenForWrite) : 0u);
    return es;
}

Tavo::ErrorStatus KtDbImpObject::downgradeToNotify(bool wasWritable)
{
    (void)assertWriteEnabled(false, false);
    if (wasWritable) {
        m_state &= ~kOpenForWrite;
        return Tavo::eOk;
    }
    const std::uint32_t formerOpenBits = m_state & kOpenBits;
    const int formerReaders = readCount();
    // Poses as an object with a writer and no readers, so that downgradeOpen() runs the whole
    // write close, with its notices.
    m_state = (m_state & ~kOpenBits) | kOpenForWrite;
    setReadCount(0);
    const Tavo::ErrorStatus es = downgradeOpen();
    setReadCount(formerReaders);
    // The notify and read bits return. The write bit goes if the close worked and stays if it
    // failed, so the caller can see that the object is still writable.
    m_state = (m_state & ~kOpenBits) | (formerOpenBits & ~kOpenForWrite)
              | (es != Tavo::eOk ? std::uint32_t(kOpenForWrite) : 0u);
    return es;
}

// Closing.

Tavo::ErrorStatus KtDbImpObject::close()
{
    return closeFor(false);
}

Tavo::ErrorStatus KtDbImpObject::closeOwnClass(const KtDbDatabase *quietDb)
{
    // The first close of a new object open for write alone, outside transactions and undo, with
    // neither reactors nor recorder: the steps close() takes, with the questions their answers
    // settle already left out.
    constexpr std::uint32_t kShape = kOpenBits | kNewObject | kUndoDisabled | kCancelling;
    // Asked twice, before and after subClose(), because the class's step may add reactors, a
    // recorder or other open bits.
    const auto plainNew = [this]() {
        return (m_state & kShape) == kNewOpenForWrite
               && !(m_presence & (kHasReactors | kHasUndoFiler));
    };
    // Anything but the plain case goes the long way, which also finds the right error for a
    // missing id or facade.
    if (m_objectId.isNull() || !m_pFacade || !plainNew())
        return closeFor(true);
    const Tavo::ErrorStatus es = m_pFacade->subClose();
    if (es != Tavo::eOk)
        return es;
    KtDbStub *id = stub();
    // Readers are counted too: one that arrived during subClose() rules out the short way.
    if (plainNew() && id && id->readCount() == 0) {
        // databaseIsQuiet and markStubModified with the stub resolved once.
        KtDbStub *own = id->resolved();
        const KtDbHandleTable *table = own->page()->table();
        KtDbDatabase *db = table ? table->database() : nullptr;
        // A match with quietDb is taken as the answer and saves asking the services; for another
        // database they are asked.
        if (db && (db == quietDb || (g_pObjectDbServices && g_pObjectDbServices->isQuiet(db)))) {
            // Its marks set and cleared again as the write close of a new object nobody hears
            // leaves them; no open bit remains, so the bit close has nothing left to do.
            own->setBits(KtDbStub::kModified);
            m_state &= ~(kNewOpenForWrite | kGraphicsModified | kEraseToggled | kXDataModified
                         | kModified | kOpenedForModifySent | kPartialUndoWritten | kFullUndoWritten
                         | kOwnerSet);
            return Tavo::eOk;
        }
    }
    // Otherwise the rest of the close, as close() goes on after subClose.
    return closeAfterSubClose(true);
}

// An object that is not open closes with success, so a second close does no harm. A missing id or
// facade is an error.
Tavo::ErrorStatus KtDbImpObject::closeFor(bool ownClass)
{
    if (m_objectId.isNull())
        return Tavo::eNoDatabase;
    if (!(m_state & kOpenBits))
        return Tavo::eOk;
    if (!m_pFacade)
        return Tavo::ePermanentlyErased;
    // The class's step comes first and can stop the close while the object is still fully open.
    const Tavo::ErrorStatus es = m_pFacade->subClose();
    if (es != Tavo::eOk)
        return es;
    // The close of a read, the most common, ends here as closeAfterSubClose would end it.
    if ((m_state & kOpenBits) == kOpenForRead) {
        releaseReader(kOpenBits);
        return Tavo::eOk;
    }
    return closeAfterSubClose(ownClass);
}

Tavo::ErrorStatus KtDbImpObject::closeAfterSubClose(bool ownClass)
{
    // The last reader of an object open only for read leaves it closed, as _closeObject does.
    if ((m_state & kOpenBits) == kOpenForRead) {
        releaseReader(kOpenBits);
        return Tavo::eOk;
    }

    // A close made while the object notifies or is open for notify ends just that use. The writer
    // underneath keeps its bit and has its own close to come.
    const bool readType = !(m_state & (kOpenForWrite | kOpenForUndo)) || isNotifying()
                          || (m_state & kOpenForNotify);
    if (readType)
        return _closeObject();

    // The write close changes bits as it goes, so a failure restores the open bits and the object
    // stays open for write.
    const std::uint32_t formerOpenBits = m_state & kOpenBits;
    const Tavo::ErrorStatus es = _closeWriteOpenedObject(ownClass);
    if (es != Tavo::eOk) {
        m_state = (m_state & ~kOpenBits) | formerOpenBits;
        return es;
    }
    // Only reactors hear the close: without them the database is not asked.
    if (!(m_state & kOpenBits) && hasReactorList() && notificationsEnabled())
        notifyReactors(KtDbObjectNotifier::kClosed, nullptr);
    return Tavo::eOk;
}

// Ends one reader or one notify use. With 3 readers the count drops to 2 and the bits stay; with 1
// it drops to 0 and the object is closed.
Tavo::ErrorStatus KtDbImpObject::_closeObject()
{
    if (m_state & (kOpenForNotify | kOpenForWrite | kOpenForUndo | kTransactionOutside)) {
        // The close that ends a notification also gives back the reader counted for it.
        if (isNotifying()) {
            m_state &= ~kNotifying;
            releaseReader(kOpenForRead);
        }
        m_state &= ~kOpenForNotify;
        return Tavo::eOk;
    }
    const int count = readCount();
    if (count > 0)
        setReadCount(count - 1);
    // For a resident object the open bits stay after the last reader, since the transaction still
    // holds it.
    if (count <= 1) {
        if (isTransactionResident())
            m_state &= ~kTransactionOutside;
        else
            m_state &= ~(kOpenBits | kTransactionOutside);
    }
    return Tavo::eOk;
}

// The order matters: the undo data is saved while the write bit stands, then that bit is cleared,
// then the reactors are told, and last the marks of this open go. For a resident object the early
// returns skip these steps.
Tavo::ErrorStatus KtDbImpObject::_closeWriteOpenedObject(bool ownClass)
{
    if (m_objectId.isNull())
        return Tavo::eNoDatabase;
    // The reactors must hear this while the undo bit is set, as it is cleared further down.
    if ((m_state & kOpenForUndo) && !isTransactionResident())
        notifyReactors(&KtDbObjectReactor::modifyUndone, &KtDbObject::modifyUndone);
    // A new object counts as changed even if no setter ran, so that its first close is reported.
    if (m_state & kNewObject) {
        m_state |= kGraphicsModified | kModified;
        markStubModified();
    }
    if (isTransactionResident()) {
        // A repeated write open ends here with the object still writable. During a rollback the
        // mark does not hold the close back.
        if ((m_state & kTransactionWriteAgain) && !rollingBack())
            return Tavo::eOk;
        if (m_state & kOpenForUndo) {
            m_state &= ~(kOpenForUndo | kOpenForWrite | kTransactionWriteAgain);
            return Tavo::eOk;
        }
        if (m_state & kTransactionOutside) {
            if (m_state & kTransactionRead)
                releaseReader(kOpenForRead | kTransactionRead);
            else if ((m_state & kOpenForWrite) && readCount() > 0)
                releaseReader(kOpenForRead | kTransactionOutside | kTransactionCountReads);
            else
                m_state &= ~(kTransactionOutside | kTransactionCountReads);
            return Tavo::eOk;
        }
        if (m_state & kOpenForRead)
            releaseReader(kOpenForRead);
        return Tavo::eOk;
    }
    if (m_state & (kOpenForWrite | kOpenForUndo)) {
        // A new object nobody hears, in a database nobody hears and that records no undo, has
        // only its marks to set in its first close: no notice and no undo record is made.
        const bool newQuiet = (m_state & (kNewObject | kUndoDisabled | kCancelling)) == kNewObject
                              && !hasReactorList() && databaseIsQuiet();
        // A quiet new object needs no answer to this, which saves a call for the objects a load
        // makes.
        const bool rollback = !newQuiet && rollingBack();
        if (newQuiet) {
            m_state &= ~kNewObject;
            markStubModified();
            m_state |= kOpenedForModifySent;
        } else if (!rollback
                   && (m_state & (kNewObject | kUndoDisabled | kCancelling)) == kNewObject) {
            // The new mark goes before the creation is handled, because that mark stops undo
            // records from being made.
            m_state &= ~kNewObject;
            const Tavo::ErrorStatus es = _handleCloseNewCreateObj();
            if (es != Tavo::eOk)
                return es;
        }
        // Comes before the write bit is cleared and before the notices, so undo gets the state
        // this open produced and not what a reactor does later.
        saveObjectUndoData();
        m_state &= ~(kOpenForWrite | kOpenForUndo);
        if (newQuiet && ownClass) {
            // Nobody hears the close batch nor the database's append and modify events, and
            // the base propagation tells nobody else: of the notifications only their marks
            // are left to clear, and the read mark they borrow stays as they leave it.
            if (!(m_state & kOpenForRead) && readCount() > 0)
                m_state |= kOpenForRead;
            m_state &= ~(kGraphicsModified | kEraseToggled | kXDataModified | kModified
                         | kOpenedForModifySent);
        } else {
            // The write bit is gone by now, so reactors can open the object for read while they
            // are told.
            handleCloseNotifications();
        }
        // These marks belong to one write open. Cleared, they make the next one record its undo
        // again.
        m_state &= ~(kPartialUndoWritten | kFullUndoWritten | kOwnerSet);
        // While recording is off, the new mark is kept for a later close.
        if (!rollback && !(m_state & (kUndoDisabled | kCancelling)))
            m_state &= ~kNewObject;
    }
    deleteUndoFiler();
    _ensureBitClose();
    return Tavo::eOk;
}

// Clears what is left of this open. An object that still has its read bit gives back one reader;
// otherwise the open bits and the count go to zero.
void KtDbImpObject::_ensureBitClose()
{
    m_state &= ~(kTransactionRead | kTransactionWriteAgain);
    if (isTransactionResident() || !(m_state & kOpenBits))
        return;
    m_state &= ~(kOpenForNotify | kTransactionRead | kTransactionWriteAgain);
    if (!(m_state & kOpenForRead)) {
        m_state &= ~kOpenBits;
        setReadCount(0);
    } else {
        releaseReader(kOpenForRead);
    }
}

// Tells the reactors and the database about the change, then clears the marks that describe it.
// They have to last until both have read them.
void KtDbImpObject::handleCloseNotifications()
{
    // Reactors may open the object for read while they are told.
    const bool markedRead = !(m_state & kOpenForRead);
    // An object without a reader borrows one for the notices, so a reactor's own open and close do
    // not bring the count down to zero. It is given back at the end.
    if (markedRead) {
        m_state |= kOpenForRead;
        setReadCount(readCount() + 1);
    }
    if (notificationsEnabled()) {
        // The batch reads the modified, erase-changed and extended-data bits of this open.
        if (!isCancelling())
            notifyReactors(KtDbObjectNotifier::kCloseBatch, nullptr);
        if (m_pFacade)
            m_pFacade->xmitPropagateModify();
    }
    // Cleared even with notifications off, so that old changes are not reported by a later close.
    m_state &= ~(kGraphicsModified | kEraseToggled | kXDataModified | kModified
                 | kOpenedForModifySent);
    if (markedRead)
        releaseReader(kOpenForRead);
}

Tavo::ErrorStatus KtDbImpObject::cancel()
{
    if (m_objectId.isNull())
        return Tavo::eNoDatabase;
    // The class can refuse the cancel, and the object then stays open as it was.
    Tavo::ErrorStatus es = m_pFacade ? m_pFacade->subCancel() : Tavo::eOk;
    if (es != Tavo::eOk)
        return es;
    // Without a recorder there is nothing to go back to, and a cancel already running is not
    // started twice.
    if (isCancelling() || !getUndoFilerPtr())
        return Tavo::eNoDatabase;

    constexpr std::uint32_t kCancelCleared = 0x820F;
    if (m_state & kOpenForNotify) {
        m_state &= ~(kOpenForNotify | kCancelCleared);
        return Tavo::eOk;
    }
    if (isNotifying()) {
        m_state &= ~kCancelCleared;
        return Tavo::eCloseWasNotifying;
    }
    if (m_state & kOpenForWrite) {
        // Reactors hear of the cancel before the changes go back, so they still see the changed
        // state.
        notifyReactors(&KtDbObjectReactor::cancelled, &KtDbObject::cancelled);
        // While this mark stands, writes record no undo and the close batch is not sent, so the
        // replay does not produce records of itself.
        m_state |= kCancelling;
        // The result is kept for the caller, but the object is closed below even when the replay
        // failed.
        es = rollbackRecordedChanges();
        // A resident object keeps its recorder, because outer transaction levels may still need
        // what they recorded.
        if (!isTransactionResident()) {
            deleteUndoFiler();
            m_state &= ~(kPartialUndoWritten | kFullUndoWritten);
        }
        m_state &= ~kCancelling;
        if (isTransactionResident()) {
            if (m_state & kOpenForRead)
                releaseReader(kOpenForRead);
        } else {
            m_state &= ~(kTransactionRead | kTransactionWriteAgain);
            // With readers present, just the writer leaves and one reader is given back; without
            // them the object closes altogether.
            if (m_state & kOpenForRead) {
                m_state &= ~kOpenForWrite;
                releaseReader(kOpenForRead);
            } else {
                m_state &= ~kOpenBits;
                setReadCount(0);
            }
        }
    } else if (m_state & kOpenForRead) {
        releaseReader(kOpenForRead);
    }
    m_state &= ~kCancelCleared;
    return es;
}

// Replays the recorder's contents from its end back to stop and cuts them off. Having no recorder,
// database or services counts as success, as there is nothing to replay.
Tavo::ErrorStatus KtDbImpObject::rollbackRecordedChanges()
{
    KtDbDwgFiler *filer = getUndoFilerPtr();
    KtDbDatabase *db = database();
    KtDbObjectDatabaseServices *services = databaseServices();
    if (!filer || filer->filerType() != KtDb::kUndoFiler || !db || !services)
        return Tavo::eOk;
    auto *recorder = static_cast<KtDbDwgUndoFiler *>(filer);
    const bool resident = isTransactionResident();
    // Outside transactions the whole record goes back, down to position 0.
    int stop = 0;
    if (resident) {
        // Inside transactions only the top level's changes go back, and only when that level
        // recorded where they begin.
        const int levels = recorder->getNumOfTransactionOffsets();
        // With one recorded offset at depth 2, the top level changed nothing here, and its
        // rollback must not reach into the level below.
        if (levels < 1 || levels < services->transactionDepth(db))
            return Tavo::eOk;
        stop = recorder->getTopTransactionOffset();
    }
    // With a stop of 40 and 100 recorded, positions 40 to 100 are replayed and the recorder ends
    // up at 40. When the two are equal there is nothing to do.
    const int recorded = static_cast<int>(recorder->tell());
    if (recorded <= stop)
        return Tavo::eOk;
    // The replay reads the recorder's data with the current sub-record closed; the recorder
    // itself is cut back to where the replayed changes began.
    KtDbMemoryBlockBuffer data;
    // flushOut() ends the current sub-record, so its start is saved in case nothing is replayed
    // and recording goes on.
    const int formerStart = recorder->m_curSubRecordStart;
    Tavo::ErrorStatus es = recorder->flushOut(&data);
    (void)recorder->buffer().truncate(recorded);
    (void)recorder->buffer().setPosition(recorded);
    if (es != Tavo::eOk) {
        recorder->resetFilerStatus();
        return es;
    }
    // The replay may leave the object marked as open for undo. That bit is cleared unless it was
    // there before.
    const bool wasUndoing = (m_state & kOpenForUndo) != 0;
    int stoppedAt = -1;
    es = services->rollbackObject(db, stub(), data, stop, &stoppedAt);
    if (!wasUndoing)
        m_state &= ~kOpenForUndo;
    // The services cannot replay, so the records stay and the sub-record continues from its saved
    // start.
    if (es == Tavo::eNotApplicable) {
        recorder->m_curSubRecordStart = formerStart;
        return Tavo::eOk;
    }
    (void)recorder->buffer().truncate(stop);
    (void)recorder->buffer().setPosition(stop);
    if (resident) {
        // The level's offset goes together with its records. New records link to the sub-record
        // where the replay stopped.
        recorder->popTransactionOffset();
        recorder->m_curSubRecordStart = stoppedAt;
        // The full image may have gone with the level; the next change records one again.
        m_state &= ~kFullUndoWritten;
    }
    return es;
}

Tavo::ErrorStatus KtDbImpObject::closeAndPage(bool onlyWhenClean)
{
    (void)onlyWhenClean;
    return Tavo::eNotImplementedYet;
}

// Tells whether the next close would leave the object closed. Three cases do: a single reader,
// notify alone, and a writer with neither readers nor notify. A transaction-resident object stays
// open.
bool KtDbImpObject::isReallyClosing() const
{
    if (m_objectId.isNull() || isNotifying() || isTransactionResident())
        return false;
    const std::uint32_t open = m_state & kOpenBits;
    if (open && !(open & ~(kOpenForRead | kTransactionRead)) && readCount() == 1)
        return true;
    if (open == kOpenForNotify)
        return true;
    return (open & kOpenForWrite) && readCount() == 0 && !(open & kOpenForNotify);
}

// State.

bool KtDbImpObject::isModified() const
{
    return m_objectId.isValid()
           && (m_state
               & (kGraphicsModified | kEraseToggled | kXDataModified | kModified | kOwnerSet
                  | kOpenedForModifySent));
}

bool KtDbImpObject::isModifiedXData() const
{
    return m_objectId.isValid() && (m_state & kXDataModified);
}

bool KtDbImpObject::isModifiedGraphics() const
{
    return m_objectId.isValid() && (m_state & kGraphicsModified);
}

bool KtDbImpObject::isAProxy() const
{
    if (!m_pFacade)
        return false;
    // The class itself is compared, so a class derived from either of the two does not count.
    const KtRxClass *cls = m_pFacade->isA();
    return cls
           && (cls == ktrxFindClass(L"KtDbUndeadEntity")
               || cls == ktrxFindClass(L"KtDbUndeadObject"));
}

void KtDbImpObject::setKtDbObjectIdsInFlux(bool inFlux)
{
    inFlux ? m_state |= kIdsInFlux : m_state &= ~kIdsInFlux;
}

void KtDbImpObject::disableUndoRecording(bool disable)
{
    // An unchanged setting returns early, so the stub is not marked as modified for nothing.
    if (disable == ((m_state & kUndoDisabled) != 0))
        return;
    disable ? m_state |= kUndoDisabled : m_state &= ~kUndoDisabled;
    if (KtDbStub *own = stub())
        own->setBits(KtDbStub::kModified);
}

void KtDbImpObject::setHasSaveVersionOverride(bool hasOverride)
{
    hasOverride ? m_state |= kSaveVersionOverride : m_state &= ~kSaveVersionOverride;
}

// The slot is emptied before the recorder is deleted, so getUndoFilerPtr() cannot return a dying
// object.
void KtDbImpObject::deleteUndoFiler()
{
    if (!(m_presence & kHasUndoFiler))
        return;
    if (KtDbDwgFiler *filer = getUndoFilerPtr()) {
        setUndoFilerPtr(nullptr);
        delete filer;
    }
}

// Optional members.

void KtDbImpObject::setMember(std::uint8_t bit, const void *value, std::uint16_t size,
                              bool isDefault)
{
    // The lower presence bits pick the table entry. For bit 4 with bits 1 and 4 present, the index
    // is 5 & 3 = 1 and the offset 8: one member lies before it.
    const std::uint16_t offset = smEDataOffsetTable[m_presence & (bit - 1)];
    if (m_presence & bit) {
        // A default value is not stored: the member is taken out and its bit cleared, so plain
        // objects need no space for it.
        if (isDefault) {
            m_elastic.remove(offset, size);
            m_presence &= static_cast<std::uint8_t>(~bit);
        } else {
            m_elastic.overwrite(offset, value, size);
        }
        return;
    }
    // The bit is set after the insert has worked. If memory runs out, the member keeps reading as
    // its default.
    if (!isDefault && m_elastic.insert(offset, value, size))
        m_presence |= bit;
}

// Leaves out untouched when the member is absent. The getters rely on it: they fill in the default
// first and ignore the result.
bool KtDbImpObject::getMember(std::uint8_t bit, void *out, std::uint16_t size) const
{
    if (!(m_presence & bit))
        return false;
    m_elastic.read(smEDataOffsetTable[m_presence & (bit - 1)], out, size);
    return true;
}

KtDbReactorCollection *KtDbImpObject::getReactors() const
{
    KtDbReactorCollection *reactors = ReactorsDefVal;
    getMember(kHasReactors, &reactors, sizeof reactors);
    return reactors;
}

// The object owns its list: the former one is deleted once the slot no longer points to it.
void KtDbImpObject::setReactors(KtDbReactorCollection *reactors)
{
    KtDbReactorCollection *former = getReactors();
    // Without this test, setting the same list again would store it and then delete it.
    if (former == reactors)
        return;
    setMember(kHasReactors, &reactors, sizeof reactors, reactors == ReactorsDefVal);
    delete former;
}

KtDbXData *KtDbImpObject::getXDataPtr() const
{
    KtDbXData *xdata = XDataPtrDefVal;
    getMember(kHasXData, &xdata, sizeof xdata);
    return xdata;
}

void KtDbImpObject::setXDataPtr(KtDbXData *xdata)
{
    KtDbXData *former = getXDataPtr();
    // Same ownership as for the reactors: setting the current pointer again must not delete it.
    if (former == xdata)
        return;
    setMember(kHasXData, &xdata, sizeof xdata, xdata == XDataPtrDefVal);
    delete former;
}

KtDbObjectId KtDbImpObject::getXDictionaryId() const
{
    KtDbObjectId id = XDictionaryIdDefVal;
    getMember(kHasXDictionary, &id, sizeof id);
    return id;
}

void KtDbImpObject::setXDictionaryId(KtDbObjectId id)
{
    // A default id takes the slot out of the block.
    setMember(kHasXDictionary, &id, sizeof id, id == XDictionaryIdDefVal);
}

KtDbDwgFiler *KtDbImpObject::getUndoFilerPtr() const
{
    KtDbDwgFiler *filer = UndoFilerPtrDefVal;
    getMember(kHasUndoFiler, &filer, sizeof filer);
    return filer;
}

// Unlike the setters for reactors and extended data, this one does not delete the former value;
// deleteUndoFiler() does that.
void KtDbImpObject::setUndoFilerPtr(KtDbDwgFiler *filer)
{
    setMember(kHasUndoFiler, &filer, sizeof filer, filer == UndoFilerPtrDefVal);
}

// Reactors.

// What the reactor operations need of an implementation, over its private members.
class KtDbImpObjectReactorSide
{
public:
    // The const_cast lets const queries such as hasPersistentReactor() share the one set of
    // operations. Those that change the object are reached from non-const methods.
    explicit KtDbImpObjectReactorSide(const KtDbImpObject &imp)
        : m_imp(const_cast<KtDbImpObject &>(imp))
    {}

    KtDbReactorCollection *ownReactors() { return m_imp.getReactors(); }

    // The list belongs to the object from here on. A list it had before is deleted, so references
    // to that one end.
    KtDbReactorCollection &makeOwnReactors()
    {
        auto *list = new KtDbReactorCollection;
        m_imp.setReactors(list);
        return *list;
    }

    // Setting null deletes the list and takes its slot out of the block.
    void resetReactors() { m_imp.setReactors(nullptr); }

    KtDbStub *stub() const { return m_imp.stub(); }

    bool isNotifying() const { return m_imp.isNotifying(); }

    Tavo::ErrorStatus assertWriteEnabled(bool autoUndo, bool recordModified)
    {
        return m_imp.assertWriteEnabled(autoUndo, recordModified);
    }

    // The recorder is made by the database's undo controller; without one nothing is recorded.
    bool recordsReactorUndo() const
    {
        // A new, cancelling or rolled-back object, or one with recording off, writes no reactor
        // undo. Without an existing recorder nothing is written either.
        constexpr std::uint32_t kNoUndo = KtDbImpObject::kNewObject | KtDbImpObject::kUndoDisabled
                                          | KtDbImpObject::kCancelling;
        return !(m_imp.m_state & kNoUndo) && m_imp.database() && !m_imp.rollingBack()
               && m_imp.getUndoFilerPtr();
    }

    void writeReactorUndo(std::int16_t code, KtDbObjectId id)
    {
        KtDbDwgFiler *recorder = m_imp.getUndoFilerPtr();
        if (!recorder)
            return;
        // The record is the base class's descriptor, the code and the id, in that order; the first
        // write that fails ends it.
        if (recorder->writeAddress(KtDbObject::desc()) != Tavo::eOk
            || recorder->writeInt16(code) != Tavo::eOk)
            return;
        (void)recorder->writeSoftPointerId(id);
    }

    // The raw bit: an object without id keeps what it had too.
    bool isModifiedGraphics() const
    {
        return (m_imp.m_state & KtDbImpObject::kGraphicsModified) != 0;
    }

    void setModifiedGraphics(bool modified)
    {
        modified ? m_imp.m_state |= KtDbImpObject::kGraphicsModified
                 : m_imp.m_state &= ~KtDbImpObject::kGraphicsModified;
    }

    void sendGoodbye() { m_imp.notifyReactors(&KtDbObjectReactor::goodbye, &KtDbObject::goodbye); }

    void clearNewBit() { m_imp.m_state &= ~KtDbImpObject::kNewObject; }

private:
    // The reference is not owned: the methods below make a side on the stack for the length of one
    // call.
    KtDbImpObject &m_imp;
};

namespace {

using ImpReactorOps = KtDbObjectReactorOps<KtDbImpObjectReactorSide>;

} // namespace

void KtDbImpObject::addReactor(KtDbObjectReactor *reactor)
{
    // The reactor methods from here to sayGoodbye() leave the rules to the shared operations and
    // lend them this object through the side.
    KtDbImpObjectReactorSide side(*this);
    ImpReactorOps::addReactor(side, reactor);
}

void KtDbImpObject::removeReactor(KtDbObjectReactor *reactor)
{
    KtDbImpObjectReactorSide side(*this);
    ImpReactorOps::removeReactor(side, reactor);
}

void KtDbImpObject::addPersistentReactor(KtDbObjectId objId)
{
    KtDbImpObjectReactorSide side(*this);
    ImpReactorOps::addPersistentReactor(side, objId);
}

Tavo::ErrorStatus KtDbImpObject::removePersistentReactor(KtDbObjectId objId)
{
    KtDbImpObjectReactorSide side(*this);
    return ImpReactorOps::removePersistentReactor(side, objId);
}

Tavo::ErrorStatus KtDbImpObject::forceRemovePersistentReactor(KtDbObjectId objId)
{
    KtDbImpObjectReactorSide side(*this);
    return ImpReactorOps::forceRemovePersistentReactor(side, objId);
}

bool KtDbImpObject::hasPersistentReactor(KtDbObjectId objId) const
{
    KtDbImpObjectReactorSide side(*this);
    return ImpReactorOps::hasPersistentReactor(side, objId);
}

KtDbReactorCollection *KtDbImpObject::reactors() const
{
    KtDbImpObjectReactorSide side(*this);
    return ImpReactorOps::reactors(side);
}

void KtDbImpObject::clearPersisentReactor()
{
    KtDbImpObjectReactorSide side(*this);
    ImpReactorOps::clearPersisentReactor(side);
}

void KtDbImpObject::sayGoodbye()
{
    KtDbImpObjectReactorSide side(*this);
    ImpReactorOps::sayGoodbye(side);
}

void KtDbImpObject::notifyReactors(KtDbObjectNotifier::ReactorMember reactorMember,
                                   KtDbObjectNotifier::ObjectMember objectMember)
{
    notifyReactors(KtDbObjectNotifier::kMember, reactorMember, objectMember, nullptr);
}

void KtDbImpObject::notifyReactors(KtDbObjectNotifier::ReactorMember2 reactorMember,
                                   KtDbObjectNotifier::ObjectMember2 objectMember,
                                   const KtDbObject *second)
{
    // Most of the cost is avoided here: an object without a reactor list builds no notifier at
    // all.
    if (!hasReactorList())
        return;
    KtDbObjectNotifier notifier(KtDbObjectNotifier::kMember2, m_pFacade, second);
    // The reactor's member and the object's member are handed over as a pair, and the second
    // object goes with the notifier.
    notifier.setMembers(reactorMember, objectMember);
    PvNotifier::send(&notifier);
}

void KtDbImpObject::notifyReactors(KtDbObjectNotifier::Kind kind, const KtDbObject *data)
{
    notifyReactors(kind, nullptr, nullptr, data);
}

// The overloads for a single member and for a kind alone both end here, so the test for a list is
// made in one place.
void KtDbImpObject::notifyReactors(KtDbObjectNotifier::Kind kind,
                                   KtDbObjectNotifier::ReactorMember reactorMember,
                                   KtDbObjectNotifier::ObjectMember objectMember,
                                   const KtDbObject *data)
{
    if (!hasReactorList())
        return;
    KtDbObjectNotifier notifier(kind, m_pFacade, data);
    // For kinds such as kClosed and kCloseBatch both members are null, and the notifier goes by
    // its kind.
    notifier.setMembers(reactorMember, objectMember);
    PvNotifier::send(&notifier);
}

// Virtual operations with their defaults at this level.

Tavo::ErrorStatus KtDbImpObject::setOwnerId(KtDbObjectId owner, bool markAppended)
{
    // Only the step from no owner to an owner counts as being appended; a later change of owner
    // does not set the mark. xmitPropagateModify() reads it when the object closes.
    if (markAppended && m_ownerId.isNull() && !owner.isNull())
        m_state |= kOwnerSet;
    m_ownerId = owner;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::subOpen(KtDb::OpenMode)
{
    // This and the next two defaults agree to the step, so a class overrides them just to do work
    // or to refuse.
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::subCancel()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::subClose()
{
    return Tavo::eOk;
}

KtDb::DuplicateRecordCloning KtDbImpObject::mergeStyle() const
{
    return KtDb::kDrcIgnore;
}

bool KtDbImpObject::isAnnotative() const
{
    return false;
}

void KtDbImpObject::recvPropagateModify(const KtDbObject *) {}

void KtDbImpObject::xmitPropagateModify() const
{
    // An object without an owner is not part of the drawing's structure, so the database hears
    // nothing of it.
    if (m_ownerId.isNull())
        return;
    KtDbDatabase *db = database();
    if (!db || !g_pObjectDbServices)
        return;
    const bool isNew = (m_state & kNewObject) != 0;
    // An object that got its owner in this open is reported as appended. The close clears
    // kOwnerSet afterwards, so the next close does not report it again.
    if (m_objectId.isNull() || isNew || (m_state & kOwnerSet))
        g_pObjectDbServices->objectAppended(db, m_pFacade);
    // A change of the erased state is reported in place of a modification, with the state as it is
    // now, so erasing and unerasing share one call. An object still marked new is reported as
    // appended but not as modified.
    if (m_state & kEraseToggled)
        g_pObjectDbServices->objectErased(db, m_pFacade, isErased());
    else if (!isNew && !m_objectId.isNull())
        g_pObjectDbServices->objectModified(db, m_pFacade);
}

// The notices from here to modifiedGraphics() do nothing at this level; a class overrides those it
// wants to hear.
void KtDbImpObject::cancelled(const KtDbObject *) {}

void KtDbImpObject::copied(const KtDbObject *, const KtDbObject *) {}

void KtDbImpObject::erased(const KtDbObject *, bool) {}

void KtDbImpObject::goodbye(const KtDbObject *) {}

void KtDbImpObject::openedForModify(const KtDbObject *) {}

void KtDbImpObject::modified(const KtDbObject *) {}

void KtDbImpObject::subObjModified(const KtDbObject *, const KtDbObject *) {}

void KtDbImpObject::modifyUndone(const KtDbObject *) {}

void KtDbImpObject::modifiedXData(const KtDbObject *) {}

void KtDbImpObject::unappended(const KtDbObject *) {}

void KtDbImpObject::reappended(const KtDbObject *) {}

void KtDbImpObject::objectClosed(KtDbObjectId) {}

void KtDbImpObject::modifiedGraphics(const KtDbEntity *) {}

// From here on the defaults describe an object with nothing to draw and no graphics node.
KtGiDrawable *KtDbImpObject::drawable()
{
    return nullptr;
}

std::uint32_t KtDbImpObject::setAttributes(KtGiDrawableTraits *)
{
    return 0;
}

bool KtDbImpObject::worldDraw(KtGiWorldDraw *)
{
    return false;
}

void KtDbImpObject::viewportDraw(KtGiViewportDraw *) {}

bool KtDbImpObject::isPersistent() const
{
    return false;
}

KtDbObjectId KtDbImpObject::id() const
{
    // The id is null while the object is in no database.
    return m_objectId;
}

void KtDbImpObject::setGsNode(KtGsNode *) {}

KtGsNode *KtDbImpObject::gsNode() const
{
    return nullptr;
}

// A class without an answer of its own reports that the operation is not available and leaves the
// argument alone.
Tavo::ErrorStatus KtDbImpObject::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpObject::dxfInFields_R12(KtDbDxfFiler *)
{
    return Tavo::eNotImplementedYet;
}

KtDbObject *KtDbImpObject::entityContainer()
{
    return nullptr;
}

Tavo::ErrorStatus KtDbImpObject::copyFromContextData(KtDbObject *)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectContextDataManager *KtDbImpObject::contextDataManager() const
{
    return nullptr;
}

bool KtDbImpObject::hasXData(const wchar_t *regappName) const
{
    // A null or empty application name asks whether there is extended data at all.
    const KtDbXData *xdata = getXDataPtr();
    if (!xdata || xdata->isEmpty())
        return false;
    // find() gives a position in the data, and one at or past the end means that the application
    // has no entry.
    return !regappName || !*regappName || xdata->find(regappName) < xdata->getBinaryData().length();
}
