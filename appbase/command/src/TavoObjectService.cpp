// The object service: the current object, appends to spaces and complex entities, erase, swap,
// the walk over sub-entities, snapshots and drawing through the command context.

#include "TavoObjectService.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDb2LineAngularDimension.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDiametricDimension.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbExUtil.h"
#include "KtDbFaceRecord.h"
#include "KtDbFunctions.h"
#include "KtDbImpObject.h"
#include "KtDbLeader.h"
#include "KtDbObjectIterator.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbPolyline.h"
#include "KtDbRadialDimension.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSpline.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtDbViewport.h"
#include "TavoCommandGlobal.h"
#include "TavoGraphics.h"

#include <memory>

using namespace KtDbExUtil;

namespace {

int kindOf(const KtDbObject *object)
{
    return ktdbGetEntityType(object);
}

bool isComplexKind(int kind)
{
    return kind == k3dPolyline || kind == k2dPolyline || kind == kPolygonMesh
           || kind == kBlockReference || kind == kPolyFaceMesh;
}

/// Whether entity, just appended, takes sub-entities: every polyline and mesh, and a block
/// reference whose attributes follow.
bool takesSubEntities(const KtDbEntity *entity)
{
    const int kind = kindOf(entity);
    if (kind == k2dPolyline || kind == k3dPolyline || kind == kPolygonMesh || kind == kPolyFaceMesh)
        return true;
    if (kind != kBlockReference && kind != kMInsertBlock)
        return false;
    const auto *imp =
            static_cast<const KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(entity));
    return imp && imp->hasAttributes();
}

/// The classes the service treats as custom although they have a fixed type number.
bool isSpecialCustomClass(const KtDbObject *object)
{
    const KtRxClass *classes[] = {KtDbEllipse::desc(),
                                  KtDbPolyline::desc(),
                                  KtDbSpline::desc(),
                                  KtDbLeader::desc(),
                                  KtDbAlignedDimension::desc(),
                                  KtDbRotatedDimension::desc(),
                                  KtDbOrdinateDimension::desc(),
                                  KtDbRadialDimension::desc(),
                                  KtDbDiametricDimension::desc(),
                                  KtDb2LineAngularDimension::desc(),
                                  KtDb3PointAngularDimension::desc()};
    for (const KtRxClass *cls : classes) {
        if (ktrxIsKindOf(object, cls))
            return true;
    }
    return false;
}

/// Upgrades object to write as long as needed, ignoring a locked layer; wasRead tells whether
/// it was only open for read before.
Tavo::ErrorStatus upgradeIgnoringLock(KtDbObject *object, bool &wasRead)
{
    wasRead = !object->isWriteEnabled();
    if (!wasRead)
        return Tavo::eOk;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (imp)
        imp->markOpenIgnoreLockedLayer(true);
    const Tavo::ErrorStatus es = object->upgradeOpen();
    if (imp)
        imp->markOpenIgnoreLockedLayer(false);
    return es;
}

/// Deletes an entity the service was handed and nobody else holds.
void discard(KtDbEntity *entity)
{
    if (!entity)
        return;
    (void)entity->cancel();
    delete entity;
}

/// The sequence end that closes the chain of the complex entity of id; null when it has none.
KtDbObjectId sequenceEndOf(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) != Tavo::eOk || !object)
        return KtDbObjectId();
    KtDbSequenceEnd *end = nullptr;
    switch (kindOf(object)) {
    case k2dPolyline:
        (void)static_cast<KtDb2dPolyline *>(object)->openSequenceEnd(end, KtDb::kForRead);
        break;
    case k3dPolyline:
        (void)static_cast<KtDb3dPolyline *>(object)->openSequenceEnd(end, KtDb::kForRead);
        break;
    case kPolygonMesh:
        (void)static_cast<KtDbPolygonMesh *>(object)->openSequenceEnd(end, KtDb::kForRead);
        break;
    case kPolyFaceMesh:
        (void)static_cast<KtDbPolyFaceMesh *>(object)->openSequenceEnd(end, KtDb::kForRead);
        break;
    case kBlockReference:
    case kMInsertBlock:
        (void)static_cast<KtDbBlockReference *>(object)->openSequenceEnd(end, KtDb::kForRead);
        break;
    default:
        break;
    }
    KtDbObjectId endId;
    if (end) {
        endId = end->objectId();
        (void)end->close();
    }
    (void)object->close();
    return endId;
}

