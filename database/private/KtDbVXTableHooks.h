#pragma once

// Not public: what the VX table needs of viewport entities and layouts, installed by the
// module that keeps them.

#include "KtDbFullSubentPath.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbObject;

/// The values of a paper-space viewport entity the VX table reads.
struct KtDbVXViewportValues
{
    bool on = false;
    KtDbObjectId vxTableRecordId; ///< the viewport's own VX record
    KtGePoint3d centerPoint;
    double width = 0.0;
    double height = 0.0;
};

/// The steps of the VX table that need viewport entities or layouts. Until the module that
/// keeps them installs them, every object counts as another kind and no layout opens.
struct PVDATABASE_EXPORT KtDbVXTableHooks
{
    /// Reads the values of viewport; false when it is not a viewport entity.
    bool (*readViewport)(const KtDbObject *viewport, KtDbVXViewportValues &values) = nullptr;
    /// Stores the VX record id in viewport (open for write).
    void (*setVxTableRecordId)(KtDbObject *viewport, const KtDbObjectId &recordId) = nullptr;
    /// The viewport entities of db's paper-space layout in the layout's order; false when the
    /// paper-space block or its layout does not open.
    bool (*paperLayoutViewportIds)(KtDbDatabase *db, KtDbObjectIdArray &viewportIds) = nullptr;

    /// The installed steps; all null until installed.
    static const KtDbVXTableHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbVXTableHooks install(const KtDbVXTableHooks *hooks);
};
