#pragma once

// Not public: the steps shared by the insert operations of the database: the block form, the
// space form and the cloning of single objects into an owner.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlob;
class KtDbBlockTable;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbIdMapping;
class KtDbObject;
class KtGeMatrix3d;

/// The block sourceBlock (of another database) becomes a new block name of destination, which
/// replaces a block of that name and keeps its id; newBlockId is the block. eSelfReference, nothing
/// made, when name names another block of the source; otherwise the status of opening the new
/// block's extension dictionary (eNullObjectId when it has none).
PVDATABASE_EXPORT Tavo::ErrorStatus insert(KtDbObjectId &newBlockId, KtDbDatabase *destination,
                                           const wchar_t *name, KtDbObjectId sourceBlock,
                                           bool preserveSourceDatabase);
/// Clones the entities of sourceBlock into destinationBlock through one mapping (tables and
/// named dictionaries paired first) and transforms them by xform; with carryBlockData the
/// source's extension dictionary and draw order come along.
PVDATABASE_EXPORT void insert(KtDbObjectId destinationBlock, KtDbObjectId sourceBlock, bool unused,
                              KtGeMatrix3d xform, bool carryBlockData);
/// Wblock-clones object into the owner of ownerId and makes that its owner; the clone's id (null
/// when none) goes into blob when given. Nothing for a null object.
PVDATABASE_EXPORT void wblockCloneObject(KtDbObject *object, KtDbIdMapping &idMap,
                                         KtDbObjectId ownerId, KtDbBlob *blob);
/// The same into owner, open for write.
PVDATABASE_EXPORT void wblockCloneObject(KtDbObject *object, KtDbIdMapping &idMap,
                                         KtDbObject *owner, KtDbBlob *blob);
/// Deep-clones every entity of block into owner through idMap; xform is not applied. The first
/// failing open or clone, else eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus copyToSpace(KtDbBlockTable *owner, const KtGeMatrix3d &xform,
                                                KtDbIdMapping &idMap, KtDbBlockTableRecord *block);
