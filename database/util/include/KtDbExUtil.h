#pragma once

// Object kinds: a numbering of the classic entity classes by exact runtime class, the questions
// about complex entities and their sub-entities that explode, hand-over and regeneration ask,
// and class tests by id.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlockReference;
class KtDbEntity;
class KtDbImpObject;
class KtDbObject;
class KtDbProxyInfo;
class KtRxClass;

namespace KtDbExUtil {

/// The entity kinds, by exact class; kEntity is every other entity class.
enum ObjType {
    kNotEntity = 0,
    kLine = 1,
    kArc = 2,
    kCircle = 3,
    kAttribute = 4,
    kFaceRecord = 5,
    k2dPolyline = 6,
    k3dPolyline = 7,
    k2dVertex = 8,
    k3dPolylineVertex = 9,
    kPolyFaceMeshVertex = 10,
    kPolygonMeshVertex = 11,
    kSequenceEnd = 12,
    kBlockReference = 13,
    kBlockBegin = 14,
    kBlockEnd = 15,
    kBlockTableRecord = 16,
    kSpline = 17,
    kPolyFaceMesh = 18,
    kPolygonMesh = 19,
    kMInsertBlock = 20,
    kOrdinateDimension = 21,
    kAlignedDimension = 22,
    kRotatedDimension = 23,
    kAttributeDefinition = 24,
    kText = 25,
    kDimension = 26,
    kFace = 27,
    kPoint = 28,
    kShape = 29,
    kSolid = 30,
    kTrace = 31,
    kViewport = 32,
    kVertex = 33,
    kDiametricDimension = 34,
    k2LineAngularDimension = 35,
    k3PointAngularDimension = 36,
    kRadialDimension = 37,
    kTable = 38,
    kMLeader = 39,
    kEntity = 40
};

/// Bits of the classification flags of a kind.
enum KindFlags : unsigned short {
    kSubEntityFlag = 0x2,      ///< a sub-entity of a complex entity
    kOwnsSubEntsFlag = 0x80,   ///< a complex entity that always owns sub-entities
    kMayOwnAttribsFlag = 0x100 ///< a block reference, which may own attributes
};

} // namespace KtDbExUtil

/// What ktdbSyncChangeToGraphic tells the graphics model of an object.
enum DbToGraphicCode {
    kDbToGraphicAdded = 0,    ///< the object now stands under the parent
    kDbToGraphicModified = 1, ///< the object's graphics changed
    kDbToGraphicErased = 2    ///< the object no longer stands under the parent
};

/// The kind of obj by its exact runtime class; kNotEntity for null or an object that is no
/// entity.
PVDATABASE_EXPORT int ktdbGetEntityType(const KtDbObject *obj);
/// The classification flags of kind (0 to 40); 0 for any other number.
PVDATABASE_EXPORT unsigned short ktdbFlagsAt(int kind);
/// Kinds 0, 5, 8, 9, 10, 11.
PVDATABASE_EXPORT bool ktdbIsVertex(KtDbExUtil::ObjType kind);
/// Kinds 0, 6, 7, 13, 16, 18, 19, 20.
PVDATABASE_EXPORT bool ktdbMayHasSubEnts(KtDbExUtil::ObjType kind);
/// Whether the entity's kind is a vertex kind (null counts as kind 0).
PVDATABASE_EXPORT bool ktdbIsVertexMarkEnt(const KtDbEntity *ent);
/// Whether the entity's kind is 0 or a polyline kind (6, 7, 18, 19).
PVDATABASE_EXPORT bool ktdbIsPolylineMarkEnt(const KtDbEntity *ent);
/// Whether the entity's kind is 0 or a complex-entity marker (sequence end, block begin or end).
PVDATABASE_EXPORT bool ktdbIsComplexEntityMarkEnt(const KtDbEntity *ent);
/// Whether the entity is of an object-like kind (dimensions, viewport, table, multileader and
/// other entity classes); false for null.
PVDATABASE_EXPORT bool ktdbIsObjectMarkEnt(const KtDbEntity *ent);
/// 0 a complex entity with sub-entities, 1 a sequence end (also null), 2 a simple entity, 3 a
/// sub-entity.
PVDATABASE_EXPORT int ktdbEntClassfiyType(const KtDbEntity *ent);
/// ktdbEntClassfiyType is 3.
PVDATABASE_EXPORT bool ktdbIsSubEnt(const KtDbEntity *ent);
/// Whether the block reference owns attributes; false for null.
PVDATABASE_EXPORT bool ktdbBlockReferenceHasAttribute(const KtDbBlockReference *ref);
/// Always false: no recovery runs inside the library.
PVDATABASE_EXPORT bool ktdbIsRecoverWorking();
/// Whether from may hand its identity over to to: same class, or neither a complex-entity marker
/// nor a sub-entity (a plain proxy entity may always take part).
PVDATABASE_EXPORT bool ktdbCheckHandOverToQualification(KtDbEntity *from, KtDbEntity *to);
/// Opens the object for read; on success isRecord tells whether it is a block table record (or
/// derived) and the object is closed again. The open's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbIsBlockTableRecord(const KtDbObjectId &id, bool &isRecord);
/// Whether the id's object derives from cls; an object already open is tested in place. False
/// when it cannot be opened or cls is null.
PVDATABASE_EXPORT bool ktdbIsKindOfObjectTypeById(const KtDbObjectId &id, const KtRxClass *cls);
/// Whether obj's class derives from the proxy object or the proxy entity class.
PVDATABASE_EXPORT bool ktdbIsProxy(const KtDbObject *obj);
/// The owner under which the graphics know id: for the model space of an xref database the xref
/// block in the host, otherwise id itself.
PVDATABASE_EXPORT KtDbObjectId ktdbEfficientOwner(KtDbObjectId id);
/// Tells the graphics model of imp's database that imp's drawable was added under, modified
/// under or erased from parentId; nothing for another code, without model or without drawable.
PVDATABASE_EXPORT void ktdbSyncChangeToGraphic(KtDbImpObject *imp, KtDbObjectId &parentId,
                                               DbToGraphicCode code);
/// Erases obj, open for write. With forceProxy a placeholder whose class forbids erasing is
/// erased all the same: its class record allows erasing for the time of the erase.
/// eNullObjectPointer, eNotOpenForWrite, else the erase's status (eNotAllowedForThisProxy
/// when the class record cannot be found).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbEraseObject(KtDbObject *obj, bool forceProxy);
