// The entity facade: forwards every property operation to the entity implementation.

#include "KtDbEntity.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbEntityReactor.h"
#include "KtDbExtents.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDbNameCopy.h"

#include <algorithm>
#include <cwchar>
#include <vector>

// Implements the entity facade: an operation finds the implementation object behind the entity and
// passes its arguments on, and the state itself stays in that object. entityImp is the gate for
// this, and yields null when the implementation is not an entity's. Property reads then mostly
// answer from one shared default implementation, while changes and computations return
// eNotApplicable. Names of layer, linetype and material are looked up by opening the object behind
// the stored id and copying its name for the caller. Operations that need a concrete shape have
// plain answers here for derived classes to override, and the grip calls with application data go
// to an overrule attached to the class.
KTRX_DEFINE_CLASS(KtDbEntity, KtDbObject, L"AcDbEntity", L"AcDbObject", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

/// The answers of an entity without entity data.
const KtDbEntityImp *defaultEntityImp()
{
    // Made on the first request and kept until the process ends. One object answers for every
    // entity without entity data, so it is handed out as const: a change to it would show in all
    // of them.
    static KtDbEntityImp *const defaults = new KtDbEntityImp(nullptr);
    return defaults;
}

} // namespace

// The implementation needs the address of its facade, so the base starts with a null
// implementation and the new one is attached once this exists.
KtDbEntity::KtDbEntity() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbEntityImp(this));
}

