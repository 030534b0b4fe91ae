// The DXF reader's objects: a class found for each type name, the object made and read through
// its own filing, added under the file's handle and attached to its owner; the ENTITIES, OBJECTS
// and ACDSDATA sections; the viewport-entity chain.
#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAttribute.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDsSchema.h"
#include "KtDbDxfInController.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFaceRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMeshImp.h"
#include "KtDbObject.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbSequenceEnd.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtGeContext.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <strings.h>

namespace {

// From this highest handle on, the plot-style walk over the entities gets a meter of its own.
constexpr std::uint64_t kDxfObjLargeDrawingHandles = 10001;

bool dxfObjIs(const wchar_t *a, const wchar_t *b)
{
    // Most names compared differ in their first character.
    return a && b && *a == *b && std::wcscmp(a, b) == 0;
}

// Whether two terminated names are equal: the short type names of the class cache, compared in
// place.
bool dxfObjSameName(const wchar_t *a, const wchar_t *b)
{
    for (; *a == *b; ++a, ++b)
        if (*a == L'\0')
            return true;
    return false;
}

// The one-entry cache of the last class name looked up, for the whole process.
struct DxfObjClassCache
{
    wchar_t name[256] = {};
    KtRxClass *cls = nullptr;
};

KtRxClass *dxfObjClassByName(const wchar_t *name)
{
    static thread_local DxfObjClassCache cache;
    if (cache.cls && std::wcscmp(cache.name, name) == 0)
        return cache.cls;
    KtRxDictionary *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
    KtRxClass *cls = classes ? KtRxClass::cast(classes->at(name)) : nullptr;
    if (cls) {
        std::wcsncpy(cache.name, name, 255);
        cache.name[255] = L'\0';
        cache.cls = cls;
    }
    return cls;
}

// The groups of the current object up to the next 0 group, which is pushed back.
void dxfObjSkipToNextObject(KtDbDxfInFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0) {
            (void)filer->pushBackItem();
            return;
        }
    }
}

// Whether handle belongs to an object already in the database.
inline bool dxfObjHandleInUse(KtDbImpDatabase *imp, const KtDbHandle &handle)
{
    // A handle new to the drawing has no stub in use: one look-up of its page, in place.
    KtDbStub *stub = imp->handleTable()->liveStub(handle.value());
    if (stub == nullptr)
        return false;
    const KtDbObjectId id(stub);
    KtDbObject *existing = nullptr;
    if (ktdbOpenKtDbObject(existing, id, KtDb::kForRead, true) != Tavo::eOk) {
        // A stub made for a reference ahead of its object, or an object erased for good.
        return false;
    }
    (void)existing->close();
    return true;
}

KtString dxfObjHandleText(const KtDbHandle &handle)
{
    wchar_t buffer[17];
    handle.getIntoAsciiBuffer(buffer);
    return KtString(buffer);
}

template <class Imp> Imp *dxfObjImpOf(KtDbObject *object)
{
    return static_cast<Imp *>(KtDbSystemInternals::getImpObject(object));
}

// Binds placeholder, not yet in a database, to the id of the entity just added for reading, which
// leaves the database (its owner goes with the id). False, and nothing changed, when that fails.
bool dxfObjTakeStub(KtDbObject *entity, KtDbObject *placeholder)
{
    KtDbStub *own = entity->objectId();
    if (!own || !placeholder->objectId().isNull() || own->isSet(KtDbStub::kSpaceStub))
        return false;
    const KtDbObjectId owner = entity->ownerId();
    own->unbindObject();
    if (!own->bindObject(placeholder, true)) {
        (void)own->bindObject(entity, true);
        return false;
    }
    if (!owner.isNull())
        (void)placeholder->setOwnerId(owner);
    return true;
}

// The class record a placeholder of dxfName refers to: the drawing's record of that DXF name,
// else one made for it. A record made here stands for a type the file did not list in CLASSES
// (a built-in type without filing, mostly): its class name marks it as such, so that it is never
// written to a CLASSES section nor bound to a runtime class. Null without a DXF name.
KtDbProxyClass *dxfObjPlaceholderClass(KtDbClassDictionaryEx *classes, const KtRxClass *cls,
                                       const wchar_t *dxfName, bool isAnEntity)
{
    if (!classes || !dxfName || !*dxfName)
        return nullptr;
    // Several classes share a DXF name (every kind of dimension is a DIMENSION): the record of
    // the class the record was read for is the one it stands for.
    if (cls && cls->name())
        if (KtDbProxyClass *record = classes->getProxyClassAtClassName(cls->name()))
            return record;
    if (KtDbProxyClass *record = classes->getProxyClassAtDxfName(dxfName))
        return record;
    if (classes->lastClassId() >= kKtDbNoClassId - 1)
        return nullptr;
    const bool entity = cls ? cls->isDerivedFrom(KtDbEntity::desc()) : isAnEntity;
    return classes->addUnrecognizedClass(static_cast<unsigned short>(classes->lastClassId() + 1),
                                         entity ? L"AcDbDxfZombieEntity" : L"AcDbDxfZombieObject",
                                         dxfName, L"", 0, entity, false, 0, 0);
}

// The complex entity a sub-entity belongs to: the one it follows in the file, whatever its owner
// group names (files leave the owner out, or name the space or block the complex entity lies
// in, or another entity); without one, the owner group's entity.
KtDbObjectId dxfObjSubEntityOwner(const KtDbObjectId &named, const KtDbObjectId &followed)
{
    return followed.isNull() ? named : followed;
}

// Joins a 2D vertex read from the file to the polyline it follows. A width the vertex left out
// could not be taken from a polyline its owner group did not name, and is negative: it is the
// polyline's default width, which the writer leaves out.
void dxfObjJoinVertex(const KtDb2dPolyline &polyline, KtDb2dPolylineImp &imp, KtDb2dVertex &vertex)
{
    (void)imp.append(&vertex);
    if (vertex.startWidth() < 0.0)
        (void)vertex.setStartWidth(polyline.defaultStartWidth());
    if (vertex.endWidth() < 0.0)
        (void)vertex.setEndWidth(polyline.defaultEndWidth());
}

