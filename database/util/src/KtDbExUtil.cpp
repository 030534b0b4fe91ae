// Object kinds by exact runtime class and the questions about complex entities built on them.

#include "KtDbExUtil.h"

#include "KtDb2LineAngularDimension.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimension.h"
#include "KtDbEntity.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMLeader.h"
#include "KtDbObjectIterator.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPoint.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyEntity.h"
#include "KtDbProxyObject.h"
#include "KtDbRadialDimension.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSequenceEnd.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbVertex.h"
#include "KtDbViewport.h"
#include "KtGiDrawable.h"
#include "KtGsModel.h"
#include "KtRxClass.h"
#include "KtRxObject.h"

#include <memory>

using namespace KtDbExUtil;

namespace {

// The flags of each kind, indexed by kind.
constexpr unsigned short kKindFlags[41] = {
        0xFFFF,                                         // 0
        0x1,    0x1,  0x1,                              // 1-3
        0x8,                                            // 4
        0xA,                                            // 5
        0xB0,   0xB0,                                   // 6, 7
        0xA,    0xA,  0xA,  0xA,                        // 8-11
        0x4,                                            // 12
        0x110,                                          // 13
        0x4,    0x4,                                    // 14, 15
        0x10,                                           // 16
        0x1,                                            // 17
        0xB0,   0xB0,                                   // 18, 19
        0x110,                                          // 20
        0x40,   0x40, 0x40,                             // 21-23
        0x1,    0x1,  0x1,  0x1,  0x1,  0x1,  0x1, 0x1, // 24-31
        0x40,                                           // 32
        0x1,                                            // 33
        0x40,   0x40, 0x40, 0x40, 0x40, 0x40, 0x40      // 34-40
};

// The classes of kinds 1 to 39, in kind order; the table and multileader classes live in
// modules of their own and are found by name when they are loaded.
KtRxClass *kindClass(int kind)
{
    // Each kind maps to one class descriptor. kTable can give null, because its class is looked up
    // by name at run time, and any number without a case gives null too, so callers must test the
    // result.
    switch (kind) {
    case kLine:
        return KtDbLine::desc();
    case kArc:
        return KtDbArc::desc();
    case kCircle:
        return KtDbCircle::desc();
    case kAttribute:
        return KtDbAttribute::desc();
    case kFaceRecord:
        return KtDbFaceRecord::desc();
    case k2dPolyline:
        return KtDb2dPolyline::desc();
    case k3dPolyline:
        return KtDb3dPolyline::desc();
    case k2dVertex:
        return KtDb2dVertex::desc();
    case k3dPolylineVertex:
        return KtDb3dPolylineVertex::desc();
    case kPolyFaceMeshVertex:
        return KtDbPolyFaceMeshVertex::desc();
    case kPolygonMeshVertex:
        return KtDbPolygonMeshVertex::desc();
    case kSequenceEnd:
        return KtDbSequenceEnd::desc();
    case kBlockReference:
        return KtDbBlockReference::desc();
    case kBlockBegin:
        return KtDbBlockBegin::desc();
    case kBlockEnd:
        return KtDbBlockEnd::desc();
    case kBlockTableRecord:
        return KtDbBlockTableRecord::desc();
    case kSpline:
        return KtDbSpline::desc();
    case kPolyFaceMesh:
        return KtDbPolyFaceMesh::desc();
    case kPolygonMesh:
        return KtDbPolygonMesh::desc();
    case kMInsertBlock:
        return KtDbMInsertBlock::desc();
    case kOrdinateDimension:
        return KtDbOrdinateDimension::desc();
    case kAlignedDimension:
        return KtDbAlignedDimension::desc();
    case kRotatedDimension:
        return KtDbRotatedDimension::desc();
    case kAttributeDefinition:
        return KtDbAttributeDefinition::desc();
    case kText:
        return KtDbText::desc();
    case kDimension:
        return KtDbDimension::desc();
    case kFace:
        return KtDbFace::desc();
    case kPoint:
        return KtDbPoint::desc();
    case kShape:
        return KtDbShape::desc();
    case kSolid:
        return KtDbSolid::desc();
    case kTrace:
        return KtDbTrace::desc();
    case kViewport:
        return KtDbViewport::desc();
    case kVertex:
        return KtDbVertex::desc();
    case kDiametricDimension:
        return KtDbDiametricDimension::desc();
    case k2LineAngularDimension:
        return KtDb2LineAngularDimension::desc();
    case k3PointAngularDimension:
        return KtDb3PointAngularDimension::desc();
    case kRadialDimension:
        return KtDbRadialDimension::desc();
    case kTable:
        return ktrxFindClass(L"AcDbTable");
    case kMLeader:
        return KtDbMLeader::desc();
    default:
        return nullptr;
    }
}

bool inSet(int kind, std::initializer_list<int> kinds)
{
    // kNotEntity belongs to each set. The predicates built on this function therefore answer true
    // for a null pointer or an object that is not an entity, unless they test for null themselves.
    if (kind == kNotEntity)
        return true;
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

int kindOf(const KtDbEntity *ent)
{
    return ktdbGetEntityType(ent);
}

} // namespace

// The class is compared exactly, not by inheritance. An entity whose class merely derives from
// KtDbLine gets kEntity and not kLine, the same as any other entity whose class is missing from
// kindClass.
int ktdbGetEntityType(const KtDbObject *obj)
{
    // Null and non-entity objects share one answer, so callers cannot tell them apart by the kind.
    if (!obj || !ktrxIsKindOf(obj, KtDbEntity::desc()))
        return kNotEntity;
    const KtRxClass *cls = obj->isA();
    for (int kind = kLine; kind <= kMLeader; ++kind) {
        const KtRxClass *candidate = kindClass(kind);
        // The null test matters for classes found by name: a class that is not registered must be
        // skipped and not compared.
        if (candidate && candidate == cls)
            return kind;
    }
    return kEntity;
}

unsigned short ktdbFlagsAt(int kind)
{
    // The bounds test comes before the index, so a number outside the table reads as a kind
    // without flags. kEntity must remain the last index of kKindFlags; a new kind needs a new
    // entry there as well as a case in kindClass.
    return kind >= 0 && kind <= kEntity ? kKindFlags[kind] : 0;
}

bool ktdbIsVertex(ObjType kind)
{
    // kVertex, the general vertex class, is not in this set; only the concrete vertex classes and
    // the face record count.
    return inSet(kind, {kFaceRecord, k2dVertex, k3dPolylineVertex, kPolyFaceMeshVertex,
                        kPolygonMeshVertex});
}

bool ktdbMayHasSubEnts(ObjType kind)
{
    // The answer depends on the kind alone: a block reference gives true here even if it holds no
    // attributes. ktdbEntClassfiyType looks into the reference itself.
    return inSet(kind, {k2dPolyline, k3dPolyline, kBlockReference, kBlockTableRecord, kPolyFaceMesh,
                        kPolygonMesh, kMInsertBlock});
}

bool ktdbIsVertexMarkEnt(const KtDbEntity *ent)
{
    return ktdbIsVertex(static_cast<ObjType>(kindOf(ent)));
}

bool ktdbIsPolylineMarkEnt(const KtDbEntity *ent)
{
    return inSet(kindOf(ent), {k2dPolyline, k3dPolyline, kPolyFaceMesh, kPolygonMesh});
}

bool ktdbIsComplexEntityMarkEnt(const KtDbEntity *ent)
{
    return inSet(kindOf(ent), {kSequenceEnd, kBlockBegin, kBlockEnd});
}

bool ktdbIsObjectMarkEnt(const KtDbEntity *ent)
{
    // Null needs its own test, since it has the kind kNotEntity, which inSet would accept.
    if (!ent)
        return false;
    // kEntity in the list makes this true for entities of classes that have no kind of their own,
    // such as custom ones.
    return inSet(kindOf(ent), {kOrdinateDimension, kAlignedDimension, kRotatedDimension, kViewport,
                               kDiametricDimension, k2LineAngularDimension, k3PointAngularDimension,
                               kRadialDimension, kTable, kMLeader, kEntity});
}

bool ktdbBlockReferenceHasAttribute(const KtDbBlockReference *ref)
{
    if (!ref)
        return false;
    // The iterator belongs to this function and is freed on return. One that is not done at the
    // start proves there is at least one attribute, so no attribute has to be opened.
    const std::unique_ptr<KtDbObjectIterator> it(ref->attributeIterator());
    return it && !it->done();
}

// The result is 0 for an entity that owns sub-entities, 1 for null or a sequence end, 2 for one
// that stands alone and 3 for a sub-entity. The order of the tests decides: ownership comes first,
// then the two kinds with fixed answers, and the sub-entity flag last.
int ktdbEntClassfiyType(const KtDbEntity *ent)
{
    if (!ent)
        return 1;
    const int kind = kindOf(ent);
    const unsigned short flags = ktdbFlagsAt(kind);
    // Where the flags say attributes are possible, the entity itself is asked, so a reference with
    // attributes gives 0 while one without them goes on to the tests below. For other kinds the
    // ownership flag alone settles it.
    const bool ownsSubEnts = (flags & kMayOwnAttribsFlag)
                                     ? ktdbBlockReferenceHasAttribute(KtDbBlockReference::cast(ent))
                                     : (flags & kOwnsSubEntsFlag) != 0;
    if (ownsSubEnts)
        return 0;
    // An attribute is a sub-entity whatever its flags say.
    if (kind == kAttribute)
        return 3;
    if (kind == kSequenceEnd)
        return 1;
    if (!(flags & kSubEntityFlag))
        return 2;
    return 3;
}

bool ktdbIsSubEnt(const KtDbEntity *ent)
{
    return ktdbEntClassfiyType(ent) == 3;
}

bool ktdbIsRecoverWorking()
{
    return false;
}

bool ktdbCheckHandOverToQualification(KtDbEntity *from, KtDbEntity *to)
{
    // The order of these rules matters: equal classes pass before anything else, so one sequence
    // end may replace another although the marker test below would refuse it.
    if (!from || !to)
        return false;
    if (from->isA() == to->isA())
        return true;
    // Sequence ends and block begin or end markers are refused before proxies are considered, so a
    // proxy cannot take the place of a marker.
    if (ktdbIsComplexEntityMarkEnt(from) || ktdbIsComplexEntityMarkEnt(to))
        return false;
    if (from->isA() == KtDbProxyEntity::desc() || to->isA() == KtDbProxyEntity::desc())
        return true;
    // For two different ordinary classes, neither may be a sub-entity. Nulls were turned away
    // above, so class 3 here really describes an entity.
    return !ktdbIsSubEnt(from) && !ktdbIsSubEnt(to);
}

Tavo::ErrorStatus ktdbIsBlockTableRecord(const KtDbObjectId &id, bool &isRecord)
{
    // isRecord is written only when the object opens; on an error it keeps the caller's value, so
    // the status has to be checked first.
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    isRecord = ktrxIsKindOf(object, KtDbBlockTableRecord::desc());
    (void)object->close();
    return es;
}

bool ktdbIsKindOfObjectTypeById(const KtDbObjectId &id, const KtRxClass *cls)
{
    // A null class matches nothing, and the object is not opened for it.
    if (!cls)
        return false;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (es == Tavo::eOk) {
        // The answer is taken before the close, because the pointer should not be used after it.
        const bool kind = ktrxIsKindOf(object, cls);
        (void)object->close();
        return kind;
    }
    // These three statuses mean the object is already open elsewhere and hence in memory, so its
    // class can still be read. Other errors, such as an id with no object, give false.
    if (es != Tavo::eWasOpenForRead && es != Tavo::eWasOpenForWrite
        && es != Tavo::eWasOpenForNotify)
        return false;
    // The object is reached through its stub and was not opened here, so it must not be closed
    // here either.
    KtDbStub *stub = id;
    const KtDbObject *inMemory = stub ? stub->object() : nullptr;
    return inMemory && ktrxIsKindOf(inMemory, cls);
}

bool ktdbIsProxy(const KtDbObject *obj)
{
    return obj
           && (ktrxIsKindOf(obj, KtDbProxyObject::desc())
               || ktrxIsKindOf(obj, KtDbProxyEntity::desc()));
}

KtDbObjectId ktdbEfficientOwner(KtDbObjectId id)
{
    // A database without an external reference block has nothing to translate, and its ids come
    // back unchanged. The same goes for a null id, whose database may be null.
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(id.database());
    if (!imp || imp->xrefBlockId().isNull())
        return id;
    const KtDbObjectId modelSpace = imp->headerVar().modelSpace();
    // Only the model space id is replaced, by the id of the block that stands for the referenced
    // drawing. Ids of other owners pass through. The null test keeps a null id from matching a
    // model space id that is itself null.
    return !id.isNull() && id == modelSpace ? imp->xrefBlockId() : id;
}

void ktdbSyncChangeToGraphic(KtDbImpObject *imp, KtDbObjectId &parentId, DbToGraphicCode code)
{
    // Each step of this chain tolerates a null before it, so a missing database, service, model or
    // drawable ends in the one test below and no notice is sent.
    KtDbDatabase *db = imp ? imp->database() : nullptr;
    KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices();
    KtGsModel *model = db && services ? services->gsModel(db) : nullptr;
    KtDbObject *object = imp ? imp->facade() : nullptr;
    KtGiDrawable *drawable = object ? object->drawable() : nullptr;
    if (!model || !drawable)
        return;
    switch (code) {
    case kDbToGraphicAdded:
        model->onAdded(drawable, parentId);
        break;
    case kDbToGraphicModified:
        model->onModified(drawable, parentId);
        break;
    case kDbToGraphicErased:
        model->onErased(drawable, parentId);
        break;
    }
}

Tavo::ErrorStatus ktdbEraseObject(KtDbObject *obj, bool forceProxy)
{
    if (!obj)
        return Tavo::eNullObjectPointer;
    if (!obj->isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    // The normal erase comes first. Only a refusal for proxies, together with forceProxy, leads on
    // to the second attempt; any other outcome, success included, is returned as it is.
    Tavo::ErrorStatus es = obj->erase(true);
    if (es != Tavo::eNotAllowedForThisProxy || !forceProxy)
        return es;
    // Forcing applies only to placeholders. Another object that gives the same refusal keeps it.
    if (!ktrxIsKindOf(obj, KtDbUndeadEntity::desc())
        && !ktrxIsKindOf(obj, KtDbUndeadObject::desc()))
        return es;
    // The placeholder's implementation answers the number of the class it stands for.
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(obj);
    const KtDbImpDatabase *impDb = KtDbImpDatabase::of(obj->database());
    const KtDbClassDictionaryEx *classes = impDb ? impDb->classDictionary() : nullptr;
    // The record is found by class number in the object's own database. Without a database,
    // dictionary or record the refusal stands.
    KtDbProxyClass *record =
            classes && imp ? classes->getProxyClassAtClassId(imp->classId4DwgOut(KtDb::kDwgCurrent))
                           : nullptr;
    if (!record)
        return Tavo::eNotAllowedForThisProxy;
    const unsigned int flags = record->m_proxyFlags;
    // The lowest bit is set just for the second erase: flags of 0x6 become 0x7 and then 0x6 again.
    // The record describes the class and not this one object, so the old value must be put back
    // whether or not the erase succeeds.
    record->m_proxyFlags = flags | 0x1;
    es = obj->erase(true);
    record->m_proxyFlags = flags;
    return es;
}
