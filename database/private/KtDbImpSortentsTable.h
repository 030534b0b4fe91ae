#pragma once

// Not public: the sort handles of a draw-order table as maps and as a list of handle pairs, and
// the iterator that walks a block in draw order.

#include "KtArray.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtDbSpaceIterator.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class KtDbSortentsTable;

/// The sort map (entity to sort handle, by entity handle) and the handle map (sort handle to
/// its entities in the order they were given it) are valid or empty; the handle pairs, when not
/// empty, are the full draw order of the block (erased entities included) and are folded into
/// the maps on demand. Reordering moves entities between positions; every position keeps its
/// sort handle.
class PVDATABASE_EXPORT KtDbImpSortentsTable : public KtDbImpObject
{
public:
    using HandlePair = std::pair<KtDbHandle, KtDbObjectId>;

    explicit KtDbImpSortentsTable(KtDbObject *facade) : KtDbImpObject(facade) {}

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Gives entity the sort handle, moving it out of the list of its former one.
    void updateHandleMaps(KtDbHandle sortHandle, KtDbObjectId entity);
    /// When the maps are not valid: every pair whose entity's own handle differs from its sort
    /// handle goes into the maps; the maps are then valid.
    void updateMapFromHandlePairs();
    void invalidateMaps();
    /// Builds the full draw order from the block and the maps when the pairs are empty.
    void updateHandlePairs();
    /// The same from the block's entities as given (in the block's order, erased ones
    /// included), for a caller that holds the block open already.
    void updateHandlePairs(std::vector<KtDbObjectId> entities);
    /// The position of entity in the pairs; the pair count when it is not there.
    std::size_t findHandleIndex(KtDbObjectId entity) const;
    /// The block id, found through the owner chain (extension dictionary, then its owner) and
    /// kept when it is not valid yet; null when the chain ends in no block table record.
    KtDbObjectId getOwnerBlockId();

    std::vector<HandlePair> &handlePairs() { return m_handlePairs; }

    bool mapsValid() const { return m_mapsValid; }

    KtDbObjectId blockId() const { return m_blockId; }

    void setBlockId(KtDbObjectId id) { m_blockId = id; }

    bool sortAs(KtDbObjectId id, KtDbHandle &handle);
    /// The sort map's handle of id, else its own.
    KtDbHandle effectiveSortHandle(KtDbObjectId id);
    /// Sort handle, then 0 for an entity under its own handle or 1 + its place in the list of
    /// entities given that handle.
    std::pair<std::uint64_t, std::size_t> drawKey(KtDbObjectId id);

    Tavo::ErrorStatus moveToBottom(const KtArray<KtDbObjectId> &ids);
    Tavo::ErrorStatus moveToTop(const KtArray<KtDbObjectId> &ids);
    Tavo::ErrorStatus moveBelow(const KtArray<KtDbObjectId> &ids, KtDbObjectId target);
    Tavo::ErrorStatus moveAbove(const KtArray<KtDbObjectId> &ids, KtDbObjectId target);
    Tavo::ErrorStatus swapOrder(KtDbObjectId first, KtDbObjectId second);
    Tavo::ErrorStatus setRelativeDrawOrder(const KtArray<KtDbObjectId> &ids);

    /// Ids sorted by own handle, ascending, ties in their order: runs that ascend already are
    /// merged, so a list in handle order costs one pass.
    static void sortObjectIdInHandleOrder(std::vector<KtDbObjectId> &ids);

private:
    struct SortEntry
    {
        KtDbObjectId entity;
        KtDbHandle sortHandle;
    };

    /// Drops entity from the maps.
    void forgetEntity(KtDbObjectId entity);

    std::map<std::uint64_t, SortEntry> m_sortMap;
    std::map<std::uint64_t, std::vector<KtDbObjectId>> m_handleMap;
    bool m_mapsValid = false;
    std::vector<HandlePair> m_handlePairs;
    KtDbObjectId m_blockId;
};

/// Walks the entities of a block in the draw order of its table. The table must stay in memory
/// and unchanged while the walk goes on.
class PVDATABASE_EXPORT KtDbSortentsTableIterator : public KtDbSpaceIterator
{
    KTRX_DECLARE_CLASS(KtDbSortentsTableIterator)
public:
    KtDbSortentsTableIterator(KtDbSortentsTable *table, KtDbObjectId block, bool atBeginning,
                              bool skipErased);

    void start(bool atEnd, bool skipErased) override;
    bool done() const override;
    void step(bool backwards, bool skipErased) override;
    /// Nothing happens; eOk.
    Tavo::ErrorStatus setPosition(KtDbEntity *entity) override;
    Tavo::ErrorStatus setPosition(KtDbObjectId id) override;
    KtDbObjectId objectId() const override;
    KtDbEntity *entity(KtDb::OpenMode mode, bool openErased) override;

private:
    void skipDummyItems();

    KtDbSortentsTable *m_pTable;
    long m_position = 0;
    bool m_forward = true;
    bool m_skipErased = true;
};