// A placeholder of a record type that owns a sequence of sub-entities in DXF files.
// The bits of KtDbDxfInController::entityKinds.
enum DxfObjEntityKind : unsigned {
    kEntityVertex = 1u << 0,
    kEntityAttribute = 1u << 1,
    kEntitySeqEnd = 1u << 2,
    kEntityUndead = 1u << 3,
    // A polyline, mesh or block reference: the sub-entities that follow are its own.
    kEntityComplex = 1u << 4,
    kEntityBlockBegin = 1u << 5,
    kEntityBlockEnd = 1u << 6,
    // A class a block record's entity list takes.
    kEntityListable = 1u << 7,
};

bool dxfObjIsComplexPlaceholder(unsigned kinds, const wchar_t *typeName)
{
    return (kinds & kEntityUndead)
           && (dxfObjIs(typeName, L"INSERT") || dxfObjIs(typeName, L"POLYLINE"));
}

} // namespace

// ---- classes and objects --------------------------------------------------------------------

KtRxClass *KtDbDxfInController::dxfName2RxClass(const wchar_t *dxfName)
{
    m_classFromMap = false;
    if (!dxfName)
        return nullptr;
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (imp && imp->classDictionary()) {
        // The drawing's dictionary asks the fixed map first, so what the map answers stands.
        if (m_classCacheLast < m_classCacheCount
            && dxfObjSameName(m_classCache[m_classCacheLast].name, dxfName)) {
            m_classFromMap = true;
            return m_fixedClass = m_classCache[m_classCacheLast].cls;
        }
        for (int i = 0; i < m_classCacheCount; ++i)
            if (dxfObjSameName(m_classCache[i].name, dxfName)) {
                m_classCacheLast = i;
                m_classFromMap = true;
                return m_fixedClass = m_classCache[i].cls;
            }
        if (KtRxClass *cls = KtDbDwgClassMap::ktdbDwgClassMap()->getRxClassAtDxfName(dxfName)) {
            constexpr std::size_t kRoom = sizeof m_classCache[0].name / sizeof(wchar_t);
            if (m_classCacheCount < kClassCacheSize && std::wcslen(dxfName) < kRoom) {
                ClassCacheEntry &entry = m_classCache[m_classCacheCount++];
                std::wcscpy(entry.name, dxfName);
                entry.cls = cls;
            }
            m_classFromMap = true;
            return m_fixedClass = cls;
        }
        if (KtRxClass *cls = imp->classDictionary()->getRxClassAtDxfName(dxfName))
            return cls;
    }
    KtRxDictionary *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
    if (!classes)
        return nullptr;
    KtRxDictionaryIterator *it = classes->newIterator();
    KtRxClass *found = nullptr;
    for (; it && !it->done() && !found; it->next()) {
        KtRxClass *cls = KtRxClass::cast(it->object());
        if (!cls)
            continue;
        if (dxfObjIs(cls->dxfName(), dxfName)
            || (dxfObjIs(cls->dxfName(), L"DIMENSION") && dxfObjIs(cls->name(), dxfName)))
            found = cls;
    }
    delete it;
    return found;
}

const wchar_t *KtDbDxfInController::dimClassName()
{
    resbuf rb{};
    int type = 0;
    if (m_pFiler && m_pFiler->parseStreamToResbuf(70, rb))
        type = rb.resval.rint & 0xF;
    switch (type) {
    case 1:
        return L"AcDbAlignedDimension";
    case 2:
        return L"AcDb2LineAngularDimension";
    case 3:
        return L"AcDbDiametricDimension";
    case 4:
        return L"AcDbRadialDimension";
    case 5:
        return L"AcDb3PointAngularDimension";
    case 6:
        return L"AcDbOrdinateDimension";
    default:
        return L"AcDbRotatedDimension";
    }
}

KtRxClass *KtDbDxfInController::r12ClassOf(const wchar_t *typeName)
{
    // Files that leave out the subclass markers: the R12 rules by the flags and the owner.
    resbuf rb{};
    const int flags = m_pFiler->parseStreamToResbuf(70, rb) ? rb.resval.rint : 0;
    if (dxfObjIs(typeName, L"INSERT")) {
        // The array groups (column and row counts and spacings) make a multiple insert.
        for (short code : {70, 71, 44, 45}) {
            resbuf array{};
            if (m_pFiler->parseStreamToResbuf(code, array)) {
                ktutRelRbItemContent(array);
                return KtDbMInsertBlock::desc();
            }
        }
        return KtDbBlockReference::desc();
    }
    if (dxfObjIs(typeName, L"POLYLINE")) {
        if (flags & 8)
            return KtDb3dPolyline::desc();
        if (flags & 16)
            return KtDbPolygonMesh::desc();
        if (flags & 64)
            return KtDbPolyFaceMesh::desc();
        return KtDb2dPolyline::desc();
    }
    // A VERTEX: by the class of its owner, else by its own flags.
    KtDbObjectId owner;
    resbuf ownerRb{};
    if (m_pFiler->parseStreamToResbuf(330, ownerRb)) {
        (void)ktdbGetObjectId(owner, ownerRb.resval.rlname);
        ktutRelRbItemContent(ownerRb);
    }
    if (owner.isNull())
        owner = m_lastComplexId;
    KtDbObject *object = nullptr;
    if (!owner.isNull() && ktdbOpenKtDbObject(object, owner, KtDb::kForRead, true) == Tavo::eOk) {
        KtRxClass *cls = nullptr;
        if (KtDb2dPolyline::cast(object))
            cls = KtDb2dVertex::desc();
        else if (KtDb3dPolyline::cast(object))
            cls = KtDb3dPolylineVertex::desc();
        else if (KtDbPolygonMesh::cast(object))
            cls = KtDbPolygonMeshVertex::desc();
        else if (KtDbPolyFaceMesh::cast(object))
            cls = (flags & 64) ? KtDbPolyFaceMeshVertex::desc() : KtDbFaceRecord::desc();
        (void)object->close();
        if (cls)
            return cls;
    }
    if ((flags & 128) && !(flags & 64))
        return KtDbFaceRecord::desc();
    if ((flags & 128) && (flags & 64))
        return KtDbPolyFaceMeshVertex::desc();
    if (flags & 64)
        return KtDbPolygonMeshVertex::desc();
    if (flags & 32)
        return KtDb3dPolylineVertex::desc();
    return KtDb2dVertex::desc();
}

