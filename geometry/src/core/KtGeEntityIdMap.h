// The 2D/3D counterpart table of the entity type ids (private to the library).
#pragma once

#include "KtGeEntityId.h"

#include <map>

namespace AUXI_GE_FUN {

/// Both members of every (2D, 3D) id pair, mapped once to the 3D member and once to the 2D one.
class EntityIdMap
{
public:
    EntityIdMap();
    ~EntityIdMap();

    std::map<KtGe::EntityId, KtGe::EntityId> m_to3d;
    std::map<KtGe::EntityId, KtGe::EntityId> m_to2d;
};

/// Built during the library's static initialisation, read only afterwards.
extern const EntityIdMap s_StaticLoad;

/// The 2D member of id's pair; an id without a pair comes back unchanged.
KtGe::EntityId AsEntity2d(KtGe::EntityId id);
/// The 3D member of id's pair; an id without a pair comes back unchanged.
KtGe::EntityId AsEntity3d(KtGe::EntityId id);

} // namespace AUXI_GE_FUN
