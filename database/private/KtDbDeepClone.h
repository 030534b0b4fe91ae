#pragma once

// Not public: the owner-translation pass of wblock and insert and the cloning of the objects
// behind database-level references.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbIdMapping;
class KtDbImpDatabase;
class KtDbObject;

/// Appends every clone of idMap that is not owner-translated yet to its translated owner. A
/// clone whose owner is not mapped, or that its owner replaced by an entry it kept, goes into
/// objects (emptied first, when given). Clones of scales owned by the destination's scale list
/// are merged with its scales.
PVDATABASE_EXPORT void xlateOwners(KtDbIdMapping &idMap, PvVector<KtDbObject *> *objects);
/// xlateOwners, then the translation of every clone's references; the objects it set aside are
/// translated too and then erased for good.
PVDATABASE_EXPORT void xlateObjects(KtDbIdMapping &idMap);
/// The clone of id in destination: the one idMap holds, else a new wblock clone (result null
/// when the object makes none).
PVDATABASE_EXPORT Tavo::ErrorStatus cloneIfNotCloned(KtDbDatabase *destination,
                                                     KtDbObjectId &result, KtDbIdMapping &idMap,
                                                     KtDbObjectId id);

using KtDbDatabaseIdGetter = KtDbObjectId (KtDbDatabase::*)() const;
using KtDbDatabaseIdSetter = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbObjectId);
using KtDbImpDatabaseIdGetter = KtDbObjectId (KtDbImpDatabase::*)() const;
using KtDbImpDatabaseIdSetter = Tavo::ErrorStatus (KtDbImpDatabase::*)(const KtDbObjectId &);

/// Clones the object that getter names in source into destination (unless cloned already) and
/// hands the clone's id to setter there. eOk for a null id or without setter.
PVDATABASE_EXPORT Tavo::ErrorStatus
xlateDatabaseReference(KtDbDatabase *source, KtDbDatabase *destination, KtDbDatabaseIdSetter setter,
                       KtDbIdMapping &idMap, KtDbDatabaseIdGetter getter);
/// As xlateDatabaseReference over the implementations; a null id is eNullObjectId.
PVDATABASE_EXPORT Tavo::ErrorStatus xlateImpDatabaseReference(KtDbImpDatabase *destination,
                                                              KtDbImpDatabaseIdSetter setter,
                                                              KtDbIdMapping &idMap,
                                                              KtDbImpDatabase *source,
                                                              KtDbImpDatabaseIdGetter getter);
