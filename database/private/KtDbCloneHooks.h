#pragma once

// Not public: the filers and block operations that object cloning uses, installed by the module
// that owns them.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbIdMapping;
class KtDbObject;

/// What copying and cloning objects need from the cloning module. Until the module installs its
/// operations, an operation that needs a missing one answers eNotImplementedYet and changes
/// nothing it has not already changed.
struct PVDATABASE_EXPORT KtDbCloneHooks
{
    /// A new in-memory filer over db whose ownership ids read back as null; the caller deletes
    /// it. Null when none can be made.
    KtDbDwgFiler *(*newShallowCopyFiler)(KtDbDatabase *db) = nullptr;
    /// A new deep-clone filer for idMap that remembers the owned objects written to it.
    KtDbDwgFiler *(*newDeepCloneFiler)(KtDbIdMapping &idMap) = nullptr;
    /// The next owned object a deep-clone filer met, in writing order; false when all are done.
    bool (*nextOwnedObject)(KtDbDwgFiler *filer, KtDbObjectId &id) = nullptr;
    /// A new wblock-clone filer for idMap that remembers the hard references written to it.
    KtDbDwgFiler *(*newWblockCloneFiler)(KtDbIdMapping &idMap) = nullptr;
    /// The next hard-referenced object a wblock-clone filer met; false when all are done.
    bool (*nextHardObject)(KtDbDwgFiler *filer, KtDbObjectId &id) = nullptr;
    /// Appends entity to the block table record, both open for write.
    Tavo::ErrorStatus (*appendEntity)(KtDbObject *record, KtDbObject *entity) = nullptr;
    /// The paper-space block table record of db; null when it has none.
    KtDbObjectId (*paperSpaceBlockId)(KtDbDatabase *db) = nullptr;

    /// The installed operations; all null until installed.
    static const KtDbCloneHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbCloneHooks install(const KtDbCloneHooks *hooks);
};

/// Whether the entry of entryId in the dictionary sourceDictionaryId has a name that the
/// dictionary destinationDictionaryId holds too; found is that entry. Anonymous names ("*A...")
/// never match.
PVDATABASE_EXPORT bool ktdbFindEntryInDictionary(KtDbObjectId sourceDictionaryId,
                                                 KtDbObjectId entryId,
                                                 KtDbObjectId destinationDictionaryId,
                                                 KtDbObjectId &found);