inline void KtDbDxfInController::castMade(KtRxObject *made, KtDbObject *&object,
                                          KtDbEntity *&entity)
{
    const KtRxClass *cls = made ? made->isA() : nullptr;
    if (!cls || cls != m_castClass) {
        m_castClass = cls;
        m_castKinds = (KtDbObject::cast(made) ? kCastObject : 0u)
                      | (KtDbEntity::cast(made) ? kCastEntity : 0u);
    }
    object = (m_castKinds & kCastObject) ? static_cast<KtDbObject *>(made) : nullptr;
    entity = (m_castKinds & kCastEntity) ? static_cast<KtDbEntity *>(made) : nullptr;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectDxfin(KtRxClass *cls, const wchar_t *dxfName,
                                                     bool add, KtDbObject *&object, bool &madeProxy)
{
    object = nullptr;
    madeProxy = false;
    m_readEntity = nullptr;
    meterProgress();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    KtDbClassDictionaryEx *classes = imp ? imp->classDictionary() : nullptr;
    KtDbProxyClass *record = nullptr;
    KtDbEntity *madeEntity = nullptr;
    // A vertex of a complex entity that is kept whole is kept whole too: only the kept owner
    // writes its chain back (a face record of a polyface mesh, say).
    const auto ownerIsKept = [this]() {
        KtDbObjectId owner;
        resbuf ownerRb{};
        if (m_pFiler->parseStreamToResbuf(330, ownerRb)) {
            (void)ktdbGetObjectId(owner, ownerRb.resval.rlname);
            ktutRelRbItemContent(ownerRb);
        }
        owner = dxfObjSubEntityOwner(owner, m_lastComplexId);
        KtDbObject *object = nullptr;
        if (owner.isNull() || ktdbOpenKtDbObject(object, owner, KtDb::kForRead, true) != Tavo::eOk)
            return false;
        const bool kept = KtDbUndeadEntity::cast(object) != nullptr;
        (void)object->close();
        return kept;
    };
    if (cls && !(dxfObjIs(dxfName, L"VERTEX") && ownerIsKept())) {
        KtRxObject *made = cls->create();
        castMade(made, object, madeEntity);
        if (!object)
            delete made;
    }
    if (!object) {
        // No class, or one that makes no objects yet: a placeholder keeps the record's groups.
        record = dxfObjPlaceholderClass(classes, cls, dxfName, m_addBeforeReading);
        if (!record) {
            dxfObjSkipToNextObject(m_pFiler);
            return m_pFiler->filerStatus();
        }
        object = record->m_isAnEntity ? static_cast<KtDbObject *>(new KtDbUndeadEntity)
                                      : static_cast<KtDbObject *>(new KtDbUndeadObject);
        madeEntity = KtDbEntity::cast(object);
    }

    auto giveRecord = [&](KtDbObject *placeholder, KtDbProxyClass *proxy) {
        if (!proxy || !classes)
            return;
        KtDbProxyInfo *info = nullptr;
        if (auto *e = KtDbUndeadEntity::cast(placeholder))
            info = &e->proxyInfo();
        else if (auto *o = KtDbUndeadObject::cast(placeholder))
            info = &o->proxyInfo();
        if (!info)
            return;
        info->setOriginalClass(proxy);
        info->setOriginalClassNumber(classes->getClassIdByProxyClass(proxy));
    };
    // own: the entity is made by a class of the fixed map, whose setters store what the direct
    // form does.
    auto giveDefaults = [&](KtDbEntity *entity, bool own) {
        if (!entity)
            return;
        const KtDbObjectId layer = getLayer0Id();
        if (own) {
            // An entity class whose implementation is no entity's yet takes no property.
            KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
            if (!imp || !imp->isAnEntity())
                return;
            if (static_cast<KtDbEntityImp *>(imp)->dxfTakeRecordDefaults(layer,
                                                                         getByLayerLinetypeId()))
                return;
        }
        if (!layer.isNull())
            (void)entity->setLayer(layer, false);
        (void)entity->setColorIndex(256, false);
        const KtDbObjectId byLayer = getByLayerLinetypeId();
        if (!byLayer.isNull())
            (void)entity->setLinetype(byLayer, false);
        (void)entity->setLineWeight(KtDb::kLnWtByLayer, false);
        (void)entity->setLinetypeScale(1.0, false);
        (void)entity->setVisibility(0, false);
    };
    giveRecord(object, record);
    if (madeEntity && !record && cls && cls == m_fixedClass) {
        // The entity of a fixed class mostly starts from the record defaults stored directly,
        // as giveDefaults would store them.
        const KtDbObjectId layer = getLayer0Id();
        KtDbImpObject *madeImp = KtDbSystemInternals::getImpObject(madeEntity);
        if (madeImp && madeImp->isAnEntity()
            && !static_cast<KtDbEntityImp *>(madeImp)->dxfTakeRecordDefaults(
                    layer, getByLayerLinetypeId()))
            giveDefaults(madeEntity, true);
    } else {
        giveDefaults(madeEntity, false);
    }
    bool resident = m_addBeforeReading && madeEntity != nullptr;
    if (resident && addBeforeReading(object) != Tavo::eOk) {
        object = nullptr;
        return m_pFiler->filerStatus();
    }

    const KtDbDxfInputStreamImp::Mark start = m_pStream->mark();
    Tavo::ErrorStatus es = object->dxfIn(m_pFiler);
    const bool madeKept = es == Tavo::eOk;
    if (es != Tavo::eOk) {
        const bool entityClass = madeEntity != nullptr;
        KtDbObject *failed = object;
        object = nullptr;
        // A class whose own reading fails (one filed only in part so far, say) leaves the record
        // to a placeholder; a placeholder that fails too ends the load.
        if (record) {
            if (resident) {
                (void)failed->erase(true);
                (void)failed->close();
            } else {
                delete failed;
            }
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus() : es;
        }
        madeProxy = true;
        if (!record)
            record = dxfObjPlaceholderClass(classes, failed->isA(), dxfName, entityClass);
        const bool asEntity = entityClass || (record && record->m_isAnEntity);
        object = asEntity ? static_cast<KtDbObject *>(new KtDbUndeadEntity)
                          : static_cast<KtDbObject *>(new KtDbUndeadObject);
        giveRecord(object, record);
        if (resident) {
            // The placeholder takes the failed entity's place under its handle.
            if (failed->handOverTo(object, false, false) == Tavo::eObjectToBeDeleted) {
                delete failed;
            } else if (dxfObjTakeStub(failed, object)) {
                // A class that refuses the exchange (a sub-entity): nothing refers to the
                // entity yet, so the placeholder takes its id and handle directly.
                delete failed;
            } else {
                (void)failed->erase(true);
                (void)failed->close();
                delete object;
                object = nullptr;
                report(L"line %d: %ls could not be kept", m_savedLineCount,
                       dxfName ? dxfName : L"");
                return m_pFiler->filerStatus();
            }
        } else {
            delete failed;
            // An entity placeholder of a record whose class is no entity joins the database
            // before it reads, as entities do.
            if (m_addBeforeReading && asEntity) {
                if (addBeforeReading(object) != Tavo::eOk) {
                    object = nullptr;
                    return m_pFiler->filerStatus();
                }
                resident = true;
            }
        }
        giveDefaults(KtDbEntity::cast(object), false);
        m_pFiler->resetFilerStatus();
        if (asEntity) {
            (void)m_pFiler->rewindFiler();
            m_pFiler->freeResbufItemCache();
            m_pStream->restore({m_savedPosition, m_savedLineCount});
            es = m_pFiler->parseGroupsInAdvance();
            m_pFiler->setCaptureMode(true);
        } else {
            m_pStream->restore(start);
            es = Tavo::eOk;
        }
        if (es == Tavo::eOk)
            es = object->dxfIn(m_pFiler);
        if (es != Tavo::eOk) {
            if (resident) {
                (void)object->erase(true);
                (void)object->close();
            } else {
                delete object;
            }
            object = nullptr;
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus() : es;
        }
    }
    if (resident) {
        if (madeKept)
            m_readEntity = madeEntity;
        return m_pFiler->filerStatus();
    }
    if (m_pFiler->handle().isNull()) {
        delete object;
        object = nullptr;
        return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
    }
    if (add)
        (void)addObj2Db(m_pFiler->handle(), object);
    return m_pFiler->filerStatus();
}

inline Tavo::ErrorStatus KtDbDxfInController::addBeforeReading(KtDbObject *object)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    KtDbObjectId id;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (m_addHandle.isNull())
        es = imp->addKtDbObject(id, object);
    else
        es = imp->addKtDbObjectAtKtDbHandle(&id, object, m_addHandle);
    if (es != Tavo::eOk) {
        delete object;
        report(L"line %d: %ls could not be added", m_savedLineCount, m_entityTypeName);
    }
    return es;
}

