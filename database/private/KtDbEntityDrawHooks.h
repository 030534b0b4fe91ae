#pragma once

// Not public: where the entity base finds the drawers that measure and explode what an entity
// draws, the line intersection its box intersection runs and the host's highlighter. The
// vectorisers, the curve entities and the host install them; without them the defaults refuse.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbEntity;
class KtDbExtents;
class KtGePlane;
class KtRxObject;

struct PVDATABASE_EXPORT PvDbEntityDrawHooks
{
    /// Draws entity with the extents drawer in the context of db and fills extents; false when
    /// the drawing fails.
    bool (*extents)(const KtDbEntity *entity, KtDbDatabase *db, KtDbExtents &extents) = nullptr;
    /// Explodes what entity draws into new entities outside any database, appended in order.
    Tavo::ErrorStatus (*explode)(const KtDbEntity *entity,
                                 KtArray<KtRxObject *> &entitySet) = nullptr;
    /// intersectWith of a temporary line from start to end with other (projected onto plane
    /// when not null), marker 0 for the line: the points are appended.
    Tavo::ErrorStatus (*lineIntersect)(const KtGePoint3d &start, const KtGePoint3d &end,
                                       const KtDbEntity *other, KtDb::Intersect intType,
                                       const KtGePlane *plane, KtArray<KtGePoint3d> &points,
                                       std::intptr_t otherGsMarker) = nullptr;
    /// The host's highlighter: id highlighted (on) or not, in the current viewport or in all.
    void (*highlight)(KtDbObjectId id, bool allViewports, bool on) = nullptr;

    static const PvDbEntityDrawHooks &current();
    /// Installs hooks (null: none); answers the former ones.
    static PvDbEntityDrawHooks install(const PvDbEntityDrawHooks *hooks);
};
