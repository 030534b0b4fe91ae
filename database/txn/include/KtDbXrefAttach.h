#pragma once

// Attaching drawing files as xrefs of a host drawing, the xref operations that are not
// available, and the registration of the xref managers' runtime classes.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// Attaches the drawing at pathName to host as a new xref block named blockName. blockId names
/// the new block; it is null when the file cannot be found or used (the host's own file, a
/// remote place, an invalid block name or one of a block that is not an xref, an unreadable
/// drawing), and then nothing changes. No block reference is inserted. eInvalidInput for a
/// null host or path; a failure of loading or of the post-processing is answered.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAttachXref(KtDbDatabase *host, const wchar_t *pathName,
                                                   const wchar_t *blockName, KtDbObjectId &blockId);

/// Not available: eNotImplementedYet, nothing changes.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOverlayXref(KtDbDatabase *host, const wchar_t *pathName,
                                                    const wchar_t *blockName,
                                                    KtDbObjectId &blockId);
/// Not available: eNotImplementedYet, nothing changes.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbDetachXref(KtDbDatabase *host, const KtDbObjectId &blockId);
/// Not available: eNotImplementedYet, nothing changes.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbUnloadXrefs(KtDbDatabase *host, const KtArray<KtDbObjectId> &blockIds, bool quiet);
/// Not available: eNotImplementedYet, nothing changes.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbReloadXrefs(KtDbDatabase *host, const KtArray<KtDbObjectId> &blockIds, bool quiet);
/// Not available: eNotImplementedYet, nothing changes.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbBindXrefs(KtDbDatabase *host,
                                                  const KtArray<KtDbObjectId> &blockIds,
                                                  bool insertBind, bool allowUnresolved,
                                                  bool quiet);
/// Not available: eNotImplementedYet, nothing changes.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbXBindXrefs(KtDbDatabase *host, KtArray<KtDbObjectId> &symbolIds, bool insertBind, bool quiet);

/// Registers the runtime classes "KtDbXrefManager", "KtDbXrefResolveManager" and
/// "KtDbXrefAttachManager" in the class dictionary; classes registered already under those
/// names are kept when they are the same descriptions.
PVDATABASE_EXPORT void initXrefManagerApp();
/// Withdraws the three classes: the attach manager's, the resolve manager's, then the base's.
PVDATABASE_EXPORT void uninitXrefManagerApp();