Tavo::ErrorStatus KtDbDxfInController::addObj2Db(const KtDbHandle &handle, KtDbObject *&object)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    if (!imp || !object)
        return Tavo::eNoDatabase;
    if (dxfObjHandleInUse(imp, handle)) {
        delete object;
        object = nullptr;
        return Tavo::eHandleInUse;
    }
    KtDbObjectId id;
    if (imp->addKtDbObjectAtKtDbHandle(&id, object, handle) != Tavo::eOk) {
        delete object;
        object = nullptr;
        return Tavo::eBadDxfSequence;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfInController::buildProxyAndAddToDb(KtDbObject *&object, bool skip,
                                                            const KtDbHandle &handle, bool)
{
    if (skip)
        return Tavo::eOk;
    return addObj2Db(handle, object);
}

// ---- ENTITIES -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doEntityGroupDxfin()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    if (!(m_flags & kTablesRead)) {
        const KtDbHeaderVar &header = imp->headerVar();
        if (header.modelSpace().isNull() || header.paperSpace().isNull()) {
            // A header and its entities alone: they get the tables and spaces of a new drawing.
            const Tavo::ErrorStatus es = makeMissingTables();
            if (es != Tavo::eOk)
                return es;
        }
    } else {
        // Small tools write tables without the block records, and no BLOCKS section: the
        // entities would otherwise have no space to join, and the drawing would open empty.
        const Tavo::ErrorStatus es = makeMissingSpaces();
        if (es != Tavo::eOk)
            return es;
    }
    if (userBreak())
        return Tavo::eUserBreak;
    // The file's own input filer is read in place.
    KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(m_pFiler);
    resbuf rb{};
    for (;;) {
        if ((in ? in->readServed(&rb) : m_pFiler->readResBuf(&rb)) != Tavo::eOk || rb.restype != 0)
            break;
        if (dxfObjIs(rb.resval.rstring, L"ENDSEC"))
            break;
        const Tavo::ErrorStatus es = doEntityDxfin(false, !(m_flags & kEntitiesBeforeHeader));
        if (es != Tavo::eOk)
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus() : es;
    }
    return m_pFiler->filerStatus();
}

