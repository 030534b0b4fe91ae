#pragma once

// Not public: how the database utilities reach the active paper-space viewport, installed by
// the module that keeps layouts and viewport entities.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;

/// The steps of the utilities that need layouts or viewport entities. Until the module that
/// keeps them installs them, the answers are null ids.
struct PVDATABASE_EXPORT KtDbViewportHooks
{
    /// The active paper-space viewport entity of db (TILEMODE off): for the working database
    /// through the paper-space layout, for another through the header's viewport record.
    KtDbObjectId (*activePaperViewportId)(KtDbDatabase *db, bool isWorkingDatabase) = nullptr;

    /// The installed steps; all null until installed.
    static const KtDbViewportHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbViewportHooks install(const KtDbViewportHooks *hooks);
};
