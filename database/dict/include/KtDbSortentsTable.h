#pragma once

// The draw order of the entities of one block.

#include "KtArray.h"
#include "KtDbHandle.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"

class KtDbBlockTableRecord;
class KtDbImpSortentsTable;

/// Gives entities of one block a sort handle: an entity is drawn where an entity with that handle
/// would be drawn. Entities without one sort by their own handle. Kept in the extension
/// dictionary of a block table record under "ACAD_SORTENTS".
class PVDATABASE_EXPORT KtDbSortentsTable : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSortentsTable)
public:
    KtDbSortentsTable();
    ~KtDbSortentsTable() override;

    /// Stores the block whose entities this table orders; eOk.
    Tavo::ErrorStatus setBlockId(KtDbObjectId id);
    KtDbObjectId blockId() const;
    /// The sort handle the table holds for id; false, handle untouched, when it holds none.
    bool sortAs(KtDbObjectId id, KtDbHandle &handle) const;
    /// The sort handle of id: the table's, else the entity's own.
    void getSortHandle(KtDbObjectId id, KtDbHandle &handle) const;
    /// Does nothing: entities that leave the block drop out when the order is rebuilt.
    /// eNotImplementedYet.
    Tavo::ErrorStatus remove(KtDbObjectId id);
    /// Moves the entities of ids below all others, keeping their order. eInvalidInput for an
    /// empty list on a table that is not empty.
    Tavo::ErrorStatus moveToBottom(const KtArray<KtDbObjectId> &ids);
    /// Moves the entities of ids above all others, keeping their order.
    Tavo::ErrorStatus moveToTop(const KtArray<KtDbObjectId> &ids);
    /// The entities of ids go directly below target, in array order (the last next to it); the
    /// others keep their order. eInvalidInput for an empty list or a target not in the block.
    Tavo::ErrorStatus moveBelow(const KtArray<KtDbObjectId> &ids, KtDbObjectId target);
    /// The mirror image: directly above target, the first next to it.
    Tavo::ErrorStatus moveAbove(const KtArray<KtDbObjectId> &ids, KtDbObjectId target);
    /// Exchanges the draw positions of the two entities. eOk.
    Tavo::ErrorStatus swapOrder(KtDbObjectId first, KtDbObjectId second);
    /// result = first draws before second (its sort handle is smaller). eOk.
    Tavo::ErrorStatus firstEntityIsDrawnBeforeSecond(KtDbObjectId first, KtDbObjectId second,
                                                     bool &result) const;
    /// Sorts ids into draw order (ascending sort handle; an entity drawn under its own handle
    /// before those given that handle, which keep the order they were given it). eOk.
    Tavo::ErrorStatus getRelativeDrawOrder(KtArray<KtDbObjectId> &ids,
                                           unsigned char mask = 0) const;
    /// ids = every live entity of the table's block, in draw order. The block's open status.
    Tavo::ErrorStatus getFullDrawOrder(KtArray<KtDbObjectId> &ids, unsigned char mask = 0) const;
    /// The entities of ids are put, in the order of ids, into the draw positions they hold now,
    /// so that they draw in that order among themselves while the rest of the block keeps its
    /// place. Ids not in the block are passed over. eInvalidInput when an id is given twice or
    /// ids are more than the block's entities.
    Tavo::ErrorStatus setRelativeDrawOrder(const KtArray<KtDbObjectId> &ids);

    /// The block's cross-reference: it must be found and its sort handles must ascend; a run
    /// sharing one ("Duplicate keys were found") is numbered on from the first.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    /// The pairs whose sort handle is set, by entity handle; a deep or wblock clone carries
    /// none. The filer's status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// 330 the block, then 331 entity and 5 sort handle per pair.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

private:
    KtDbImpSortentsTable *imp() const;
};

/// Sorting id arrays in the draw order of a block.
class PVDATABASE_EXPORT KtDbSortEntsTabUtil
{
public:
    KtDbSortEntsTabUtil() = delete;

    /// table = the block's draw-order table open for read (the caller closes it), or null.
    /// False when the block has no "ACAD_SORTENTS" entry; true when it has one, a table or not.
    static bool openBTRSortEntsTab(const KtDbBlockTableRecord *block, KtDbSortentsTable *&table);
    /// Sorts ids in the draw order of block's table, when it has one. Not reentrant: the table
    /// sits in one process-wide slot while the sort runs. eOk.
    static Tavo::ErrorStatus sortObjectIdArrayByDrawOrder(KtArray<KtDbObjectId> &ids,
                                                          const KtDbBlockTableRecord *block);
    /// Negative, 0 or positive as the sort handles of the two compare in the table being sorted
    /// by (own handles without one).
    static int compareObjectId(const KtDbObjectId &first, const KtDbObjectId &second);
};
