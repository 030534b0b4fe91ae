#pragma once

// Not public: what the header record's filing needs of the filers of purge, cloning and audit.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbHeaderVar;
class PvDbAuxDwgFiler;

/// True for the filers the header record files through: file-format filers (PvDbAuxDwgFiler and
/// kin), wblock-clone filers, purge filers and id-translation filers.
PVDATABASE_EXPORT bool ktdbHeaderFilerAccepted(const KtDbDwgFiler *filer);

/// After the record: a purge filer (type 8) gets the header's further references, a
/// wblock-clone filer (type 9) the registered application "ACAD"; other filers nothing.
PVDATABASE_EXPORT void ktdbHeaderAddFilerReferences(const KtDbHeaderVar &header,
                                                    KtDbDwgFiler *filer);