Tavo::ErrorStatus KtDbDxfInController::doEntityDxfin(bool, bool handlesFromFile)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    saveObjectPosition();
    bool sameType = false;
    {
        // The current group is the entity's 0 group: the file's own input filer gives it again
        // in place, any other is rewound, pushed back and read.
        resbuf rb{};
        if (KtDbDxfInFiler *in = KtDbDxfInFiler::exactly(m_pFiler)) {
            in->rewindToCurrentServed(rb);
        } else {
            (void)m_pFiler->rewindFiler();
            (void)m_pFiler->pushBackItem();
            if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
                return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
        }
        if (rb.restype != 0 || !rb.resval.rstring)
            return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
        const wchar_t *name = rb.resval.rstring;
        // An entity of the type read last (they mostly come in runs) keeps the name held and
        // the class the fixed map gave it, as long as that is still the map's class met last.
        if (m_typeNameClass && m_typeNameClass == m_fixedClass
            && (name == m_entityTypeText || dxfObjSameName(name, m_entityTypeName))) {
            sameType = true;
            // The first of a run is mostly read before the look-ahead starts, not kept.
            if (name != m_entityTypeText && m_pFiler->isKeptMarker(name))
                m_entityTypeText = name;
        } else {
            m_typeNameClass = nullptr;
            if (dxfObjIs(name, L"ACAD_ZOMBIE_ENTITY"))
                name = L"ACAD_PROXY_ENTITY";
            m_entityTypeText = m_pFiler->isKeptMarker(name) ? name : nullptr;
            // Copied up to its end only: the name is read as a terminated text.
            const std::size_t length = wcsnlen(name, 2051);
            std::wmemcpy(m_entityTypeName, name, length);
            m_entityTypeName[length] = L'\0';
        }
    }
    Tavo::ErrorStatus es = m_pFiler->parseGroupsInAdvance();
    if (es != Tavo::eOk)
        return es;
    m_pFiler->setCaptureMode(true);

    KtRxClass *cls = nullptr;
    if (sameType) {
        cls = m_typeNameClass;
    } else if (dxfObjIs(m_entityTypeName, L"DIMENSION")) {
        cls = dxfName2RxClass(dimClassName());
    } else if (dxfObjIs(m_entityTypeName, L"VERTEX") || dxfObjIs(m_entityTypeName, L"POLYLINE")
               || dxfObjIs(m_entityTypeName, L"INSERT")) {
        wchar_t className[257];
        if (m_pFiler->getClassNameFromFetchedItems(className, 257)) {
            if (std::wcslen(className) > 255)
                return m_pFiler->filerStatus();
            cls = dxfObjClassByName(className);
        }
        if (!cls)
            cls = r12ClassOf(m_entityTypeName);
    } else {
        cls = dxfName2RxClass(m_entityTypeName);
        if (cls && m_classFromMap)
            m_typeNameClass = cls;
    }

    const KtDbHandle fileHandle = m_pFiler->handle();
    m_addHandle = KtDbHandle();
    if (fileHandle.isNull()) {
        report(L"line %d: %ls without handle gets a new one", m_savedLineCount, m_entityTypeName);
    } else if (handlesFromFile) {
        if (dxfObjHandleInUse(imp, fileHandle))
            report(L"line %d: handle %ls of %ls is in use; the entity gets a new handle",
                   m_savedLineCount, dxfObjHandleText(fileHandle).kwszPtr(), m_entityTypeName);
        else
            m_addHandle = fileHandle;
    }

    KtDbObject *object = nullptr;
    bool madeProxy = false;
    m_addBeforeReading = true;
    es = doObjectDxfin(cls, m_entityTypeName, false, object, madeProxy);
    m_addBeforeReading = false;
    if (es != Tavo::eOk) {
        if (object)
            (void)object->close();
        return es;
    }
    if (!object)
        return Tavo::eOk;
    KtDbEntity *entity = m_readEntity ? m_readEntity : KtDbEntity::cast(object);
    if (!entity || entity->objectId().isNull()) {
        report(L"line %d: %ls is no entity and was dropped", m_savedLineCount, m_entityTypeName);
        delete object;
        return Tavo::eOk;
    }
    // Any entity but a sequence end that follows a complex entity counts as its sub-entity
    // until the next complex entity starts a sequence again.
    const unsigned kinds = entityKinds(entity);
    if (!(kinds & kEntitySeqEnd))
        m_lastComplexHasSubEntities = true;
    if ((kinds & kEntityUndead)
        && (dxfObjIs(m_entityTypeName, L"ATTRIB") || dxfObjIs(m_entityTypeName, L"VERTEX"))) {
        // A placeholder of a sub-entity stays with its owner, outside the space.
        const KtDbObjectId owner = dxfObjSubEntityOwner(entity->ownerId(), m_lastComplexId);
        if (owner != entity->ownerId())
            entity->setOwnerId(owner);
        (void)entity->close();
        return Tavo::eOk;
    }
    // The database's quiet asked once for the entity's join and close: nothing but the load
    // runs between them when the join is quiet.
    const KtDbDatabase *quietDb = imp->isQuietForLoad() ? m_pDb : nullptr;
    const bool joinedQuietly = attachToOwner(entity, kinds, quietDb);
    // The sub-entities that follow a kept INSERT or POLYLINE are its own.
    if (dxfObjIsComplexPlaceholder(kinds, m_entityTypeName)) {
        m_lastComplexId = entity->objectId();
        m_lastComplexHasSubEntities = false;
    }
    // entityKinds noted the entity's class.
    if (cls && cls == m_fixedClass && m_kindsClass == cls)
        (void)KtDbSystemInternals::getImpObject(entity)->closeOwnClass(joinedQuietly ? quietDb
                                                                                     : nullptr);
    else
        (void)entity->close();
    return Tavo::eOk;
}

inline unsigned KtDbDxfInController::entityKinds(const KtDbEntity *entity)
{
    const KtRxClass *cls = entity->isA();
    if (cls && cls == m_kindsClass)
        return m_kinds;
    unsigned kinds = 0;
    if (KtDbVertex::cast(entity))
        kinds |= kEntityVertex;
    if (KtDbAttribute::cast(entity))
        kinds |= kEntityAttribute;
    if (KtDbSequenceEnd::cast(entity))
        kinds |= kEntitySeqEnd;
    if (KtDbUndeadEntity::cast(entity))
        kinds |= kEntityUndead;
    if (KtDb2dPolyline::cast(entity) || KtDb3dPolyline::cast(entity)
        || KtDbPolygonMesh::cast(entity) || KtDbPolyFaceMesh::cast(entity)
        || KtDbBlockReference::cast(entity))
        kinds |= kEntityComplex;
    if (KtDbBlockBegin::cast(entity))
        kinds |= kEntityBlockBegin;
    else if (KtDbBlockEnd::cast(entity))
        kinds |= kEntityBlockEnd;
    if (KtDbImpBlockTableRecord::isValidSubentityClass(cls))
        kinds |= kEntityListable;
    m_kindsClass = cls;
    m_kinds = kinds;
    return kinds;
}