/// Appends entity as a sub-entity of complex, open for write; eIllegalEntityType when complex
/// does not take that class, eInvalidInput when complex takes no sub-entities.
Tavo::ErrorStatus appendSubEntity(KtDbEntity *complex, KtDbObjectId &id, KtDbEntity *entity)
{
    // A null entity is passed on: the complex entity answers it.
    auto fits = [entity](const KtRxClass *cls) { return !entity || ktrxIsKindOf(entity, cls); };
    switch (kindOf(complex)) {
    case k2dPolyline:
        if (!fits(KtDb2dVertex::desc()))
            return Tavo::eIllegalEntityType;
        return static_cast<KtDb2dPolyline *>(complex)->appendVertex(
                id, static_cast<KtDb2dVertex *>(entity));
    case k3dPolyline:
        if (!fits(KtDb3dPolylineVertex::desc()))
            return Tavo::eIllegalEntityType;
        return static_cast<KtDb3dPolyline *>(complex)->appendVertex(
                id, static_cast<KtDb3dPolylineVertex *>(entity));
    case kPolyFaceMesh:
        if (entity && ktrxIsKindOf(entity, KtDbFaceRecord::desc()))
            return static_cast<KtDbPolyFaceMesh *>(complex)->appendFaceRecord(
                    id, static_cast<KtDbFaceRecord *>(entity));
        if (!fits(KtDbPolyFaceMeshVertex::desc()))
            return Tavo::eIllegalEntityType;
        return static_cast<KtDbPolyFaceMesh *>(complex)->appendVertex(
                id, static_cast<KtDbPolyFaceMeshVertex *>(entity));
    case kPolygonMesh:
        if (!fits(KtDbPolygonMeshVertex::desc()))
            return Tavo::eIllegalEntityType;
        return static_cast<KtDbPolygonMesh *>(complex)->appendVertex(
                id, static_cast<KtDbPolygonMeshVertex *>(entity));
    case kBlockReference:
        if (!fits(KtDbAttribute::desc()))
            return Tavo::eIllegalEntityType;
        return static_cast<KtDbBlockReference *>(complex)->appendAttribute(
                id, static_cast<KtDbAttribute *>(entity));
    default:
        return Tavo::eInvalidInput;
    }
}

/// A spline-frame or control-point vertex.
bool isFrameVertex(const KtDbObject *object)
{
    switch (kindOf(object)) {
    case k2dVertex:
        return static_cast<const KtDb2dVertex *>(object)->vertexType() == KtDb::kSplineCtlVertex2d;
    case k3dPolylineVertex:
        return static_cast<const KtDb3dPolylineVertex *>(object)->vertexType()
               == KtDb::kControlVertex3d;
    case kPolygonMeshVertex:
        return static_cast<const KtDbPolygonMeshVertex *>(object)->vertexType()
               == KtDb::kControlMeshVertex;
    default:
        return false;
    }
}

} // namespace

// The complex-append state.

void TavoComplexDBRODesc::resetComplex(const KtDbEntity *entity)
{
    if (!entity || (!complexId.isNull() && entity->objectId() == complexId))
        complexId = KtDbObjectId();
}

void TavoComplexDBRODesc::postAppendEntity(const KtDbEntity *entity, bool clearOwner)
{
    if (kindOf(entity) == kSequenceEnd)
        complexId = KtDbObjectId();
    else if (entity && takesSubEntities(entity))
        complexId = entity->objectId();
    else if (clearOwner)
        ownerId = KtDbObjectId();
}

// The current object.