// Derived classes bring their own implementation through here. Nothing checks its kind at this
// point; entityImp does so on each use.
KtDbEntity::KtDbEntity(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbEntity::~KtDbEntity() = default;

KtDbEntityImp *KtDbEntity::entityImp() const
{
    // Entity classes whose own implementation is not yet an entity's answer as a new entity.
    // Every entity implementation marks itself so when it is made: the mark stands for the
    // run-time cast, which each property operation would otherwise pay.
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(const_cast<KtDbEntity *>(this));
    // The static cast is valid only because the mark was tested first. A caller has to expect null
    // both for a missing implementation and for one without the mark.
    return imp && imp->isAnEntity() ? static_cast<KtDbEntityImp *>(imp) : nullptr;
}

// Expands to a declaration and a return, so it must be the whole body of the function. The pointer
// is const, which keeps expr to const members and protects the shared defaults.
#define PV_ENTITY_READ(expr)                                                                       \
    const KtDbEntityImp *imp = entityImp();                                                        \
    if (!imp)                                                                                      \
        imp = defaultEntityImp();                                                                  \
    return imp->expr

// Without entity data the call is refused instead of falling back on the defaults, which would be
// altered for everyone. Const queries that compute something use this form too when the caller has
// to learn that there is no answer.
#define PV_ENTITY_WRITE(expr)                                                                      \
    KtDbEntityImp *imp = entityImp();                                                              \
    if (!imp)                                                                                      \
        return Tavo::eNotApplicable;                                                               \
    return imp->expr

KtCmColor KtDbEntity::color() const
{
    PV_ENTITY_READ(color());
}

short KtDbEntity::colorIndex() const
{
    PV_ENTITY_READ(colorIndex());
}

KtCmEntityColor KtDbEntity::entityColor() const
{
    PV_ENTITY_READ(entityColor());
}

KtCmTransparency KtDbEntity::transparency() const
{
    PV_ENTITY_READ(transparency());
}

// The id is returned without opening the layer; layer() starts from it to find the name.
KtDbObjectId KtDbEntity::layerId() const
{
    PV_ENTITY_READ(layerId());
}

KtDbObjectId KtDbEntity::linetypeId() const
{
    PV_ENTITY_READ(linetypeId());
}

double KtDbEntity::linetypeScale() const
{
    PV_ENTITY_READ(linetypeScale());
}

KtDbObjectId KtDbEntity::materialId() const
{
    PV_ENTITY_READ(materialId());
}

// Null when there is no entity data. The shared defaults are not asked here, unlike in the other
// property reads.
wchar_t *KtDbEntity::plotStyleName() const
{
    const KtDbEntityImp *imp = entityImp();
    return imp ? imp->plotStyleName() : nullptr;
}

// Written out instead of using the read macro because the implementation returns a plain number,
// which is cast to the enumeration. The id is filled by the same call, also when the defaults
// answer.
KtDb::PlotStyleNameType KtDbEntity::getPlotStyleNameId(KtDbObjectId &id) const
{
    const KtDbEntityImp *imp = entityImp();
    if (!imp)
        imp = defaultEntityImp();
    return static_cast<KtDb::PlotStyleNameType>(imp->getPlotStyleNameId(id));
}

int KtDbEntity::visibility() const
{
    PV_ENTITY_READ(visibility());
}

KtDb::LineWeight KtDbEntity::lineWeight() const
{
    PV_ENTITY_READ(lineWeight());
}

bool KtDbEntity::castShadows() const
{
    PV_ENTITY_READ(castShadows());
}

bool KtDbEntity::receiveShadows() const
{
    PV_ENTITY_READ(receiveShadows());
}

KtDbObjectId KtDbEntity::visualStyle(VisualStyleType type) const
{
    PV_ENTITY_READ(visualStyle(type));
}

Tavo::ErrorStatus KtDbEntity::setColor(const KtCmColor &color, bool doSubents)
{
    PV_ENTITY_WRITE(setColor(color, doSubents));
}

// The implementation takes a signed short, so the index is converted on the way; values up to
// 32767 pass unchanged.
Tavo::ErrorStatus KtDbEntity::setColorIndex(unsigned short index, bool doSubents)
{
    PV_ENTITY_WRITE(setColorIndex(static_cast<short>(index), doSubents));
}

Tavo::ErrorStatus KtDbEntity::setTransparency(const KtCmTransparency &transparency, bool doSubents)
{
    PV_ENTITY_WRITE(setTransparency(transparency, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setPlotStyleName(const wchar_t *name, bool doSubents)
{
    PV_ENTITY_WRITE(setPlotStyleName(name, doSubents));
}

// The type tells how id is to be understood, so the two are passed on together.
Tavo::ErrorStatus KtDbEntity::setPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id,
                                               bool doSubents)
{
    // Write access is asserted here ahead of the store, so this overload cannot be reduced to the
    // write macro, which forwards straight away.
    KtDbEntityImp *imp = entityImp();
    if (!imp)
        return Tavo::eNotApplicable;
    (void)imp->assertWriteEnabled(true, true);
    return imp->setPlotStyleName(static_cast<int>(type), id, doSubents);
}

Tavo::ErrorStatus KtDbEntity::setLayer(const wchar_t *name, bool doSubents, bool allowHiddenLayer)
{
    PV_ENTITY_WRITE(setLayer(name, doSubents, allowHiddenLayer));
}

Tavo::ErrorStatus KtDbEntity::setLayer(KtDbObjectId id, bool doSubents, bool allowHiddenLayer)
{
    PV_ENTITY_WRITE(setLayer(id, doSubents, allowHiddenLayer));
}

Tavo::ErrorStatus KtDbEntity::setLinetype(const wchar_t *name, bool doSubents)
{
    PV_ENTITY_WRITE(setLinetype(name, doSubents));
}

// As with the plot style id, write access is asserted before the id is stored. The overload that
// takes a name leaves this step to the implementation.
Tavo::ErrorStatus KtDbEntity::setLinetype(KtDbObjectId id, bool doSubents)
{
    KtDbEntityImp *imp = entityImp();
    if (!imp)
        return Tavo::eNotApplicable;
    (void)imp->assertWriteEnabled(true, true);
    return imp->setLinetype(id, doSubents);
}

Tavo::ErrorStatus KtDbEntity::setMaterial(const wchar_t *name, bool doSubents)
{
    PV_ENTITY_WRITE(setMaterial(name, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setMaterial(KtDbObjectId id, bool doSubents)
{
    PV_ENTITY_WRITE(setMaterial(id, doSubents));
}

Tavo::ErrorStatus KtDbEntity::getMaterialMapper(KtGiMapper &mapper) const
{
    PV_ENTITY_READ(getMaterialMapper(mapper));
}

// The mapper is passed as a pointer, so null reaches the implementation as it is and is not turned
// away here.
Tavo::ErrorStatus KtDbEntity::setMaterialMapper(const KtGiMapper *mapper, bool doSubents)
{
    PV_ENTITY_WRITE(setMaterialMapper(mapper, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setLinetypeScale(double scale, bool doSubents)
{
    PV_ENTITY_WRITE(setLinetypeScale(scale, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setVisibility(int visibility, bool doSubents)
{
    PV_ENTITY_WRITE(setVisibility(visibility, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setLineWeight(KtDb::LineWeight weight, bool doSubents)
{
    PV_ENTITY_WRITE(setLineWeight(weight, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setCastShadows(bool on)
{
    PV_ENTITY_WRITE(setCastShadows(on));
}

Tavo::ErrorStatus KtDbEntity::setReceiveShadows(bool on)
{
    PV_ENTITY_WRITE(setReceiveShadows(on));
}

Tavo::ErrorStatus KtDbEntity::setVisualStyle(KtDbObjectId id, VisualStyleType type, bool doSubents)
{
    PV_ENTITY_WRITE(setVisualStyle(id, static_cast<int>(type), doSubents));
}

// A null db stands for the database the entity is in. An entity without entity data is left alone,
// and the caller is not told, as there is no status to return.
void KtDbEntity::setDatabaseDefaults(KtDbDatabase *db)
{
    if (KtDbEntityImp *imp = entityImp())
        imp->setDatabaseDefaults(db ? db : database(), true);
}

Tavo::ErrorStatus KtDbEntity::setPropertiesFrom(const KtDbEntity *source, bool doSubents)
{
    KtDbEntityImp *imp = entityImp();
    const KtDbEntityImp *from = source ? source->entityImp() : nullptr;
    // One test covers three failures, and the answer tells them apart: a null source gives
    // eNullPtr even when this entity has no entity data either, and a missing implementation on
    // either side of a given source gives eWrongObjectType.
    if (!imp || !from)
        return source ? Tavo::eWrongObjectType : Tavo::eNullPtr;
    return imp->setPropertiesFrom(*from, doSubents);
}

namespace {

/// A new copy of the name of the symbol table record id, null when it does not open as one.
wchar_t *entityRecordName(KtDbObjectId id)
{
    // Null and erased ids are sorted out first, so that a name is given only for a record that is
    // still in use.
    if (id.isNull() || id.isErased())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    // From here on every path has to reach the close below. An object that opens but is no symbol
    // table record leaves the name null.
    wchar_t *name = nullptr;
    KtString text;
    if (KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object)) {
        // The name is read into a local string and then copied, so the result stays valid after
        // the record is closed and belongs to the caller.
        if (record->getName(text) == Tavo::eOk)
            name = pvDbTextCopy(text.kwszPtr());
    }
    (void)object->close();
    return name;
}

/// A new copy of the name of the object id as a dictionary entry of its owner.
wchar_t *entityEntryName(KtDbObjectId id)
{
    if (id.isNull() || id.isErased())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    // The object does not know its own name; the dictionary that owns it does. Only the owner's id
    // is needed, so the object is closed again before the owner is opened.
    const KtDbObjectId ownerId = object->ownerId();
    (void)object->close();
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId, KtDb::kForRead) != Tavo::eOk || !owner)
        return nullptr;
    wchar_t *name = nullptr;
    KtString text;
    // An owner that is no dictionary, or one that does not list the id, leaves the name null.
    if (KtDbDictionary *dict = KtDbDictionary::cast(owner)) {
        if (dict->nameAt(id, text) == Tavo::eOk)
            name = pvDbTextCopy(text.kwszPtr());
    }
    (void)owner->close();
    return name;
}

} // namespace

// Climbs from owner to owner until a block table record is met. For an attribute the first owner
// is its block reference, which is no block; the next one, the block that holds the reference, is
// returned.
KtDbObjectId KtDbEntity::blockId() const
{
    KtDbObjectId id = ownerId();
    // A damaged drawing can chain owners in a circle: each owner is visited once.
    std::vector<KtDbObjectId> visited;
    while (!id.isNull()) {
        // Meeting an id a second time means that the climb would never end, so the answer is a
        // null id.
        if (std::find(visited.begin(), visited.end(), id) != visited.end())
            return KtDbObjectId();
        visited.push_back(id);
        KtDbObject *owner = nullptr;
        // The climb cannot go on past an owner that does not open. That owner's id is returned
        // without knowing whether it is a block.
        if (ktdbOpenKtDbObject(owner, id, KtDb::kForRead) != Tavo::eOk || !owner)
            return id;
        // Derived classes of the block table record count as blocks too. The class pointer is
        // tested first because isDerivedFrom is called through it.
        const bool block =
                owner->isA() && owner->isA()->isDerivedFrom(KtDbBlockTableRecord::desc());
        // The next owner has to be read while this one is still open.
        const KtDbObjectId next = owner->ownerId();
        (void)owner->close();
        if (block)
            return id;
        id = next;
    }
    // The chain ended at an object without an owner and no block was on the way, as for an entity
    // that was never added to one.
    return KtDbObjectId();
}

wchar_t *KtDbEntity::layer() const
{
    wchar_t *name = entityRecordName(layerId());
    // A layer that gives no name yields an empty string of the caller's own, so the result here is
    // never null. linetype() and material() do return null in that case.
    if (!name) {
        name = new wchar_t[1];
        name[0] = L'\0';
    }
    return name;
}

wchar_t *KtDbEntity::linetype() const
{
    return entityRecordName(linetypeId());
}

// Materials are entries of a dictionary and not symbol table records, so the name comes from the
// owner of the material.
wchar_t *KtDbEntity::material() const
{
    return entityEntryName(materialId());
}

KtGiDrawable *KtDbEntity::drawable()
{
    return this;
}

// Without entity data the traits are still given to the base class, so that the drawing code gets
// an answer for any object.
std::uint32_t KtDbEntity::setAttributes(KtGiDrawableTraits *traits)
{
    KtDbEntityImp *imp = entityImp();
    return imp ? imp->setAttributes(traits) : KtDbObject::setAttributes(traits);
}

// Goes together with getPlane, which refuses in this class. A planar class such as the trace
// overrides both, since a caller may ask one and then rely on the other.
bool KtDbEntity::isPlanar() const
{
    return false;
}

void KtDbEntity::getEcs(KtGeMatrix3d &ecs) const
{
    ecs.setToIdentity();
}

// Uses the write form although it changes nothing: an entity without data must report
// eNotApplicable, as extents taken from the defaults would look like a real box.
Tavo::ErrorStatus KtDbEntity::getGeomExtents(KtDbExtents &extents) const
{
    PV_ENTITY_WRITE(getGeomExtents(extents));
}

Tavo::ErrorStatus KtDbEntity::addSubentPaths(const KtArray<KtDbFullSubentPath> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::deleteSubentPaths(const KtArray<KtDbFullSubentPath> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::transformSubentPathsBy(const KtArray<KtDbFullSubentPath> &,
                                                     const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::getSubentPathGeomExtents(const KtDbFullSubentPath &,
                                                       KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::getGsMarkersAtSubentPath(const KtDbFullSubentPath &,
                                                       KtArray<std::intptr_t> &) const
{
    return Tavo::eNotApplicable;
}

KtDbEntity *KtDbEntity::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

// The arrays are left as the caller passed them, so only the status tells that no grips were
// given.
Tavo::ErrorStatus KtDbEntity::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                            KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

// Moving by index is forwarded, while the query for grips above is not: a class that hands out
// grips has to override that query, and the indices here refer to its order.
Tavo::ErrorStatus KtDbEntity::moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset)
{
    PV_ENTITY_WRITE(moveGripPointsAt(indices, offset));
}

Tavo::ErrorStatus KtDbEntity::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    PV_ENTITY_WRITE(getStretchPoints(stretchPoints));
}

Tavo::ErrorStatus KtDbEntity::moveStretchPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    PV_ENTITY_WRITE(moveStretchPointsAt(indices, offset));
}

void KtDbEntity::list() const
{
    if (const KtDbEntityImp *imp = entityImp())
        imp->list();
}

// A general entity has no geometry to transform, so the call is refused. Classes with geometry
// override it.
Tavo::ErrorStatus KtDbEntity::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbEntity::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    // Cleared before the implementation is looked for, so that the caller finds null and no stale
    // pointer when the call is refused.
    copy = nullptr;
    PV_ENTITY_WRITE(getTransformedCopy(xform, copy));
}

void KtDbEntity::saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType)
{
    if (KtDbEntityImp *imp = entityImp())
        imp->saveAs(worldDraw, saveType);
}

Tavo::ErrorStatus KtDbEntity::explode(KtArray<KtRxObject *> &entitySet) const
{
    PV_ENTITY_WRITE(explode(entitySet));
}

Tavo::ErrorStatus KtDbEntity::getCompoundObjectTransform(KtGeMatrix3d &xform) const
{
    // The identity is set even though the call is refused, so a caller that goes on using the
    // matrix does not move anything.
    xform.setToIdentity();
    return Tavo::eNotApplicable;
}

void KtDbEntity::subSetDatabaseDefaults(KtDbDatabase *db)
{
    if (KtDbEntityImp *imp = entityImp())
        imp->subSetDatabaseDefaults(db);
}

bool KtDbEntity::cloneMeForDragging()
{
    return false;
}

bool KtDbEntity::hideMeForDragging() const
{
    return false;
}

KtDb::CollisionType KtDbEntity::collisionType() const
{
    return KtDb::kCollisionTypeSolid;
}

Tavo::ErrorStatus KtDbEntity::getPlane(KtGePlane &, KtDb::Planarity &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbEntity::getSubentClassId(const KtDbFullSubentPath &, CLSID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::getGripPointsAtSubentPath(const KtDbFullSubentPath &,
                                                        KtDbGripDataPtrArray &, double, int,
                                                        const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &,
                                                          const KtDbVoidPtrArray &,
                                                          const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::getSubentPathsAtGsMarker(std::uint32_t, std::intptr_t,
                                                       const KtGePoint3d &, const KtGeMatrix3d &,
                                                       int &numPaths,
                                                       KtDbFullSubentPath *&subentPaths, int,
                                                       KtDbObjectId *) const
{
    // Both results are cleared ahead of the refusal: a caller that frees the array or loops over
    // the count then has nothing to do.
    numPaths = 0;
    subentPaths = nullptr;
    return Tavo::eNotImplementedYet;
}

// Highlighting on and off is one operation of the implementation; the last argument, true here and
// false in unhighlight, chooses between them.
Tavo::ErrorStatus KtDbEntity::highlight(const KtDbFullSubentPath &path, bool highlightAll) const
{
    PV_ENTITY_WRITE(highlight(path, highlightAll, true));
}

Tavo::ErrorStatus KtDbEntity::unhighlight(const KtDbFullSubentPath &path, bool highlightAll) const
{
    PV_ENTITY_WRITE(highlight(path, highlightAll, false));
}

Tavo::ErrorStatus KtDbEntity::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                             const KtGePoint3d &, const KtGeMatrix3d &,
                                             KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

// The last array is not filled. The call goes on to the shorter form through the virtual table, so
// a class that overrides only that one answers both.
Tavo::ErrorStatus KtDbEntity::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                             std::intptr_t gsSelectionMark,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints, KtArray<int> &) const
{
    return getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints);
}

namespace {

/// The grip overrule attached to the class of entity; null when none is.
KtDbGripOverrule *entityGripOverrule(const KtDbEntity *entity)
{
    // The class of the overrule serves as the key under which an overrule is attached to an entity
    // class. Both class objects are checked because one that is not registered yet is null.
    KtRxClass *overruleClass = KtDbGripOverrule::desc();
    KtRxClass *entityClass = entity->isA();
    if (!overruleClass || !entityClass)
        return nullptr;
    // The query goes to the class object and not to the entity, so one overrule serves all
    // entities of that class.
    return KtDbGripOverrule::cast(entityClass->queryX(overruleClass));
}

} // namespace

Tavo::ErrorStatus KtDbEntity::getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                            int gripSize, const KtGeVector3d &curViewDir,
                                            int bitflags) const
{
    // The overrule replaces the answer completely; nothing is merged with grips given by the
    // index-based form.
    if (KtDbGripOverrule *overrule = entityGripOverrule(this))
        return overrule->getGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir,
                                       bitflags);
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                               const KtGeVector3d &offset, int bitflags)
{
    // The grips were handed out by the overrule, so their application data goes back to the same
    // place to be understood.
    if (KtDbGripOverrule *overrule = entityGripOverrule(this))
        return overrule->moveGripPointsAt(this, gripAppData, offset, bitflags);
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntity::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    // Extension kind 2: either operand, when it may be, is extended at both ends.
    PV_ENTITY_WRITE(intersectWith(this, other, intType, 2, 2, points, thisGsMarker, otherGsMarker));
}

// Both operands are treated as in the overload without a plane, with extension kind 2 on either
// side. The projection plane is what differs.
Tavo::ErrorStatus KtDbEntity::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    PV_ENTITY_WRITE(intersectWith(this, other, intType, 2, 2, projPlane, points, thisGsMarker,
                                  otherGsMarker, true));
}

void KtDbEntity::dragStatus(KtDb::DragStat) {}

void KtDbEntity::gripStatus(KtDb::GripStat) {}

void KtDbEntity::subentGripStatus(KtDb::GripStat, const KtDbFullSubentPath &) {}

// Reports success without touching the three results, so the caller has to fill them with usable
// values beforehand.
Tavo::ErrorStatus KtDbEntity::getGripEntityUCS(const void *, KtGeVector3d &, KtGePoint3d &,
                                               KtGeVector3d &) const
{
    return Tavo::eOk;
}

// A class id can be answered without entity data, so the defaults are asked and no error is
// returned for it.
Tavo::ErrorStatus KtDbEntity::getClassID(GUID *classId) const
{
    PV_ENTITY_READ(getClassID(classId));
}

// The null plane tells the shared implementation that nothing is projected; the overload below
// passes the address of its plane. This entity's own marker is not used by either.
Tavo::ErrorStatus KtDbEntity::boundingBoxIntersectWith(const KtDbEntity *other,
                                                       KtDb::Intersect intType,
                                                       KtArray<KtGePoint3d> &points, std::intptr_t,
                                                       std::intptr_t otherGsMarker) const
{
    PV_ENTITY_WRITE(boundingBoxIntersectWith(other, intType, nullptr, points, otherGsMarker));
}

Tavo::ErrorStatus KtDbEntity::boundingBoxIntersectWith(const KtDbEntity *other,
                                                       KtDb::Intersect intType,
                                                       const KtGePlane &projPlane,
                                                       KtArray<KtGePoint3d> &points, std::intptr_t,
                                                       std::intptr_t otherGsMarker) const
{
    PV_ENTITY_WRITE(boundingBoxIntersectWith(other, intType, &projPlane, points, otherGsMarker));
}

// Without entity data there is nothing to record, and the call returns quietly.
void KtDbEntity::recordGraphicsModified(bool setModified)
{
    if (KtDbEntityImp *imp = entityImp())
        imp->recordGraphicsModified(setModified);
}

// The ids are handed on as a pointer, so a null one reaches the implementation unchanged.
Tavo::ErrorStatus KtDbEntity::explodeToBlock(KtDbBlockTableRecord *block,
                                             KtArray<KtDbObjectId> *ids)
{
    PV_ENTITY_WRITE(explodeToBlock(block, ids));
}

#undef PV_ENTITY_READ
#undef PV_ENTITY_WRITE