inline bool KtDbDxfInController::attachToOwner(KtDbEntity *entity, unsigned kinds,
                                               const KtDbDatabase *quietDb)
{
    KtDbObjectId ownerId = entity->ownerId();
    const bool vertex = (kinds & kEntityVertex) != 0;
    const bool attribute = (kinds & kEntityAttribute) != 0;
    const bool seqEnd = (kinds & kEntitySeqEnd) != 0;
    if (vertex || attribute || seqEnd) {
        // A file without owner groups puts sub-entities right after their owner.
        const KtDbObjectId named = ownerId;
        ownerId = dxfObjSubEntityOwner(named, m_lastComplexId);
        if (ownerId != named)
            entity->setOwnerId(ownerId);
        KtDbObject *ownerObject = nullptr;
        if (ownerId.isNull()
            || ktdbOpenKtDbObjectEx(ownerObject, ownerId, KtDb::kForWrite, false, true)
                       != Tavo::eOk) {
            (void)entity->erase(true);
            return false;
        }
        if (!KtDbEntity::cast(ownerObject)) {
            (void)ownerObject->close();
            (void)entity->erase(true);
            return false;
        }
        // The owner made a sequence end of its own when it closed after reading "66 1" or
        // taking its first sub-entity; the file's takes its place and the made one goes.
        const auto takeSeqEnd = [&entity](KtDbEntitySeqEndContainer &chain) {
            const KtDbObjectId made = chain.seqEndId();
            chain.setSeqEndId(entity->objectId());
            KtDbObject *former = nullptr;
            if (!made.isNull() && made != entity->objectId()
                && ktdbOpenKtDbObject(former, made, KtDb::kForWrite) == Tavo::eOk && former) {
                (void)former->erase(true);
                (void)former->close();
            }
        };
        if (KtDb2dPolyline::cast(ownerObject)) {
            auto *poly = dxfObjImpOf<KtDb2dPolylineImp>(ownerObject);
            if (seqEnd)
                takeSeqEnd(poly->chain());
            else if (KtDb2dVertex *vertex = KtDb2dVertex::cast(entity))
                dxfObjJoinVertex(*KtDb2dPolyline::cast(ownerObject), *poly, *vertex);
        } else if (KtDb3dPolyline::cast(ownerObject)) {
            auto *poly = dxfObjImpOf<KtDb3dPolylineImp>(ownerObject);
            if (seqEnd)
                takeSeqEnd(poly->chain());
            else if (KtDb3dPolylineVertex::cast(entity))
                (void)poly->append(entity);
        } else if (KtDbPolygonMesh::cast(ownerObject)) {
            auto *mesh = dxfObjImpOf<KtDbPolygonMeshImp>(ownerObject);
            if (seqEnd)
                takeSeqEnd(mesh->chain());
            else if (KtDbPolygonMeshVertex::cast(entity))
                (void)mesh->append(entity);
        } else if (KtDbPolyFaceMesh::cast(ownerObject)) {
            auto *mesh = dxfObjImpOf<KtDbPolyFaceMeshImp>(ownerObject);
            if (seqEnd)
                takeSeqEnd(mesh->chain());
            else if (KtDbPolyFaceMeshVertex::cast(entity) || KtDbFaceRecord::cast(entity))
                mesh->appendLoaded(entity);
        } else if (KtDbBlockReference::cast(ownerObject)) {
            auto *ref = dxfObjImpOf<KtDbBlockReferenceImp>(ownerObject);
            if (attribute)
                (void)ref->append(entity);
            else if (seqEnd && ref->takesAttributes())
                takeSeqEnd(ref->chain());
            // A reference whose "66 1" promised attributes that never came has no sequence end,
            // as it has none in a DWG file: the end goes, and the reference reads as one without
            // attributes.
            if (seqEnd && ref->takesAttributes() && !m_lastComplexHasSubEntities
                && ref->chain().firstSubEntId().isNull()) {
                ref->chain().setSeqEndId(KtDbObjectId());
                ref->setHasAttributes(false);
                (void)entity->erase(true);
            }
        }
        // Owners of other entity classes leave the entity unattached.
        if (seqEnd)
            m_lastComplexId = KtDbObjectId();
        (void)ownerObject->close();
        return false;
    }

    // Sub-entities follow their owner at once: any other entity ends the sequence.
    if (kinds & kEntityComplex) {
        m_lastComplexId = entity->objectId();
        m_lastComplexHasSubEntities = false;
    } else {
        m_lastComplexId = KtDbObjectId();
    }
    if (ownerId.isNull()) {
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
        KtDbStub *current = imp->currentDxfBlockStub();
        if (current)
            ownerId = KtDbObjectId(current);
        else
            ownerId = curSpace(m_pDb, m_pFiler->space() == 1 ? 1 : 0);
        entity->setOwnerId(ownerId);
    }
    const bool listable = (kinds & kEntityListable) != 0;
    // An owned entity that is no block's begin or end mostly joins its record quietly, as the
    // space's add would join it first; when it cannot, the add asks again and goes its way.
    if (!(kinds & (kEntityBlockBegin | kEntityBlockEnd)) && KtDbImpDatabase::of(m_pDb)) {
        const KtDbObjectId owner = entity->ownerId();
        Tavo::ErrorStatus appended = Tavo::eOk;
        if (!owner.isNull()
            && KtDbImpBlockTableRecord::appendReadEntityQuietly(owner, entity, listable, appended,
                                                                quietDb))
            return true;
    }
    const bool framing = (kinds & (kEntityBlockBegin | kEntityBlockEnd)) != 0;
    if (addEntToCurSpace(entity, m_pDb, (kinds & kEntityBlockBegin) != 0,
                         (kinds & kEntityBlockEnd) != 0, listable)
                == Tavo::eOk
        || framing || !KtDbImpDatabase::of(m_pDb)
        || KtDbImpDatabase::of(m_pDb)->currentDxfBlockStub())
        return false;
    // An owner the file names but does not hold (a space record it left out): the entity joins
    // the space its group 67 says, as one without an owner does.
    const KtDbObjectId space = curSpace(m_pDb, m_pFiler->space() == 1 ? 1 : 0);
    KtDbObject *named = nullptr;
    bool held = false;
    if (ktdbOpenKtDbObject(named, entity->ownerId(), KtDb::kForRead) == Tavo::eOk) {
        held = KtDbBlockTableRecord::cast(named) != nullptr;
        (void)named->close();
    }
    if (held || space.isNull() || space == entity->ownerId())
        return false;
    if (!entity->isWriteEnabled() && entity->upgradeOpen() != Tavo::eOk)
        return false;
    entity->setOwnerId(space);
    (void)addEntToCurSpace(entity, m_pDb, false, false, listable);
    return false;
}