TavoObjectService::~TavoObjectService()
{
    (void)close();
    while (!m_snapshots.empty()) {
        (void)applySnapshot();
        (void)close();
    }
}

Tavo::ErrorStatus TavoObjectService::closeObject()
{
    if (!m_pObject)
        return Tavo::eOk;
    if (m_resident) {
        KtDbObject *object = m_pObject;
        m_pObject = nullptr;
        m_id = KtDbObjectId();
        m_resident = false;
        return object->close();
    }
    if (m_owned) {
        KtDbObject *object = m_pObject;
        m_pObject = nullptr;
        m_id = KtDbObjectId();
        m_owned = false;
        delete object;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoObjectService::close()
{
    if (!m_pObject)
        return Tavo::eOk;
    releaseIterator();
    return closeObject();
}

Tavo::ErrorStatus TavoObjectService::setObject(const KtDbObjectId &id)
{
    (void)close();
    if (id.isNull())
        return Tavo::eNullObjectId;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr);
    if (es != Tavo::eOk || !object)
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;
    m_pObject = object;
    m_id = id;
    m_resident = true;
    m_owned = false;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoObjectService::setObject(KtDbObject *object, bool owned)
{
    if (object != m_pObject)
        (void)close();
    else
        releaseIterator();
    if (!object)
        return Tavo::eNullObjectPointer;
    m_pObject = object;
    m_id = object->objectId();
    m_resident = !m_id.isNull();
    m_owned = !m_resident && owned;
    return Tavo::eOk;
}

bool TavoObjectService::isReadable() const
{
    return m_pObject && m_pObject->isReadEnabled();
}

bool TavoObjectService::isWritable() const
{
    return m_pObject && m_pObject->isWriteEnabled();
}

KtDbEntity *TavoObjectService::entity() const
{
    return KtDbEntity::cast(m_pObject);
}

KtRxClass *TavoObjectService::rxClass() const
{
    return m_pObject ? m_pObject->isA() : nullptr;
}

bool TavoObjectService::isEntity() const
{
    return entity() != nullptr;
}

bool TavoObjectService::isComplexEntity() const
{
    return isComplexKind(kindOf(m_pObject));
}

bool TavoObjectService::isSubEntity() const
{
    switch (kindOf(m_pObject)) {
    case kFaceRecord:
    case k2dVertex:
    case k3dPolylineVertex:
    case kPolyFaceMeshVertex:
    case kPolygonMeshVertex:
        return true;
    case kAttribute:
        return ktdbIsKindOfObjectTypeById(m_pObject->ownerId(), KtDbBlockReference::desc());
    default:
        return false;
    }
}

unsigned short TavoObjectService::classId() const
{
    if (!m_pObject)
        return 0;
    unsigned short number = kKtDbNoClassId;
    try {
        number = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdByRxClass(m_pObject->isA());
    } catch (...) {
        // Without the map of fixed classes no class has a number.
    }
    return number == kKtDbNoClassId ? 0 : number;
}

bool TavoObjectService::isCustomObject() const
{
    return !m_pObject || classId() == 0 || isSpecialCustomClass(m_pObject);
}

bool TavoObjectService::isCustomEntity() const
{
    return isEntity() && isCustomObject();
}

Tavo::ErrorStatus TavoObjectService::upGradeOpen()
{
    return m_pObject ? m_pObject->upgradeOpen() : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus TavoObjectService::downGradeOpen()
{
    return m_pObject ? m_pObject->downgradeOpen() : Tavo::eNullObjectPointer;
}

void TavoObjectService::setEntityCurrent(KtDbEntity *entity)
{
    (void)setObject(entity, false);
    if (!entity)
        return;
    entity->recordGraphicsModified(true);
    (void)entity->downgradeOpen();
}

// Appending.

void TavoObjectService::markModified()
{
    KtDbUndoController *undo = m_pContext ? m_pContext->undoController() : nullptr;
    if (undo)
        undo->setDocModifiedTypeBit(1);
}

KtDbObjectId TavoObjectService::spaceOwner(char space) const
{
    KtDbDatabase *db = m_pContext ? m_pContext->database() : nullptr;
    if (!db)
        return KtDbObjectId();
    if (space == 1)
        return ktdbGetSymbolSvc()->blockPaperSpaceId(db);
    if (space != 0)
        return db->currentSpaceId();
    return ktdbGetSymbolSvc()->blockModelSpaceId(db);
}

Tavo::ErrorStatus TavoObjectService::appendTo(const KtDbObjectId &target, KtDbObjectId &id,
                                              KtDbEntity *entity, bool update)
{
    if (target.isNull())
        return Tavo::eNoInternalSpace;
    bool isRecord = false;
    Tavo::ErrorStatus es = ktdbIsBlockTableRecord(target, isRecord);
    if (es != Tavo::eOk)
        return es;
    // A target the service holds is upgraded for the append and downgraded again.
    KtDbObject *object = nullptr;
    const bool held = m_pObject && m_resident && target == m_id;
    const bool upgraded = held && !m_pObject->isWriteEnabled();
    if (held) {
        if (upgraded && (es = m_pObject->upgradeOpen()) != Tavo::eOk)
            return es;
        object = m_pObject;
    } else if ((es = ktdbOpenKtDbObject(object, target, KtDb::kForWrite, nullptr)) != Tavo::eOk) {
        return es;
    }
    if (isRecord) {
        m_complex.ownerId = target;
        if (update && (ktdbIsComplexEntityMarkEnt(entity) || ktdbIsSubEnt(entity)))
            es = Tavo::eIllegalEntityType;
        else
            es = static_cast<KtDbBlockTableRecord *>(object)->appendKtDbEntity(id, entity);
    } else {
        auto *complex = KtDbEntity::cast(object);
        if (update && !isComplexKind(kindOf(complex)))
            es = Tavo::eOk;
        else
            es = complex ? appendSubEntity(complex, id, entity) : Tavo::eInvalidInput;
    }
    if (upgraded)
        (void)object->downgradeOpen();
    else if (!held)
        (void)object->close();
    return es;
}

Tavo::ErrorStatus TavoObjectService::appendEntity(const KtDbObjectId &target, KtDbObjectId &id,
                                                  KtDbEntity *entity)
{
    return appendTo(target, id, entity, false);
}

Tavo::ErrorStatus TavoObjectService::updateAppendEntity(const KtDbObjectId &target,
                                                        KtDbEntity *entity)
{
    if (!entity || entity->objectId().isNull())
        return Tavo::eNullHandle;
    KtDbObjectId id;
    return appendTo(target, id, entity, true);
}

Tavo::ErrorStatus TavoObjectService::appendEntity(KtDbEntity *entity, char space)
{
    if (!entity)
        return Tavo::eInvalidInput;
    const int formerKind = kindOf(m_pObject);
    if (entity != m_pObject)
        (void)close();
    m_complex.ownerId = spaceOwner(space);
    const KtDbObjectId &owner = m_complex.ownerId;
    const bool hasTarget = !m_complex.complexId.isNull() || !owner.isNull();
    if (!hasTarget || formerKind == kBlockBegin) {
        if (entity == m_pObject)
            (void)setObject(nullptr, false);
        discard(entity);
        return Tavo::eInvalidInput;
    }

    const bool isNew = entity->objectId().isNull();
    if (isNew && kindOf(entity) == kSequenceEnd && !m_complex.complexId.isNull()) {
        // The complex entity's chain is closed by the database's own sequence end, which takes
        // the place of this one.
        const KtDbObjectId end = sequenceEndOf(m_complex.complexId);
        if (entity == m_pObject)
            (void)setObject(nullptr, false);
        discard(entity);
        m_complex.resetComplex();
        markModified();
        if (!end.isNull())
            (void)setObject(end);
        return Tavo::eOk;
    }

    auto tryAppend = [&](const KtDbObjectId &target) {
        KtDbObjectId id;
        return isNew ? appendEntity(target, id, entity) : updateAppendEntity(target, entity);
    };
    Tavo::ErrorStatus es =
            tryAppend(m_complex.complexId.isNull() ? owner : KtDbObjectId(m_complex.complexId));
    if (es == Tavo::eIllegalEntityType && !m_complex.complexId.isNull()) {
        m_complex.resetComplex();
        es = tryAppend(owner);
    }
    if (es == Tavo::eIllegalEntityType)
        m_complex.resetComplex();
    markModified();
    if (es == Tavo::eOk)
        m_complex.postAppendEntity(entity, formerKind == kBlockEnd);
    if (isNew && entity->objectId().isNull()) {
        // Nobody took the entity: it stays current and the service deletes it with the next
        // change of the current object.
        (void)setObject(entity, true);
        return es;
    }
    setEntityCurrent(entity);
    return es;
}

Tavo::ErrorStatus TavoObjectService::appendDatabase(const KtDbObjectId &ownerId, KtDbObjectId &id)
{
    if (!m_pObject)
        return Tavo::eNullObjectPointer;
    KtDbEntity *current = entity();
    const Tavo::ErrorStatus es = appendEntity(ownerId, id, current);
    if (es == Tavo::eOk)
        setEntityCurrent(current);
    markModified();
    return es;
}

Tavo::ErrorStatus TavoObjectService::appendDatabase(const KtDbObjectId &ownerId)
{
    KtDbObjectId id;
    return appendDatabase(ownerId, id);
}

Tavo::ErrorStatus TavoObjectService::appendDatabase(KtDbObjectId &id)
{
    KtDbDatabase *db = m_pContext ? m_pContext->database() : nullptr;
    return appendDatabase(db ? db->currentSpaceId() : KtDbObjectId(), id);
}

Tavo::ErrorStatus TavoObjectService::appendDatabase()
{
    KtDbObjectId id;
    return appendDatabase(id);
}

// Erasing and swapping.

Tavo::ErrorStatus TavoObjectService::eraseEntity(KtDbEntity *entity, unsigned char flags)
{
    if (flags & 1) {
        if (!entity || !ktdbIsVertexMarkEnt(entity))
            return Tavo::eInvalidInput;
        bool wasRead = false;
        if (upgradeIgnoringLock(entity, wasRead) == Tavo::eOk) {
            (void)entity->erase(true);
            entity->recordGraphicsModified(true);
            if (wasRead)
                (void)entity->downgradeOpen();
        }
        markModified();
        return Tavo::eOk;
    }
    if (flags & 8) {
        m_complex.resetComplex(entity);
        return eraseEntity(nullptr, 2);
    }

    KtDbEntity *target = entity ? entity : this->entity();
    if (!target || target->isErased())
        return Tavo::eOk;
    if (!(flags & 4) && ktedIsPaperspaceBigVp(KtDbViewport::cast(target)))
        return Tavo::eOk;
    m_complex.resetComplex(target);
    const KtDbObjectId id = target->objectId();
    bool wasRead = false;
    Tavo::ErrorStatus es = upgradeIgnoringLock(target, wasRead);
    if (es == Tavo::eOk)
        es = target->erase(true);
    // The current object stays current even when it is handed in by pointer: it is downgraded,
    // and only the service closes it.
    auto release = [&]() {
        if (entity && entity != m_pObject)
            (void)entity->close();
        else if (target->isWriteEnabled())
            (void)target->downgradeOpen();
    };
    if (es != Tavo::eOk) {
        release();
        TavoGraphics *graphics = m_pContext ? m_pContext->graphics() : nullptr;
        if (graphics && !id.isNull())
            graphics->dehighlightEntity(id);
        return Tavo::eOk;
    }
    target->recordGraphicsModified(true);
    release();
    if ((flags & 2) && m_pContext)
        m_pContext->eraseEntityDisplay(id, true, false);
    markModified();
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoObjectService::swapWithCurrent(KtDbEntity *entity)
{
    KtDbEntity *current = this->entity();
    if (!current || !entity || entity == current)
        return Tavo::eNullObjectPointer;
    bool wasRead = false;
    Tavo::ErrorStatus es = upgradeIgnoringLock(current, wasRead);
    if (es == Tavo::eOk)
        es = current->handOverTo(entity, true, true);
    if (es == Tavo::eObjectToBeDeleted) {
        releaseIterator();
        m_pObject = nullptr;
        m_resident = false;
        m_owned = false;
        delete current;
        const KtDbObjectId id = entity->objectId();
        (void)entity->downgradeOpen();
        (void)entity->close();
        (void)setObject(id);
        return Tavo::eObjectToBeDeleted;
    }
    if (es == Tavo::eInvalidContext)
        return doSwap(entity);
    if (current->isWriteEnabled())
        (void)current->downgradeOpen();
    discard(entity);
    return es;
}

Tavo::ErrorStatus TavoObjectService::doSwap(KtDbEntity *entity)
{
    KtDbEntity *current = this->entity();
    KtDbDatabase *db = current ? current->database() : nullptr;
    if (!current || !entity || entity == current || !db) {
        if (entity != current)
            discard(entity);
        return current && !db ? Tavo::eNoDatabase : Tavo::eNullObjectPointer;
    }
    bool wasRead = false;
    (void)upgradeIgnoringLock(current, wasRead);
    KtDbObjectId newId;
    Tavo::ErrorStatus es = db->addKtDbObject(newId, entity);
    if (es != Tavo::eOk) {
        discard(entity);
        if (current->isWriteEnabled())
            (void)current->downgradeOpen();
        return es;
    }
    const KtDbObjectId formerId = current->objectId();
    (void)entity->close();
    es = current->swapIdWith(newId, true, true);
    if (es != Tavo::eOk) {
        if (current->isWriteEnabled())
            (void)current->downgradeOpen();
        return es;
    }
    // The old entity now stands under the new id and goes; the new one took the old id.
    releaseIterator();
    (void)current->erase(true);
    (void)current->downgradeOpen();
    m_pObject = nullptr;
    m_resident = false;
    (void)current->close();
    return setObject(formerId);
}

// The walk over sub-entities.

void TavoObjectService::releaseIterator()
{
    delete m_pIterator;
    m_pIterator = nullptr;
}

Tavo::ErrorStatus TavoObjectService::syncIterator(bool subEntity)
{
    releaseIterator();
    if (!m_pObject)
        return Tavo::eIllegalEntityType;
    if (!subEntity) {
        m_pIterator = KtDbSystemInternals::newKtDbObjectIterator(
                KtDbSystemInternals::getImpObject(m_pObject), true, true, true);
        return m_pIterator ? Tavo::eOk : Tavo::eIllegalEntityType;
    }
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, m_pObject->ownerId(), KtDb::kForRead, nullptr) != Tavo::eOk
        || !owner)
        return Tavo::eIllegalEntityType;
    if (ktdbMayHasSubEnts(static_cast<ObjType>(kindOf(owner))))
        m_pIterator = KtDbSystemInternals::newKtDbObjectIterator(
                KtDbSystemInternals::getImpObject(owner), true, true, true);
    (void)owner->close();
    return m_pIterator ? Tavo::eOk : Tavo::eIllegalEntityType;
}

bool TavoObjectService::walkTakes(const KtDbObjectId &id) const
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) != Tavo::eOk || !object)
        return false;
    const bool all = TavoCommandGlobal::getInstance()->allVertices() != 0;
    const bool takes = !object->isErased() && (all || !isFrameVertex(object));
    (void)object->close();
    return takes;
}

