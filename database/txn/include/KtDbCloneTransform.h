#pragma once

// Moving, rotating and scaling entities that were cloned into a block. An entity transforms
// itself only under a uniformly scaled orthogonal matrix that keeps orientation; under any other
// (a non-uniform scale, a mirror) it is replaced by its transformed copy, and one that cannot
// give a copy is exploded and its pieces are transformed.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlob;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbEntity;
class KtDbIdMapping;
class KtGeMatrix3d;
class KtGeVector3d;

/// Whether entities may be transformed by xform in place: uniformly scaled and orthogonal within
/// the global tolerance, with a positive determinant.
PVDATABASE_EXPORT bool ktdbCanTransformInPlace(const KtGeMatrix3d &xform);

/// result = entity transformed in place when xform allows it, else its transformed copy (owned
/// by the caller). eOk, or the failing transform's status with result null.
PVDATABASE_EXPORT Tavo::ErrorStatus
transform_via_copy(KtDbEntity *entity, const KtGeMatrix3d &xform, KtDbEntity *&result);
/// Explodes entity into pieces (KtDbEntity pointers owned by the caller) and transforms each, in
/// place or by a copy that takes the piece's slot. False, pieces empty and every piece deleted,
/// when the explode gives nothing or one piece fails.
PVDATABASE_EXPORT bool transform_via_explode(KtDbEntity *entity, const KtGeMatrix3d &xform,
                                             KtArray<void *> &pieces);
/// Gives every element of entities but the first (KtDbEntity pointers) the extended data of
/// entity; the first is expected to take entity's place and keep it anyway.
PVDATABASE_EXPORT void copyXdataToArrayTail(KtDbEntity *entity, const KtArray<void *> &entities);
/// Appends every element of entities (KtDbEntity pointers) to block (open for write), closing
/// each appended one; the id of each appended one goes into ids when given. An element the block
/// refuses is deleted when it is no database object yet, else closed.
PVDATABASE_EXPORT void appendToBlock(KtDbBlockTableRecord *block, const KtArray<void *> &entities,
                                     KtDbBlob *ids);
/// Transforms every clone that idMap placed in block (open for write) by xform: in place, by a
/// transformed copy that keeps the clone's id, or by its exploded pieces (a block reference's go
/// into a new anonymous block "*E" that a reference under the old id shows). A clone that none of
/// these can transform is erased. eOk when at least one clone was changed, eCannotScaleNonUniformly
/// otherwise, or the status of opening the block table.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbApplyTransformToClonedEntities(const KtGeMatrix3d &xform,
                                                                       KtDbBlockTableRecord *block,
                                                                       KtDbIdMapping &idMap);
/// Transforms the entities listed in entities (ids read from its start) by xform and appends them
/// to block (open for write): each in place, by its transformed copy or by its transformed pieces
/// (which take its id). One that none of these can transform goes unchanged into a new anonymous
/// block "*E", shown in block by a reference under xform. The ids of what was appended go into
/// appended when given; with a mapping, pairs whose value was replaced by a copy get the copy.
/// True when at least one entity was placed directly; else the anonymous block is erased with
/// what it holds and never enters the block table.
PVDATABASE_EXPORT bool ktdbTransformThenAppendEntities(KtDbBlob &entities,
                                                       KtDbBlockTableRecord *block,
                                                       const KtGeMatrix3d &xform,
                                                       KtDbBlob *appended, KtDbIdMapping *idMap,
                                                       KtGeVector3d *normal);
/// Transforms every entity of the block blockId in place by xform, also those on locked layers;
/// db is not used.
PVDATABASE_EXPORT void postProcessBlk(KtDbDatabase *db, KtDbObjectId &blockId,
                                      const KtGeMatrix3d &xform);