// ---- OBJECTS --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doObjectGroupDxfin()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    m_pFiler->setCaptureMode(false);
    KtDbObjectIdArray dictionaries(0, 8);
    bool first = true;
    resbuf rb{};
    for (;;) {
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk || rb.restype != 0
            || dxfObjIs(rb.resval.rstring, L"ENDSEC")) {
            if (m_pFiler->filerStatus() != Tavo::eOk)
                return m_pFiler->filerStatus();
            (void)doObjectGroupDictObjsDxfin(dictionaries);
            return m_pFiler->filerStatus();
        }
        KtString typeName(rb.resval.rstring ? rb.resval.rstring : L"");
        if (typeName.compare(L"ACAD_ZOMBIE_OBJECT") == 0)
            typeName = L"ACAD_PROXY_OBJECT";
        // 2000 files name a data table ACDBDATATABLE, as its class.
        KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
        KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
        if (typeName.compare(L"ACDBDATATABLE") == 0
            && m_pFiler->dwgVersion(version, release) == Tavo::eOk && version == KtDb::kDwgAC1015)
            typeName = L"DATATABLE";
        saveObjectPosition();
        (void)m_pFiler->rewindFiler();
        KtRxClass *cls = dxfName2RxClass(typeName.kwszPtr());
        KtDbObject *object = nullptr;
        bool madeProxy = false;
        // A handle already taken: the object is dropped and the section goes on.
        const Tavo::ErrorStatus es =
                doObjectDxfin(cls, typeName.kwszPtr(), true, object, madeProxy);
        if (es != Tavo::eOk)
            return m_pFiler->filerStatus() != Tavo::eOk ? m_pFiler->filerStatus() : es;
        if (!object) {
            if (first)
                return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
            if (cls
                || (imp->classDictionary()
                    && imp->classDictionary()->getProxyClassAtDxfName(typeName.kwszPtr())))
                report(L"line %d: %ls %ls was dropped: its handle is in use", m_savedLineCount,
                       typeName.kwszPtr(), dxfObjHandleText(m_pFiler->handle()).kwszPtr());
            continue;
        }
        if (first) {
            first = false;
            KtDbDictionary *root = KtDbDictionary::cast(object);
            if (!root) {
                (void)object->erase(true);
                (void)object->close();
                return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
            }
            if (imp->headerVar().setnamedObjectsDictionary(object->objectId()) != Tavo::eOk) {
                (void)object->erase(true);
                (void)object->close();
                return Tavo::eDxfReadAborted;
            }
        } else if (doObjectGroupObjToHeader(object) != Tavo::eOk) {
            (void)object->close();
            return Tavo::eDxfReadAborted;
        }
        if (KtDbDictionary::cast(object))
            dictionaries.append(object->objectId());
        (void)object->close();
    }
}

Tavo::ErrorStatus KtDbDxfInController::doObjectGroupObjToHeader(KtDbObject *object)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    KtDbHeaderVar &header = imp->headerVar();
    const KtDbObjectId rootId = header.namedObjectsDictionary();
    // The key decides; an entry without owner group is one of the dictionary's too.
    const KtDbObjectId owner = object->ownerId();
    if (rootId.isNull() || (!owner.isNull() && owner != rootId))
        return Tavo::eOk;
    KtDbObject *rootObject = nullptr;
    if (ktdbOpenKtDbObject(rootObject, rootId, KtDb::kForRead, false) != Tavo::eOk)
        return Tavo::eOk;
    KtString key;
    const KtDbDictionary *root = KtDbDictionary::cast(rootObject);
    const bool named = root && root->nameAt(object->objectId(), key) == Tavo::eOk;
    (void)rootObject->close();
    if (!named)
        return Tavo::eOk;
    const KtDbObjectId id = object->objectId();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (key.compare(L"ACAD_GROUP") == 0)
        es = header.setgroupDictionary(id);
    else if (key.compare(L"ACAD_MLINESTYLE") == 0)
        es = header.setmlStyleDictionary(id);
    else if (key.compare(L"ACAD_LAYOUT") == 0)
        es = header.setlayoutDictionary(id);
    else if (key.compare(L"ACAD_PLOTSETTINGS") == 0)
        es = header.setplotSettingsDictionary(id);
    else if (key.compare(L"ACAD_PLOTSTYLENAME") == 0)
        es = header.setplotStyleNameDictionary(id);
    else if (key.compare(L"ACAD_MATERIAL") == 0)
        es = header.setmaterialDictionary(id);
    else if (key.compare(L"ACAD_COLOR") == 0)
        es = header.setcolorDictionary(id);
    // The style dictionaries are only the homes of the current styles, never current
    // themselves: the fix-ups find those by the names the variable dictionary keeps.
    else if (key.compare(L"ACAD_TABLESTYLE") == 0)
        header.settableStyleDictionary(id);
    else if (key.compare(L"ACAD_MLEADERSTYLE") == 0)
        header.setmleaderStyleDictionary(id);
    return es;
}

Tavo::ErrorStatus
KtDbDxfInController::doObjectGroupDictObjsDxfin(const KtDbObjectIdArray &dictionaries)
{
    for (int i = 0; i < dictionaries.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, dictionaries[i], KtDb::kForRead, false) != Tavo::eOk)
            continue;
        if (KtDbDictionary *dict = KtDbDictionary::cast(object)) {
            KtDbDictionaryIterator *it = dict->newIterator();
            for (; it && !it->done(); it->next()) {
                KtDbObject *entry = nullptr;
                if (it->getObject(entry, KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (entry->ownerId().isNull() && entry->upgradeOpen() == Tavo::eOk)
                    entry->setOwnerId(dict->objectId());
                (void)entry->close();
            }
            delete it;
        }
        (void)object->close();
    }
    return Tavo::eOk;
}

// ---- ACDSDATA -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doDsDataGroupDxfin()
{
    if (userBreak())
        return Tavo::eUserBreak;
    resbuf rb{};
    if (m_pFiler->readResBuf(&rb) != Tavo::eOk || rb.restype != 70)
        return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
    if (m_pFiler->readResBuf(&rb) != Tavo::eOk || rb.restype != 71)
        return m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
    for (;;) {
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            break;
        if (rb.restype != 0) {
            (void)m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
            break;
        }
        if (dxfObjIs(rb.resval.rstring, L"ENDSEC"))
            break;
        (void)m_pFiler->pushBackItem();
        (void)doDsObjectDxfin(0);
        dxfObjSkipToNextObject(m_pFiler);
    }
    return m_pFiler->filerStatus();
}

