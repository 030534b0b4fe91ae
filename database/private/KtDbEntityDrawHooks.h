#pragma once

// Not public: where the entity base finds the drawers that measure and explode what an entity
// draws. The vectorisers install them; without them the defaults refuse.

#include "KtArray.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbEntity;
class KtDbExtents;
class KtRxObject;

struct PVDATABASE_EXPORT PvDbEntityDrawHooks
{
    /// Draws entity with the extents drawer in the context of db and fills extents; false when
    /// the drawing fails.
    bool (*extents)(const KtDbEntity *entity, KtDbDatabase *db, KtDbExtents &extents) = nullptr;
    /// Explodes what entity draws into new entities outside any database, appended in order.
    Tavo::ErrorStatus (*explode)(const KtDbEntity *entity,
                                 KtArray<KtRxObject *> &entitySet) = nullptr;

    static const PvDbEntityDrawHooks &current();
    /// Installs hooks (null: none); answers the former ones.
    static PvDbEntityDrawHooks install(const PvDbEntityDrawHooks *hooks);
};
