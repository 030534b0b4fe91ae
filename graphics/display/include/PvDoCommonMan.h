#pragma once

// A view's table of shared block display objects, keyed by the properties of an insertion.

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGeExtents3d.h"
#include "KtGeScale3d.h"
#include "PvGraphicsExport.h"

#include <cstdint>
#include <map>

class KtDbBlockTableRecord;
class KtDbObject;
class PvDoCommonDisplayObject;

/// The key of one shared display object and the extents of its content. Keys order by block,
/// second id, value, colour, first id, scale, then the by-block traits the block's entities
/// inherit; scales whose factors all differ by at most 1e-10 are equal. The extents take no
/// part in the order.
struct PVGRAPHICS_EXPORT BlockInfo
{
    KtGeExtents3d extents;
    KtDbBlockTableRecord *block = nullptr;
    KtDbObjectId firstId;
    KtDbObjectId secondId;
    KtCmEntityColor color;
    std::int32_t value = 0;
    KtGeScale3d scale;
    /// What an entity of the block drawn by block or on layer 0 takes from the reference: a
    /// reference that differs in any of them cannot replay another's drawing.
    std::uint32_t byBlockColor = 0;
    KtDbObjectId byBlockLayer;
    KtDbObjectId byBlockLinetype;
    std::int32_t byBlockLineWeight = 0;
    std::uint32_t byBlockTransparency = 0;
    std::int32_t byBlockPlotStyleType = 0;
    KtDbObjectId byBlockPlotStyle;

    bool operator<(const BlockInfo &other) const;
};

/// Holds one count on each shared display object it stores, and gives the counts back in
/// FreeAll (called by the view's update and by the destructor) or RemoveAllDisps.
class PVGRAPHICS_EXPORT PvDoCommonMan
{
public:
    PvDoCommonMan() = default;
    PvDoCommonMan(const PvDoCommonMan &) = delete;
    PvDoCommonMan &operator=(const PvDoCommonMan &) = delete;
    /// FreeAll.
    virtual ~PvDoCommonMan();

    /// Stores a copy of the key (extents included) with shared and takes a count on it; false,
    /// changing nothing, when an equal key is stored (the caller keeps shared) or shared is
    /// null. The double has no effect.
    bool AddEntity(BlockInfo &key, PvDoCommonDisplayObject *shared, double unused = 0.0);
    /// The object stored under an equal key, whose stored extents are copied into the key's;
    /// null when there is none.
    PvDoCommonDisplayObject *GetEntityDO(BlockInfo &key);
    bool IsInDOManage(BlockInfo &key);
    /// Gives back the count of every entry and empties the table.
    void FreeAll();
    /// Null: FreeAll. A block table record: only the entries of that block are released and
    /// dropped. Any other object: nothing.
    void RemoveAllDisps(KtDbObject *object);

    std::size_t size() const { return m_entities.size(); }

private:
    std::map<BlockInfo, PvDoCommonDisplayObject *> m_entities;
};
