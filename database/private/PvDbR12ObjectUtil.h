#pragma once

// Not public: object helpers of the R12 loader.

#include "PvDatabaseExport.h"

class KtDbObject;
class KtRxObject;

/// Moves the extended data of source to target (target's own is released first); source keeps
/// none. Nothing else is copied; nothing happens when source has no extended data.
PVDATABASE_EXPORT void copyDbObject(KtDbObject *target, KtDbObject *source);
/// A new object of the registered class of that name, or null when the class is not registered
/// or has no factory.
PVDATABASE_EXPORT KtRxObject *ktrxCreateObject(const wchar_t *className);
