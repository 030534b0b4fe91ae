// The 2D/3D counterpart table of the entity type ids.
#include "KtGeEntityIdMap.h"

namespace AUXI_GE_FUN {

namespace {

struct IdPair
{
    int id2d;
    int id3d;
};

// Some pairs name no class (12/13, 37/43, 55/54) but are kept because stored types may carry
// them; in 55/54 the 2D member is the larger number.
const IdPair kPairs[] = {
        {0, 1},   {2, 3},   {4, 5},   {6, 7},   {10, 11}, {12, 13}, {14, 15}, {16, 17},
        {18, 19}, {20, 21}, {22, 23}, {26, 27}, {34, 40}, {35, 41}, {36, 42}, {37, 43},
        {38, 44}, {46, 47}, {55, 54}, {59, 60}, {61, 62}, {63, 64},
};

KtGe::EntityId lookup(const std::map<KtGe::EntityId, KtGe::EntityId> &map, KtGe::EntityId id)
{
    const auto it = map.lower_bound(id);
    if (it != map.end() && it->first == id)
        return it->second;
    return id;
}

} // namespace

EntityIdMap::EntityIdMap()
{
    for (const IdPair &pair : kPairs) {
        const auto id2d = static_cast<KtGe::EntityId>(pair.id2d);
        const auto id3d = static_cast<KtGe::EntityId>(pair.id3d);
        m_to3d.emplace(id2d, id3d);
        m_to3d.emplace(id3d, id3d);
        m_to2d.emplace(id2d, id2d);
        m_to2d.emplace(id3d, id2d);
    }
}

EntityIdMap::~EntityIdMap() = default;

const EntityIdMap s_StaticLoad;

KtGe::EntityId AsEntity2d(KtGe::EntityId id)
{
    return lookup(s_StaticLoad.m_to2d, id);
}

KtGe::EntityId AsEntity3d(KtGe::EntityId id)
{
    return lookup(s_StaticLoad.m_to3d, id);
}

} // namespace AUXI_GE_FUN
