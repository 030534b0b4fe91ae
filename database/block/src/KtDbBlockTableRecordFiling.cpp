// Block table records on file: the DWG record of every filer kind and version with its entity
// list, the DXF BLOCK_RECORD groups, and the hooks that prepare a record for an older format and
// complete it after loading one.

#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgVersion.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFunctions.h"
#include "KtDbIdBuffer.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbStub.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <unordered_set>
#include <vector>

namespace {

/// The largest chunk of preview bytes one DXF group carries.
constexpr int kBtrPreviewChunk = 127;
/// Preview bytes are read in slices of this size, so that a damaged length allocates no more
/// than the data actually holds.
constexpr int kBtrPreviewSlice = 65536;

bool btrFilingIsAnyOf(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The live entries of a resident entity list in list order: those neither null nor erased, as
// the record's iterator skipping erased entries gives them.
void btrFilingLiveEntities(const KtDbStubContainer *list, KtDbObjectIdArray &ids)
{
    ids.setPhysicalLength(list->count());
    for (KtDbStubContainerBlock *block = list->firstBlock(); block != nullptr;
         block = block->m_pNext) {
        KtDbStub *const *entries = block->entries();
        for (unsigned i = 0; i < block->m_count; ++i) {
            KtDbStub *stub = entries[i];
            if (stub != nullptr && !stub->isSet(KtDbStub::kErased))
                ids.append(KtDbObjectId(stub));
        }
    }
}

// Whether a wblock clone filer's mapping clones objects one by one. Any other wblock
// brings a layout's entities through the layout itself, so the record lists none of them.
bool btrFilingClonesObjects(KtDbDwgFiler *filer)
{
    const KtDbDeepCloneFiler *clone = KtDbDeepCloneFiler::cast(filer);
    const KtDbImpDeepCloneFiler *imp =
            clone ? KtDbSystemInternals::getImpCloneFiler(clone) : nullptr;
    const KtDbIdMapping *mapping = imp ? imp->idMapping() : nullptr;
    return mapping && mapping->deepCloneContext() == KtDb::kDcWblkObjects;
}

PvDwgFileStreamFiler *btrFilingStream(KtDbDwgFiler *filer)
{
    return dynamic_cast<PvDwgFileStreamFiler *>(filer);
}

bool btrFilingEqualsNoCase(const wchar_t *a, const wchar_t *b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (std::towupper(static_cast<wint_t>(*a)) != std::towupper(static_cast<wint_t>(*b)))
            return false;
    }
    return *a == *b;
}

const wchar_t *btrFilingModelSpaceName()
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    return services ? services->blockModelSpaceName() : L"*Model_Space";
}

const wchar_t *btrFilingPaperSpaceName()
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    return services ? services->blockPaperSpaceName() : L"*Paper_Space";
}

KtDbObjectId btrFilingGroupId(const resbuf &rb)
{
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

/// Appends to list the entities that follow first through the previous and next links each
/// entity of an R13 to R2000 file carries, up to last, the end of the chain or an entity that
/// does not open; a chain that comes back to an entity it has visited ends there. The last id
/// appended, first when none is.
// The handles a chain walk has passed. The handles of a file's entities lie close together:
// while they lie above the first one, within a span of at most 64 handles per handle passed (a
// bit each costs no more than the list below), they are bits over that span. Otherwise a chain
// that mostly runs in ascending handle order keeps them in a sorted list, a handle above them
// all new without a search and a lower one looked for by halves; once the chain turns back they
// go into a hash set.
class BtrFilingVisited
{
public:
    explicit BtrFilingVisited(std::uint64_t first) : m_base(first), m_bits(1, 1) {}

    /// False when handle was passed already.
    bool insert(std::uint64_t handle)
    {
        if (m_bitmap) {
            if (handle >= m_base) {
                const std::uint64_t offset = handle - m_base;
                const std::uint64_t word = offset / 64;
                if (word < m_bits.size() || grow(word)) {
                    const std::uint64_t bit = std::uint64_t(1) << (offset % 64);
                    if (m_bits[word] & bit)
                        return false;
                    m_bits[word] |= bit;
                    ++m_count;
                    return true;
                }
            }
            toList();
        }
        if (m_turned)
            return m_set.insert(handle).second;
        if (handle > m_ascending.back()) {
            m_ascending.push_back(handle);
            return true;
        }
        if (std::binary_search(m_ascending.begin(), m_ascending.end(), handle))
            return false;
        m_set.reserve(m_ascending.size() * 2);
        m_set.insert(m_ascending.begin(), m_ascending.end());
        m_set.insert(handle);
        std::vector<std::uint64_t>().swap(m_ascending);
        m_turned = true;
        return true;
    }

private:
    // Room for bit word; false when the span would cost more than the list.
    bool grow(std::uint64_t word)
    {
        constexpr std::uint64_t kFreeWords = 512;
        if (word >= m_count + 1 + kFreeWords)
            return false;
        const std::uint64_t words = std::min(std::max<std::uint64_t>(word + 1, m_bits.size() * 2),
                                             m_count + 1 + kFreeWords);
        m_bits.resize(static_cast<std::size_t>(words), 0);
        return true;
    }

    // The handles passed, in order, into the sorted list.
    void toList()
    {
        m_ascending.reserve(static_cast<std::size_t>(m_count) + 1);
        for (std::size_t w = 0; w < m_bits.size(); ++w) {
            for (std::uint64_t bits = m_bits[w]; bits != 0; bits &= bits - 1)
                m_ascending.push_back(m_base + w * 64
                                      + static_cast<unsigned>(__builtin_ctzll(bits)));
        }
        std::vector<std::uint64_t>().swap(m_bits);
        m_bitmap = false;
    }

    std::uint64_t m_base;
    std::vector<std::uint64_t> m_bits;
    std::uint64_t m_count = 1;
    bool m_bitmap = true;
    std::vector<std::uint64_t> m_ascending;
    std::unordered_set<std::uint64_t> m_set;
    bool m_turned = false;
};

// One entity of the chain while it is open for read: joined to the list (all but the first),
// and its links taken (all but the last).
struct BtrFilingChainStep
{
    KtDbStubContainer *list = nullptr;
    KtDbObjectId id;
    KtDbObjectId last;
    bool appended = false;
    bool linked = false;
    KtDbObjectId next;
};

void btrFilingChainVisit(KtDbObject *object, void *context)
{
    auto &step = *static_cast<BtrFilingChainStep *>(context);
    if (step.list != nullptr) {
        step.appended = step.list->append(step.id, KtDbImpBlockTableRecord::kEntityPageCapacity)
                        == Tavo::eOk;
        if (!step.appended || step.id == step.last)
            return;
    }
    step.linked = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(object))
                          ->detachEntityStubNext(step.next);
}