KtRxObject *KtDbDxfInController::doDsObjectDxfin(std::int64_t position)
{
    if (position > 0)
        m_pStream->restore({position, m_pStream->lineCount()});
    resbuf rb{};
    if (m_pFiler->readResBuf(&rb) != Tavo::eOk || rb.restype != 0 || !rb.resval.rstring)
        return nullptr;
    // Schemas and records are made by their class names; other objects are passed over.
    const wchar_t *className = nullptr;
    if (wcscasecmp(rb.resval.rstring, L"ACDSRECORD") == 0)
        className = L"Record";
    else if (wcscasecmp(rb.resval.rstring, L"ACDSSCHEMA") == 0)
        className = L"Schema";
    KtRxClass *cls = className ? dxfObjClassByName(className) : nullptr;
    KtRxObject *made = cls ? cls->create() : nullptr;
    Object *object = Object::cast(made);
    if (!object) {
        delete made;
        dxfObjSkipToNextObject(m_pFiler);
        return nullptr;
    }
    object->setDatabase(m_pDb);
    try {
        (void)object->dxfInFields(m_pFiler);
    } catch (const PvException &) {
        // The object is finished with what was read.
    }
    dxfObjSkipToNextObject(m_pFiler);
    object->endLoading();
    // The objects are used once: a record's bytes are now in the database.
    delete object;
    return nullptr;
}

// ---- the rest -------------------------------------------------------------------------------

bool KtDbDxfInController::examineUcs(const KtGeVector3d &xAxis, const KtGeVector3d &yAxis) const
{
    return xAxis.isUnitLength() && yAxis.isUnitLength()
           && std::fabs(xAxis.dotProduct(yAxis)) <= 1e-10;
}

KtDbObjectId curSpace(KtDbDatabase *db, int space)
{
    if (!db)
        return KtDbObjectId();
    const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    return space == 1 ? KtDbObjectId(header.paperSpace()) : KtDbObjectId(header.modelSpace());
}

namespace {

// Each record of the list but the last gets the record after it as its previously active one.
void dxfObjChainVXRecords(const KtDbObjectIdArray &records)
{
    for (int i = 0; i + 1 < records.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, records[i], KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (auto *record = KtDbVXTableRecord::cast(object))
            record->setPrevActiveRecordId(records[i + 1]);
        (void)object->close();
    }
}

} // namespace

void KtDbDxfInController::establishVXLinks(const KtDbObjectIdArray &records)
{
    dxfObjChainVXRecords(records);
}

Tavo::ErrorStatus KtDbDxfInController::doCreateVXLinksDxfin(const KtDbObjectIdArray &records)
{
    establishVXLinks(records);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfInController::doCleanVXTableDxfin()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    KtDbVXTable *table = nullptr;
    if (m_pDb->getVXTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eOk;
    KtDbVXTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbVXTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForWrite) != Tavo::eOk || !record)
                continue;
            // The records keep their names: a record name is never empty.
            if (record->viewportEntityId().isNull())
                (void)record->erase(true);
            (void)record->close();
        }
        delete it;
    }
    (void)table->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbSetupVXTable(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    if (!imp)
        return Tavo::eNoDatabase;
    // The active viewport's record first, then every record whose viewport is on.
    KtDbObjectIdArray records(0, 8);
    const KtDbObjectId active = imp->headerVar().topvpind();
    if (!active.isNull())
        records.append(active);
    KtDbVXTable *table = nullptr;
    if (db->getVXTable(table, KtDb::kForRead) == Tavo::eOk && table) {
        KtDbVXTableIterator *it = nullptr;
        if (table->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbVXTableRecord *record = nullptr;
                if (it->getRecord(record) != Tavo::eOk || !record)
                    continue;
                const KtDbObjectId id = record->objectId();
                if (record->isViewportOn() && !records.contains(id))
                    records.append(id);
                (void)record->close();
            }
            delete it;
        }
        (void)table->close();
    }
    dxfObjChainVXRecords(records);
    return Tavo::eOk;
}

namespace {

// Opens every record of the table for read and closes it again; visit sees each opened record.
template <class Visit> void dxfObjVisitRecords(KtDbSymbolTable *table, Visit visit)
{
    KtDbSymbolTableIterator *it = nullptr;
    if (!table || table->newIterator(it) != Tavo::eOk || !it)
        return;
    for (; !it->done(); it->step()) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (it->getRecordId(id) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *record = KtDbSymbolTableRecord::cast(object))
            visit(record);
        (void)object->close();
    }
    delete it;
}

} // namespace

Tavo::ErrorStatus KtDbDxfInController::putOnPlotSty()
{
    (void)putOnPlotStyToEnt();
    return putOnPlotStyToLayers();
}

Tavo::ErrorStatus KtDbDxfInController::putOnPlotStyToEnt()
{
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp)
        return Tavo::eNoDatabase;
    // A large drawing gets a meter of its own that steps once per entity.
    if (s_pServices && imp->handleTable()
        && imp->handleTable()->getMaxHandle().value() >= kDxfObjLargeDrawingHandles) {
        if (KtDbHostApplicationProgressMeter *meter = s_pServices->newProgressMeter()) {
            if (m_pMeter) {
                m_pMeter->stop();
                delete m_pMeter;
            }
            m_pMeter = meter;
        }
    }
    KtDbBlockTable *blocks = nullptr;
    if (m_pDb->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
        return Tavo::eOk;
    dxfObjVisitRecords(blocks, [this](KtDbSymbolTableRecord *record) {
        auto *block = KtDbBlockTableRecord::cast(record);
        KtDbBlockTableRecordIterator *it = nullptr;
        if (!block || block->isFromExternalReference() || block->isDependent()
            || block->newIterator(it) != Tavo::eOk || !it)
            return;
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            (void)entity->close();
            meterProgress();
        }
        delete it;
    });
    (void)blocks->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfInController::putOnPlotStyToLayers()
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    KtDbSymbolTable *layers = nullptr;
    if (m_pDb->getLayerTable(layers, KtDb::kForRead) != Tavo::eOk || !layers)
        return Tavo::eOk;
    // The records are only opened: a layer keeps its plot style as it was read.
    dxfObjVisitRecords(layers, [](KtDbSymbolTableRecord *) {});
    (void)layers->close();
    return Tavo::eOk;
}
