#pragma once

// Not public: the sort handles of a draw-order table as maps and as a list of handle pairs.

#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

/// The sort map (entity to sort handle, by entity handle) and the handle map (sort handle to
/// its entities in the order they were given it) are valid or empty; the handle pairs, when not
/// empty, are the full draw order and are folded into the maps on demand.
class PVDATABASE_EXPORT KtDbImpSortentsTable : public KtDbImpObject
{
public:
    using HandlePair = std::pair<KtDbHandle, KtDbObjectId>;

    explicit KtDbImpSortentsTable(KtDbObject *facade) : KtDbImpObject(facade) {}

    /// Gives entity the sort handle, moving it out of the list of its former one.
    void updateHandleMaps(KtDbHandle sortHandle, KtDbObjectId entity);
    /// When the maps are not valid: every pair whose entity's own handle differs from its sort
    /// handle goes into the maps; the maps are then valid.
    void updateMapFromHandlePairs();
    void invalidateMaps();

    std::vector<HandlePair> &handlePairs() { return m_handlePairs; }

    bool mapsValid() const { return m_mapsValid; }

    KtDbObjectId blockId() const { return m_blockId; }

    void setBlockId(KtDbObjectId id) { m_blockId = id; }

    bool sortAs(KtDbObjectId id, KtDbHandle &handle);
    /// Sort handle, then 0 for an entity under its own handle or 1 + its place in the list of
    /// entities given that handle.
    std::pair<std::uint64_t, std::size_t> drawKey(KtDbObjectId id);

private:
    struct SortEntry
    {
        KtDbObjectId entity;
        KtDbHandle sortHandle;
    };

    std::map<std::uint64_t, SortEntry> m_sortMap;
    std::map<std::uint64_t, std::vector<KtDbObjectId>> m_handleMap;
    bool m_mapsValid = false;
    std::vector<HandlePair> m_handlePairs;
    KtDbObjectId m_blockId;
};
