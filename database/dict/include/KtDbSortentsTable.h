#pragma once

// The draw order of the entities of one block.

#include "KtArray.h"
#include "KtDbHandle.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"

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
    /// Sorts ids into draw order (ascending sort handle; an entity drawn under its own handle
    /// before those given that handle, which keep the order they were given it). eOk.
    Tavo::ErrorStatus getRelativeDrawOrder(KtArray<KtDbObjectId> &ids,
                                           unsigned char mask = 0) const;
    /// ids = every live entity of the table's block, in draw order. The block's open status.
    Tavo::ErrorStatus getFullDrawOrder(KtArray<KtDbObjectId> &ids, unsigned char mask = 0) const;
    /// The sort handles the entities of ids draw under now are given back to them in the order
    /// of ids, so that they draw in that order among themselves while the rest of the block
    /// keeps its place. eOk; eInvalidInput when an id is given twice.
    Tavo::ErrorStatus setRelativeDrawOrder(const KtArray<KtDbObjectId> &ids);

private:
    KtDbImpSortentsTable *imp() const;
};
