#pragma once

// Not public: the "Standard" entry of the style dictionaries.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// id = the entry "Standard" of the multiline style dictionary dictId: the status of opening
/// the dictionary for read or of the lookup (id null on failure).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbStandardMlineStyleId(KtDbObjectId &id, KtDbObjectId dictId);
/// The same in a table style dictionary.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbStandardTableStyleId(KtDbObjectId &id, KtDbObjectId dictId);
/// The same in a multileader style dictionary.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbStandardMLeaderStyleId(KtDbObjectId &id,
                                                               KtDbObjectId dictId);