KtDbObjectId btrFilingFollowChain(KtDbStubContainer *list, KtDbObjectId first, KtDbObjectId last)
{
    KtDbObjectId reached = first;
    if (first.isNull() || first == last)
        return reached;
    BtrFilingVisited visited(first.handle().value());
    // Each entity is opened once: the open that tells that it is there and is an entity also
    // reads its links, and it is closed before the following one is read.
    const KtRxClass *entityClass = KtDbEntity::desc();
    BtrFilingChainStep step;
    step.id = first;
    step.last = last;
    KtDbStub *stub = first;
    if (stub->visitForRead(entityClass, true, btrFilingChainVisit, &step) != Tavo::eOk)
        return reached;
    for (;;) {
        if (!step.linked || step.next.isNull() || !visited.insert(step.next.handle().value()))
            break;
        const KtDbObjectId next = step.next;
        step = BtrFilingChainStep{list, next, last};
        stub = next;
        if (stub->visitForRead(entityClass, true, btrFilingChainVisit, &step) != Tavo::eOk
            || !step.appended)
            break;
        reached = next;
        if (next == last)
            break;
    }
    return reached;
}

} // namespace

void KtDbImpBlockTableRecord::takePostponedEntityChain()
{
    if (!m_entityListPostponed || m_pEntityList == nullptr)
        return;
    m_entityListPostponed = false;
    const KtDbObjectId first(m_pEntityList->first());
    const KtDbObjectId last(m_pEntityList->last());
    m_pEntityList->clear();
    if (first.isNull())
        return;
    (void)m_pEntityList->append(first, kEntityPageCapacity);
    const KtDbObjectId reached = btrFilingFollowChain(m_pEntityList, first, last);
    if (!last.isNull() && last != reached)
        (void)m_pEntityList->append(last, kEntityPageCapacity);
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::entityContainer_dwgOutFields(KtDbDwgFiler *filer) const
{
    const int kind = filer->filerType();
    if (kind == KtDb::kUndoFiler)
        return filer->filerStatus();
    const int version = filerVersion(filer);
    if (kind == KtDb::kWblockCloneFiler && !m_layoutId.isNull() && !btrFilingClonesObjects(filer)) {
        (void)filer->writeInt32(0);
        return filer->filerStatus();
    }

    // The live entries in list order.
    KtDbObjectIdArray ids;
    if (m_pEntityList != nullptr && m_entitiesResident)
        btrFilingLiveEntities(m_pEntityList, ids);

    if (kind == KtDb::kFileFiler && version <= KtDb::kDwgAC1015) {
        const KtDbObjectId first = ids.isEmpty() ? KtDbObjectId() : ids.first();
        const KtDbObjectId last = ids.isEmpty() ? KtDbObjectId() : ids.last();
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(first));
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(last));
        PvDwgFileStreamFiler *stream = btrFilingStream(filer);
        const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
        const auto fileVersion = static_cast<KtDb::KtDbDwgVersion>(version);
        KtDbObjectId previous;
        for (int i = 0; i < ids.length(); ++i) {
            // An entity whose open for read nobody would hear of stays closed while the
            // writer's filer notes its neighbours.
            if (stream != nullptr && db != nullptr && db->savePassesBy(ids[i], fileVersion, false)
                && stream->noteChainLinks(ids[i], previous,
                                          i + 1 < ids.length() ? ids[i + 1] : KtDbObjectId())) {
                previous = ids[i];
                stream->queueReference(ids[i], KtDb::kHardOwnershipRef);
                continue;
            }
            KtDbObject *object = nullptr;
            const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead);
            if (es != Tavo::eOk)
                return es;
            const KtDbObjectId next = i + 1 < ids.length() ? ids[i + 1] : KtDbObjectId();
            // The writer's filer keeps the neighbours for the entity's record: the entity is
            // not given them to hold.
            if (KtDbEntity *entity = KtDbEntity::cast(object)) {
                if (stream == nullptr || !stream->noteChainLinks(ids[i], previous, next))
                    static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
                            ->attachEntityStub(previous, next);
            }
            previous = ids[i];
            if (stream != nullptr)
                stream->queueReference(ids[i], KtDb::kHardOwnershipRef);
            (void)object->close();
        }
        return filer->filerStatus();
    }
    if (kind == KtDb::kFileFiler) {
        // The file keeps the ids in the handle stream, apart from the count.
        for (const KtDbObjectId &id : ids)
            (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(id));
        (void)filer->writeInt32(ids.length());
        return filer->filerStatus();
    }
    (void)filer->writeInt32(ids.length());
    for (const KtDbObjectId &id : ids)
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(id));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::xrefModelSpaceDwgOut(KtDbDwgFiler *filer) const
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    const KtDbObjectId modelSpace =
            services ? services->blockModelSpaceId(m_xrefDatabase) : KtDbObjectId();
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, modelSpace, KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    Tavo::ErrorStatus result = Tavo::eNotThatKindOfClass;
    if (KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object))
        result = static_cast<const KtDbImpBlockTableRecord *>(
                         KtDbSystemInternals::getImpObject(record))
                         ->entityContainer_dwgOutFields(filer);
    (void)object->close();
    return result;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int kind = filer->filerType();
    const int version = filerVersion(filer);
    if (!btrFilingIsAnyOf(kind, {KtDb::kFileFiler, KtDb::kIdXlateFiler, KtDb::kDeepCloneFiler,
                                 KtDb::kWblockCloneFiler}))
        (void)filer->writeString(m_indexedName);
    (void)filer->writeBool(hasRecordFlag(kAnonymous));
    (void)filer->writeBool(hasRecordFlag(kHasAttributeDefinitions));
    (void)filer->writeBool(hasRecordFlag(kFromXref));
    (void)filer->writeBool(hasRecordFlag(kFromOverlay));
    if (version > KtDb::kDwgAC1014)
        (void)filer->writeBool((m_blockFlags & kUnloaded) != 0);
    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_blockBeginId));

    if (hasRecordFlag(kFromXref) || hasRecordFlag(kFromOverlay)) {
        if (kind == KtDb::kCopyFiler || kind == KtDb::kPageFiler) {
            (void)filer->writeInt16(static_cast<short>(m_blockFlags));
            if (isResolved())
                (void)filer->writeAddress(m_xrefDatabase);
        } else if ((kind == KtDb::kIdFiler || kind == KtDb::kPurgeFiler) && m_xrefDatabase) {
            // The id and purge walks reach the entities of the attached drawing's model space.
            if ((es = xrefModelSpaceDwgOut(filer)) != Tavo::eOk)
                return es;
        }
    } else if ((es = entityContainer_dwgOutFields(filer)) != Tavo::eOk) {
        return es;
    }

    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_blockEndId));
    (void)filer->writePoint3d(m_origin);
    (void)filer->writeString(m_xrefPath.fileName());
    if (version > KtDb::kDwgAC1014) {
        const bool undo = kind == KtDb::kUndoFiler;
        for (const KtDbObjectId &id : m_blockReferenceIds) {
            if (id.isNull() || (!undo && id.isErased()))
                continue;
            (void)filer->writeUInt8(1);
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(id));
        }
        for (const KtDbObjectId &id : m_nestedXrefIds) {
            if (id.isNull() || id.isErased())
                continue;
            (void)filer->writeUInt8(2);
            (void)filer->writeSoftPointerId(KtDbSoftPointerId(id));
        }
        (void)filer->writeUInt8(0);
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_layoutId));
        (void)filer->writeString(m_comments);
        (void)filer->writeInt32(m_previewIcon.length());
        if (!m_previewIcon.isEmpty())
            (void)filer->writeBytes(m_previewIcon.asArrayPtr(),
                                    static_cast<unsigned int>(m_previewIcon.length()));
    }
    if (version > KtDb::kDwgAC1018) {
        (void)filer->writeInt16(m_insertUnits);
        (void)filer->writeBool(m_explodable);
        (void)filer->writeUInt8(m_blockScaling);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int kind = filer->filerType();
    const int version = filerVersion(filer);
    const bool resolvedAsRead = isResolved();

    KtString stored;
    (void)KtDbSymbolTableRecordImp::getName(stored);
    switch (kind) {
    case KtDb::kFileFiler:
        m_blockFlags &= static_cast<std::uint16_t>(~(kXrefStateStale | kIndexBits));
        (void)setFlags(static_cast<std::uint16_t>(flags() & ~kResolved));
        m_indexedName = stored;
        break;
    case KtDb::kIdXlateFiler:
        break;
    case KtDb::kDeepCloneFiler:
    case KtDb::kWblockCloneFiler:
        m_indexedName = stored;
        break;
    default:
        if ((es = filer->readString(m_indexedName)) != Tavo::eOk)
            return es;
        break;
    }

    const std::uint16_t recordBits[] = {kAnonymous, kHasAttributeDefinitions, kFromXref,
                                        kFromOverlay};
    for (std::uint16_t bit : recordBits) {
        bool on = false;
        if ((es = filer->readBool(&on)) != Tavo::eOk)
            return es;
        (void)setFlags(static_cast<std::uint16_t>(on ? (flags() | bit) : (flags() & ~bit)));
    }
    if (version > KtDb::kDwgAC1014) {
        bool unloaded = false;
        if ((es = filer->readBool(&unloaded)) != Tavo::eOk)
            return es;
        setBlockFlag(kUnloaded, unloaded);
    }
    KtDbHardOwnershipId beginId;
    if ((es = filer->readHardOwnershipId(&beginId)) != Tavo::eOk)
        return es;
    m_blockBeginId = beginId;

    if (hasRecordFlag(kFromXref) || hasRecordFlag(kFromOverlay)) {
        if (kind == KtDb::kUndoFiler) {
            if (!(resolvedAsRead && m_xrefDatabase != nullptr))
                (void)setFlags(static_cast<std::uint16_t>(flags() & ~kResolved));
        } else {
            (void)setFlags(static_cast<std::uint16_t>(flags() & ~kResolved));
            m_blockFlags &= static_cast<std::uint16_t>(~kXrefStateStale);
            if (kind == KtDb::kCopyFiler || kind == KtDb::kPageFiler) {
                short word = 0;
                if ((es = filer->readInt16(&word)) != Tavo::eOk)
                    return es;
                m_blockFlags = static_cast<std::uint16_t>(word);
                if (resolvedAsRead) {
                    void *address = nullptr;
                    if ((es = filer->readAddress(&address)) != Tavo::eOk)
                        return es;
                    m_xrefDatabase = static_cast<KtDbDatabase *>(address);
                }
            }
            if (kind == KtDb::kFileFiler)
                (void)setFlags(static_cast<std::uint16_t>(flags() & ~(kResolved | kReferenced)));
        }
        if (btrFilingIsAnyOf(kind, {KtDb::kUndoFiler, KtDb::kFileFiler, KtDb::kIdXlateFiler,
                                    KtDb::kDeepCloneFiler, KtDb::kWblockCloneFiler})
            && !m_entitiesResident) {
            setSubContainer(nullptr, false);
            m_entitiesResident = true;
        }
    } else if (kind == KtDb::kFileFiler && version <= KtDb::kDwgAC1015) {
        KtDbSoftPointerId first;
        KtDbSoftPointerId last;
        if ((es = filer->readSoftPointerId(&first)) != Tavo::eOk
            || (es = filer->readSoftPointerId(&last)) != Tavo::eOk)
            return es;
        if (m_pEntityList == nullptr) {
            m_pEntityList = new KtDbStubContainer(kChainPageCapacity);
            m_pEntityList->m_id1 = objectId();
            m_pEntityList->m_flags = kOwnedList;
        }
        if (!first.isNull())
            (void)m_pEntityList->append(first, kChainPageCapacity);
        // While the drawing loads, its entities are not followed from inside a record's read:
        // the list keeps the first and the last, and the database completes it once the file's
        // header part is in (takePostponedEntityChain).
        const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
        m_entityListPostponed =
                db != nullptr && db->blockContainersPostponed() && !first.isNull() && first != last;
        const KtDbObjectId reached =
                m_entityListPostponed ? first : btrFilingFollowChain(m_pEntityList, first, last);
        if (!last.isNull() && last != reached)
            (void)m_pEntityList->append(last, kChainPageCapacity);
        // The loader follows the entities' chain links from the first and completes the list.
        if (PvDwgFileStreamFiler *stream = btrFilingStream(filer); stream && !first.isNull())
            stream->queueReference(first, KtDb::kSoftOwnershipRef);
    } else if (kind == KtDb::kCopyFiler) {
        int count = 0;
        if ((es = filer->readInt32(&count)) != Tavo::eOk)
            return es;
        if (count < 0)
            return Tavo::eDwgObjectImproperlyRead;
        for (int i = 0; i < count; ++i) {
            KtDbHardOwnershipId dropped;
            if ((es = filer->readHardOwnershipId(&dropped)) != Tavo::eOk)
                return es;
        }
    } else if (kind != KtDb::kUndoFiler) {
        int count = 0;
        if ((es = filer->readInt32(&count)) != Tavo::eOk)
            return es;
        if (count < 0)
            return Tavo::eDwgObjectImproperlyRead;
        if (kind == KtDb::kIdXlateFiler && m_pEntityList != nullptr)
            m_pEntityList->clear();
        if (count > 0 && m_pEntityList == nullptr) {
            m_pEntityList = new KtDbStubContainer(kEntityPageCapacity);
            m_pEntityList->m_id1 = objectId();
            m_pEntityList->m_flags = kOwnedList;
        }
        // A file's split filer reads the ids in one call, each appended as it is read; any
        // other filer one id at a time, a count larger than the data ending at its error.
        auto *split = kind == KtDb::kFileFiler && count > 0
                              ? dynamic_cast<PvDwgFSplitStreamFiler *>(filer)
                              : nullptr;
        if (split != nullptr
            && (es = split->readHardOwnershipIds(static_cast<std::uint32_t>(count), *m_pEntityList,
                                                 kEntityPageCapacity))
                       != Tavo::eOk)
            return es;
        for (int i = 0; split == nullptr && i < count; ++i) {
            KtDbHardOwnershipId id;
            if ((es = filer->readHardOwnershipId(&id)) != Tavo::eOk)
                return es;
            // A translation that takes an entity out of the block leaves its id null.
            if (kind == KtDb::kIdXlateFiler && id.isNull())
                continue;
            if ((es = m_pEntityList->append(id, kEntityPageCapacity)) != Tavo::eOk)
                return es;
        }
    }

    m_blockFlags &= static_cast<std::uint16_t>(~(kDoNotDraw | 0x100));
    KtDbHardOwnershipId endId;
    KtString path;
    if ((es = filer->readHardOwnershipId(&endId)) != Tavo::eOk
        || (es = filer->readPoint3d(&m_origin)) != Tavo::eOk
        || (es = filer->readString(path)) != Tavo::eOk)
        return es;
    m_blockEndId = endId;
    m_xrefPath.setFileName(path.kwszPtr(), database(), filer->filerType() == KtDb::kFileFiler);

    if (version > KtDb::kDwgAC1014) {
        m_blockReferenceIds.removeAll();
        m_blockReferenceIdsSorted = 0;
        dropReferenceHash();
        m_nestedXrefIds.removeAll();
        for (;;) {
            unsigned char marker = 0;
            if ((es = filer->readUInt8(&marker)) != Tavo::eOk)
                return es;
            if (marker == 0)
                break;
            KtDbSoftPointerId id;
            if ((es = filer->readSoftPointerId(&id)) != Tavo::eOk)
                return es;
            if (marker == 2) {
                m_nestedXrefIds.append(id);
            } else if (marker == 1) {
                // A file read drops every id: the references register again as they load.
                const bool keep = kind == KtDb::kUndoFiler
                                  || (kind != KtDb::kFileFiler && !id.isNull() && !id.isErased());
                if (keep)
                    m_blockReferenceIds.append(id);
            }
        }
        KtDbHardPointerId layout;
        int length = 0;
        if ((es = filer->readHardPointerId(&layout)) != Tavo::eOk
            || (es = filer->readString(m_comments)) != Tavo::eOk
            || (es = filer->readInt32(&length)) != Tavo::eOk)
            return es;
        m_layoutId = layout;
        if (length < 0)
            return Tavo::eDwgObjectImproperlyRead;
        m_previewIcon.setLogicalLength(0);
        while (m_previewIcon.length() < length) {
            const int at = m_previewIcon.length();
            const int slice = std::min(kBtrPreviewSlice, length - at);
            m_previewIcon.setLogicalLength(at + slice);
            if ((es = filer->readBytes(m_previewIcon.asArrayPtr() + at,
                                       static_cast<unsigned int>(slice)))
                != Tavo::eOk) {
                m_previewIcon.setLogicalLength(0);
                return es;
            }
        }
    }
    if (version > KtDb::kDwgAC1018) {
        unsigned char scaling = 0;
        if ((es = filer->readInt16(&m_insertUnits)) != Tavo::eOk
            || (es = filer->readBool(&m_explodable)) != Tavo::eOk
            || (es = filer->readUInt8(&scaling)) != Tavo::eOk)
            return es;
        m_blockScaling = scaling;
    }

    if (kind == KtDb::kFileFiler)
        presentStoredName(version);
    if (kind == KtDb::kUndoFiler)
        m_blockFlags |= kDrawOrderStale;
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    if (version > KtDb::kDwgAC1014) {
        if (filer->filerType() == KtDb::kBagFiler)
            (void)filer->writeObjectId(360, m_blockBeginId);
        (void)filer->writeObjectId(340, m_layoutId);
        for (int at = 0; at < m_previewIcon.length(); at += kBtrPreviewChunk) {
            hqs_binary chunk{};
            chunk.clen =
                    static_cast<short>(std::min(kBtrPreviewChunk, m_previewIcon.length() - at));
            chunk.buf = reinterpret_cast<char *>(
                    const_cast<std::uint8_t *>(m_previewIcon.asArrayPtr() + at));
            if (filer->writeBChunk(310, chunk) != Tavo::eOk)
                return filer->filerStatus();
        }
        if (!m_blockReferenceIds.isEmpty()) {
            (void)filer->writeString(102, L"{BLKREFS");
            for (const KtDbObjectId &id : m_blockReferenceIds) {
                if (!id.isNull())
                    (void)filer->writeObjectId(331, id);
            }
            for (const KtDbObjectId &id : m_nestedXrefIds) {
                if (!id.isNull())
                    (void)filer->writeObjectId(332, id);
            }
            (void)filer->writeString(102, L"}");
        }
    }
    if (version > KtDb::kDwgAC1018) {
        (void)filer->writeInt16(70, m_insertUnits);
        (void)filer->writeUInt8(280, m_explodable ? 1 : 0);
        (void)filer->writeUInt8(281, m_blockScaling);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbBlockTableRecord"))
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    m_previewIcon.setLogicalLength(0);
    m_blockReferenceIds.removeAll();
    m_blockReferenceIdsSorted = 0;
    dropReferenceHash();
    m_nestedXrefIds.removeAll();
    if (filer->filerType() == KtDb::kFileFiler) {
        m_blockBeginId = dxfPlaceholderId();
        m_blockEndId = dxfPlaceholderId();
        // A name read from a file is the name the block was filed with, index included: the
        // table must not append another when it takes the record.
        m_blockFlags &= static_cast<std::uint16_t>(~kIndexBits);
    }
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2:
            if (rb.resval.rstring != nullptr && *rb.resval.rstring) {
                m_indexedName = rb.resval.rstring;
                (void)_rawSetName(rb.resval.rstring);
            }
            break;
        case 70:
            m_insertUnits = rb.resval.rint;
            break;
        case 102: {
            if (rb.resval.rstring == nullptr || std::wcscmp(rb.resval.rstring, L"{BLKREFS") != 0)
                break;
            int depth = 1;
            while (depth > 0 && filer->readResBuf(&rb) == Tavo::eOk) {
                if (rb.restype == 102 && rb.resval.rstring != nullptr) {
                    if (rb.resval.rstring[0] == L'{')
                        ++depth;
                    else if (rb.resval.rstring[0] == L'}')
                        --depth;
                } else if (rb.restype == 331) {
                    const KtDbObjectId id = btrFilingGroupId(rb);
                    if (id.isNull() ? !m_blockReferenceIds.contains(id) : !hasReference(id))
                        m_blockReferenceIds.append(id);
                } else if (rb.restype == 332) {
                    m_nestedXrefIds.append(btrFilingGroupId(rb));
                }
            }
            break;
        }
        case 280:
            m_explodable = rb.resval.rint != 0;
            break;
        case 281:
            m_blockScaling = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 310:
            if (rb.resval.rbinary.buf != nullptr && rb.resval.rbinary.clen > 0) {
                const auto *bytes = reinterpret_cast<const std::uint8_t *>(rb.resval.rbinary.buf);
                for (int i = 0; i < rb.resval.rbinary.clen; ++i)
                    m_previewIcon.append(bytes[i]);
            }
            break;
        case 340:
            m_layoutId = btrFilingGroupId(rb);
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

// ---- Older formats --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                            KtDbObject *&replaceObj,
                                                            KtDbObjectId &replaceId,
                                                            bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    exchangeXData = false;
    // The base may give the record a name an older file holds; it comes back after the save.
    bool ownDictionary = false;
    if (version <= KtDb::kDwgAC1014) {
        (void)KtDbSymbolTableRecordImp::getName(m_storedNameBeforeSave);
        m_indexedNameBeforeSave = presentedName();
        m_indexBitsBeforeSave = static_cast<std::uint16_t>(m_blockFlags & kIndexBits);
        ownDictionary = isOwnExtensionDictionary(extensionDictionary());
    }
    (void)KtDbSymbolTableRecordImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // The long name went into the record's own dictionary: the file notes that it stays.
    KtDbObject *dictionary = nullptr;
    KtDbXrecord *xrecord = nullptr;
    if (ownDictionary && openRoundTrip(false, dictionary, xrecord) == Tavo::eOk) {
        noteKeptDictionary(xrecord, database());
        (void)xrecord->close();
        (void)dictionary->close();
    }
    // An R12 file leaves out the blocks it cannot hold, and the block table renames the spaces
    // for the time of the write: the drawing keeps every record as it is.
    if (version <= KtDb::kDwgAC1009)
        return Tavo::eOk;

    KtDbBlockTableRecord *record = blockFacade();
    KtDbBlockBegin *begin = nullptr;
    if (openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk && begin != nullptr)
        (void)begin->close();
    KtDbBlockEnd *end = nullptr;
    if (openBlockEnd(end, KtDb::kForRead) == Tavo::eOk && end != nullptr)
        (void)end->close();

    // Files up to 2007 know a dynamic block's representation only as an anonymous block whose
    // true-name data carries the name.
    if (version <= KtDb::kDwgAC1021 && !hasRecordFlag(kAnonymous) && record != nullptr) {
        resbuf *xdata = record->xData(L"AcDbDynamicBlockTrueName");
        if (xdata != nullptr && xdata->rbnext != nullptr) {
            KtString stored;
            (void)KtDbSymbolTableRecordImp::getName(stored);
            resbuf *trueName = xdata->rbnext;
            if (trueName->restype != 1000 || trueName->resval.rstring == nullptr
                || std::wcscmp(trueName->resval.rstring, stored.kwszPtr()) != 0) {
                (void)ktutRelRbItemContent(*trueName);
                if (ktutSetResbuf(trueName, 1000, stored.kwszPtr(), 0))
                    (void)record->setXData(xdata);
            }
            // The anonymous name is the file's only: the drawing takes its own back after.
            if (version > KtDb::kDwgAC1014) {
                m_storedNameBeforeSave = stored;
                m_indexedNameBeforeSave = presentedName();
                m_indexBitsBeforeSave = static_cast<std::uint16_t>(m_blockFlags & kIndexBits);
            }
            (void)setName(L"*U");
            m_anonymousForSave = true;
        }
        if (xdata != nullptr)
            (void)ktutRelRb(xdata);
    }

    // Files up to R14 keep no unloaded bit: an unloaded external reference says so by an
    // "ACAD_UNLOAD" entry in its extension dictionary, which loading turns back into the bit.
    if (version <= KtDb::kDwgAC1014 && hasRecordFlag(kFromXref) && (m_blockFlags & kUnloaded) != 0
        && record != nullptr) {
        if (extensionDictionary().isNull() || extensionDictionary().isErased())
            (void)record->createExtensionDictionary();
        KtDbObject *object = nullptr;
        if (extensionDictionary().isNull()
            || ktdbOpenKtDbObject(object, extensionDictionary(), KtDb::kForWrite) != Tavo::eOk)
            return Tavo::eNotOpenForWrite;
        KtDbDictionary *dictionary = KtDbDictionary::cast(object);
        if (dictionary == nullptr) {
            (void)object->close();
            return Tavo::eNotOpenForWrite;
        }
        auto *marker = new KtDbIdBuffer(8);
        KtDbObjectId markerId;
        if (dictionary->setAt(L"ACAD_UNLOAD", marker, markerId) == Tavo::eOk)
            (void)marker->close();
        else
            delete marker;
        (void)dictionary->close();
    }

    if (hasRecordFlag(kFromXref) || hasRecordFlag(kFromOverlay) || m_pEntityList == nullptr
        || !m_entitiesResident || record == nullptr)
        return Tavo::eOk;

    KtDbObjectIdArray ids;
    btrFilingLiveEntities(m_pEntityList, ids);
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    for (const KtDbObjectId &id : ids) {
        // An entity its decompose leaves alone, whose open nobody would hear of, stays closed.
        if (db != nullptr && db->savePassesBy(id, version, true))
            continue;
        // A locked layer keeps the user from editing, not the file from holding the entity.
        KtDbObject *object = nullptr;
        if (ktdbForceOpenObjectOnLockedLayer(object, id, KtDb::kForWrite) != Tavo::eOk)
            continue;
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        if (object->decomposeForSave(version, replacement, replacementId, exchange) == Tavo::eOk) {
            if (!replacementId.isNull() && replacement == nullptr) {
                if (object->swapIdWith(replacementId, exchange) != Tavo::eOk) {
                    KtDbObject *other = nullptr;
                    if (ktdbOpenKtDbObject(other, replacementId, KtDb::kForWrite) == Tavo::eOk) {
                        (void)other->erase(true);
                        (void)other->close();
                    }
                } else {
                    (void)object->erase(true);
                }
            } else if (replacement != nullptr && replacementId.isNull()) {
                if (object->handOverTo(replacement, !exchange) == Tavo::eObjectToBeDeleted) {
                    (void)replacement->close();
                    delete object;
                    continue;
                }
                delete replacement;
            }
        }
        (void)object->close();
    }
    return Tavo::eOk;
}

void KtDbImpBlockTableRecord::presentStoredName(int version)
{
    KtString stored;
    (void)KtDbSymbolTableRecordImp::getName(stored);
    m_indexedName = stored;
    if (stored.length() <= 2 || stored.kwszPtr()[0] != L'*')
        return;
    const wchar_t lastChar = stored.kwszPtr()[stored.length() - 1];
    if (std::iswdigit(static_cast<wint_t>(lastChar))) {
        KtString copy = stored;
        KtString presented;
        setIndexBits(!verifyNameWithIndex(copy, presented, version));
    } else if (hasRecordFlag(kAnonymous)
               && (btrFilingEqualsNoCase(stored.kwszPtr(), btrFilingModelSpaceName())
                   || btrFilingEqualsNoCase(stored.kwszPtr(), btrFilingPaperSpaceName()))) {
        (void)setFlags(static_cast<std::uint16_t>(flags() & ~kAnonymous));
    }
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::composeForLoad(KtDbObject *object, int fileType,
                                                          KtDb::KtDbDwgVersion version)
{
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    if (m_anonymousForSave && db != nullptr && db->isTakingBackSave()) {
        m_anonymousForSave = false;
        takeBackName(KtString(), version, true);
    }
    if (version <= KtDb::kDwgAC1009) {
        KtString stored;
        (void)KtDbSymbolTableRecordImp::getName(stored);
        const wchar_t *space = nullptr;
        if (btrFilingEqualsNoCase(stored.kwszPtr(), L"$MODEL_SPACE"))
            space = btrFilingModelSpaceName();
        else if (btrFilingEqualsNoCase(stored.kwszPtr(), L"$PAPER_SPACE"))
            space = btrFilingPaperSpaceName();
        if (space != nullptr) {
            (void)_rawSetName(space);
            m_indexedName = space;
        } else {
            KtString copy = m_indexedName.isEmpty() ? stored : m_indexedName;
            KtString presented;
            if (!verifyNameWithIndex(copy, presented, KtDb::kDwgAC1027))
                (void)setName(L"*U");
        }
    }
    if (version <= KtDb::kDwgAC1014)
        dropR14DictionaryEntries();
    if (version <= KtDb::kDwgAC1018) {
        (void)readBlockTableRecordData();
        (void)getBlockInsertUnits();
    }
    KtDbObject *dictionary = nullptr;
    KtDbXrecord *xrecord = nullptr;
    if (openRoundTrip(false, dictionary, xrecord) == Tavo::eOk) {
        m_keepDictionaryOnLoad = takeKeptDictionaryNote(xrecord, database());
        (void)xrecord->close();
        (void)dictionary->close();
    }
    return KtDbSymbolTableRecordImp::composeForLoad(object, fileType, version);
}

void KtDbImpBlockTableRecord::takeBackName(const KtString &name, KtDb::KtDbDwgVersion version,
                                           bool afterSave)
{
    if (afterSave) {
        (void)_rawSetName(m_storedNameBeforeSave.kwszPtr());
        m_indexedName = m_indexedNameBeforeSave;
        m_blockFlags =
                static_cast<std::uint16_t>((m_blockFlags & ~kIndexBits) | m_indexBitsBeforeSave);
        resortOwnerIndex();
    } else {
        // An older file keeps the name a newer one gave the block (bloko, *Paper_Space0) beside
        // the short one it holds (BLOKO, *PAPER_SPACE). The record stores the name it takes
        // back as it stands and presents it: a DWG file holds only the stored name, so a later
        // save keeps the spelling.
        KtDbSymbolTableRecordImp::takeBackName(name, version, false);
        presentStoredName(version);
    }
    m_storedNameBeforeSave = KtString();
    m_indexedNameBeforeSave = KtString();
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getBlockInsertUnits()
{
    resbuf *chain = facade()->xData(L"ACAD");
    std::int16_t units = 0;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 1000 || rb->resval.rstring == nullptr
            || std::wcscmp(rb->resval.rstring, L"DesignCenter Data") != 0)
            continue;
        const resbuf *a = rb->rbnext;
        const resbuf *b = a ? a->rbnext : nullptr;
        const resbuf *c = b ? b->rbnext : nullptr;
        if (a && b && c && a->restype == 1002 && b->restype == 1070 && c->restype == 1070)
            units = c->resval.rint;
        break;
    }
    if (chain != nullptr)
        (void)ktutRelRb(chain);
    if (units != 0)
        m_insertUnits = units;
    return Tavo::eOk;
}

namespace {

/// The integer value of an extended-data or xrecord item; 0 for an item that holds none.
long btrFilingItemValue(const resbuf *rb)
{
    const int code = rb->restype;
    if ((code >= 90 && code <= 99) || code == 1071)
        return rb->resval.rlong;
    if (code >= 160 && code <= 169)
        return static_cast<long>(rb->resval.rint64);
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289)
        || (code >= 290 && code <= 299) || (code >= 370 && code <= 389)
        || (code >= 400 && code <= 409) || code == 1070)
        return rb->resval.rint;
    return 0;
}

