#pragma once

// Not public: how the database utilities reach the active paper-space viewport; tests put
// steps of their own in place of the layouts and viewport entities.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;

/// The steps of the utilities that need layouts or viewport entities; by default those of the
/// layouts and viewport-entity records.
struct PVDATABASE_EXPORT KtDbViewportHooks
{
    /// The active paper-space viewport entity of db (TILEMODE off): for the working database
    /// through the paper-space layout, for another through the header's viewport record.
    KtDbObjectId (*activePaperViewportId)(KtDbDatabase *db, bool isWorkingDatabase) = nullptr;

    /// The installed steps.
    static const KtDbViewportHooks &current();
    /// Installs hooks (null puts the default steps back); answers the former ones.
    static KtDbViewportHooks install(const KtDbViewportHooks *hooks);
};
