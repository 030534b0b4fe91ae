#pragma once

// Not public: the registered-application and layer look-ups that extended data needs.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// The few table look-ups of extended data, replaceable as a whole (tests install fakes). The
/// installed defaults go through the database's registered-application and layer tables.
struct PVDATABASE_EXPORT KtDbXDataNames
{
    /// The record of the application called name (case ignored, erased records not found);
    /// null when there is none or the table cannot be read.
    KtDbObjectId (*regAppId)(KtDbDatabase *db, const wchar_t *name) = nullptr;
    /// The name of the application record id; false when it cannot be opened as one.
    bool (*regAppName)(KtDbObjectId id, KtString &name) = nullptr;
    /// The record called name, added to the table when missing. eNoDatabase, eInvalidInput for
    /// an empty name, the table's open or add status.
    Tavo::ErrorStatus (*addRegApp)(KtDbDatabase *db, const wchar_t *name,
                                   KtDbObjectId &id) = nullptr;
    /// The database has a registered-application table that opens for read.
    bool (*hasRegAppTable)(KtDbDatabase *db) = nullptr;
    /// The layer called name; null when there is none.
    KtDbObjectId (*layerId)(KtDbDatabase *db, const wchar_t *name) = nullptr;
    /// The name of the layer record id; false when it cannot be opened as one.
    bool (*layerName)(KtDbObjectId id, KtString &name) = nullptr;

    /// The installed look-ups (the table defaults unless replaced).
    static const KtDbXDataNames &current();
    /// Installs names (null restores the defaults); answers the former ones.
    static KtDbXDataNames install(const KtDbXDataNames *names);
    /// The table defaults.
    static KtDbXDataNames defaults();
};