/// Erases the object of entry key in dictionary (open for write) and removes the entry; false
/// when there is none.
bool btrFilingDropEntry(KtDbDictionary *dictionary, const wchar_t *key)
{
    KtDbObjectId id;
    if (dictionary->getAt(key, id) != Tavo::eOk)
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk) {
        (void)object->erase();
        (void)object->close();
    }
    (void)dictionary->remove(id);
    return true;
}

} // namespace

void KtDbImpBlockTableRecord::dropR14DictionaryEntries()
{
    const KtDbObjectId dictionaryId = extensionDictionary();
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull() || dictionaryId.isErased()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForWrite) != Tavo::eOk)
        return;
    if (KtDbDictionary *dictionary = KtDbDictionary::cast(object)) {
        bool removed = btrFilingDropEntry(dictionary, L"ACAD_BLKREFS");
        if (hasRecordFlag(kFromXref) && btrFilingDropEntry(dictionary, L"ACAD_UNLOAD")) {
            m_blockFlags = static_cast<std::uint16_t>(m_blockFlags | kUnloaded);
            removed = true;
        }
        if (removed && dictionary->numEntries() == 0)
            (void)object->erase();
    }
    (void)object->close();
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::readBlockTableRecordData()
{
    const KtDbObjectId dictionaryId = extensionDictionary();
    KtDbObject *object = nullptr;
    if (dictionaryId.isNull() || dictionaryId.isErased()
        || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    KtDbObject *dataObject = nullptr;
    if (!dictionary
        || dictionary->getAt(L"AcDbBlockTableRecordData", dataObject, KtDb::kForWrite)
                   != Tavo::eOk) {
        (void)object->close();
        return Tavo::eOk;
    }
    KtDbDictionary *data = KtDbDictionary::cast(dataObject);
    KtDbObject *editObject = nullptr;
    if (data && data->getAt(L"Edit", editObject, KtDb::kForWrite) == Tavo::eOk) {
        if (const KtDbXrecord *edit = KtDbXrecord::cast(editObject)) {
            resbuf *chain = nullptr;
            if (edit->rbChain(&chain) == Tavo::eOk && chain) {
                // The first item is the data's own; scaling and explodability follow.
                const resbuf *scaling = chain->rbnext;
                const resbuf *explodable = scaling ? scaling->rbnext : nullptr;
                if (scaling)
                    m_blockScaling = static_cast<std::uint8_t>(btrFilingItemValue(scaling) & 0xff);
                if (explodable)
                    m_explodable = btrFilingItemValue(explodable) != 0;
            }
            if (chain)
                (void)ktutRelRb(chain);
            const KtDbObjectId editId = editObject->objectId();
            (void)editObject->erase();
            (void)data->remove(editId);
        }
        (void)editObject->close();
    }
    (void)dataObject->close();
    (void)object->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::saveBlockTableRecordData()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::composeSubents()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getClassID(_GUID *) const
{
    // Block table records carry no class identifier of their own.
    return Tavo::eNotImplementedYet;
}