Tavo::ErrorStatus TavoObjectService::takeFromWalk(const KtDbObjectId &id)
{
    (void)closeObject();
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr);
    if (es != Tavo::eOk || !object)
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;
    m_pObject = object;
    m_id = id;
    m_resident = true;
    m_owned = false;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoObjectService::rewind()
{
    Tavo::ErrorStatus es = syncIterator(isSubEntity());
    if (es != Tavo::eOk)
        return es;
    m_pIterator->start();
    while (!m_pIterator->done() && !walkTakes(m_pIterator->objectId()))
        m_pIterator->step(false, true);
    if (m_pIterator->done()) {
        releaseIterator();
        return Tavo::eIteratorDone;
    }
    return takeFromWalk(m_pIterator->objectId());
}

Tavo::ErrorStatus TavoObjectService::next()
{
    if (!m_pIterator) {
        if (!isEntity())
            return Tavo::eIllegalEntityType;
        const bool subEntity = isSubEntity();
        const Tavo::ErrorStatus es = syncIterator(subEntity);
        if (es != Tavo::eOk)
            return es;
        // A sub-entity walks on from where it stands; a complex entity from its first one.
        if (subEntity) {
            (void)m_pIterator->setPosition(m_id);
            m_pIterator->step(false, true);
        }
    } else {
        m_pIterator->step(false, true);
    }
    while (!m_pIterator->done() && !walkTakes(m_pIterator->objectId()))
        m_pIterator->step(false, true);
    if (m_pIterator->done()) {
        releaseIterator();
        return Tavo::eIteratorDone;
    }
    return takeFromWalk(m_pIterator->objectId());
}

