#pragma once

// Not public: how an object's extended data is filed, installed by the extended-data module.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbImpObject;

/// The filing of an object's extended-data block. Until the extended-data module installs its
/// operations an object files no extended data of its own: it writes the empty block, reads an
/// empty one, refuses a non-empty one with eNotImplementedYet and reads no DXF extended data.
struct PVDATABASE_EXPORT KtDbXDataFilingHooks
{
    /// Per application its size, its application handle and its data; not the closing 0.
    Tavo::ErrorStatus (*dwgOut)(const KtDbImpObject &object, KtDbDwgFiler *filer,
                                KtDbDatabase *db) = nullptr;
    /// The rest of a block whose first size, not 0, has been read.
    Tavo::ErrorStatus (*dwgIn)(KtDbImpObject &object, KtDbDwgFiler *filer, KtDbDatabase *db,
                               short firstSize) = nullptr;
    /// The 1001 groups and their data when the filer is at them; clearFirst empties the data.
    Tavo::ErrorStatus (*dxfIn)(KtDbImpObject &object, KtDbDxfFiler *filer,
                               bool clearFirst) = nullptr;
    /// Each application's 1001 group and data after the filer's extended-data start.
    Tavo::ErrorStatus (*dxfOut)(const KtDbImpObject &object, KtDbDxfFiler *filer) = nullptr;

    /// The installed operations; all null until installed.
    static const KtDbXDataFilingHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbXDataFilingHooks install(const KtDbXDataFilingHooks *hooks);
};
