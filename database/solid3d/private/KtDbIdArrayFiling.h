#pragma once

// Not public: how lists of object ids go through a DWG filer.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;

namespace KtDbId {

/// Reads a list of soft pointer ids into ids (emptied first): an unsigned 32-bit count, then
/// the ids. From a file only the ids that are not null are kept; the array grows by at most
/// 65,535 ids at a time whatever the filer. A count larger than what the filer can still hold
/// answers eDwgObjectImproperlyRead and reads nothing more; otherwise the first failing read
/// ends the list with its status.
PVDATABASE_EXPORT Tavo::ErrorStatus readArray(KtDbDwgFiler *filer, KtArray<KtDbObjectId> &ids);

/// Writes a list readArray reads back. To a file: the ids that are not erased as soft pointer
/// ids, then their count (unsigned 32-bit; the file keeps ids in a stream of their own, so the
/// reader finds the count first). To any other filer: the count (32-bit), then every id,
/// stopping at the first one the filer refuses. The filer's status.
PVDATABASE_EXPORT Tavo::ErrorStatus writeArray(KtDbDwgFiler *filer,
                                               const KtArray<KtDbObjectId> &ids);

} // namespace KtDbId