// Drawing.

void TavoObjectService::regenerate()
{
    KtDbEntity *current = entity();
    if (!current || !m_pContext)
        return;
    if (m_resident)
        m_pContext->regenEntity(current, 1);
    else
        m_pContext->updateEntitiesGraphics({current}, nullptr, nullptr, true);
}

void TavoObjectService::redraw(bool flag)
{
    KtDbEntity *current = entity();
    if (!current || !m_pContext)
        return;
    if (!m_resident)
        regenerate();
    else
        m_pContext->drawEntity(current, flag ? 1 : 0, true, nullptr, nullptr);
}

// Snapshots.

void TavoObjectService::doSnapshot()
{
    auto *snapshot = new TavoObjectServiceSnapshot;
    snapshot->id = m_id;
    snapshot->object = m_pObject;
    snapshot->owned = m_owned;
    snapshot->resident = m_resident;
    if (m_pIterator && !m_pIterator->done())
        snapshot->position = m_pIterator->objectId();
    m_snapshots.push_back(snapshot);
    releaseIterator();
    m_pObject = nullptr;
    m_id = KtDbObjectId();
    m_owned = false;
    m_resident = false;
}

Tavo::ErrorStatus TavoObjectService::applySnapshot()
{
    (void)close();
    if (m_snapshots.empty())
        return Tavo::eNotApplicable;
    std::unique_ptr<TavoObjectServiceSnapshot> snapshot(m_snapshots.back());
    m_snapshots.pop_back();
    m_id = snapshot->id;
    m_pObject = snapshot->object;
    m_owned = snapshot->owned;
    m_resident = snapshot->resident;
    // The walk is taken up again where it stood.
    if (!snapshot->position.isNull()) {
        const bool subEntity = isSubEntity();
        if (syncIterator(subEntity) == Tavo::eOk && subEntity)
            (void)m_pIterator->setPosition(snapshot->position);
    }
    return Tavo::eOk;
}

// Free functions.

bool ktdbIsObjectOpenForRead(const KtDbObject *object)
{
    if (!object)
        return false;
    if (object->isTransactionResident() && object->isReadEnabled())
        return true;
    // What a downgrade would answer with eWasNotOpenForWrite, asked without downgrading: the
    // object is open neither for write nor for undo, also while it notifies.
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    return imp && !(imp->state() & (KtDbImpObject::kOpenForWrite | KtDbImpObject::kOpenForUndo));
}

bool ktedIsPaperspaceBigVp(const KtDbViewport *viewport)
{
    KtDbDatabase *db = viewport ? viewport->database() : nullptr;
    return db && !db->tilemode();
}
