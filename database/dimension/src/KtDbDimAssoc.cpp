// The association of a dimension with the geometry it measures: the public object, its slots,
// its reactors and its place in the dimension's extension dictionary.

#include "KtDbDimAssoc.h"

#include "KtDbDimAssocImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"

namespace {

// Given to the class definition below as its way to create an empty association, one that names no
// dimension yet.
KtRxObject *makeKtDbDimAssoc()
{
    return new KtDbDimAssoc;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbDimAssoc, KtDbObject, L"AcDbDimAssoc", L"AcDbObject", 23, 12, 0,
                                makeKtDbDimAssoc, L"DIMASSOC", L"KtDbDimAssoc VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

KtDbDimAssoc::KtDbDimAssoc() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base gets null internals, so the implementation object is attached here. The forwarding
    // methods below depend on it through imp().
    KtDbSystemInternals::setImpObject(this, new KtDbDimAssocImp(this));
}

// Leaves the object without an implementation object. One has to be attached through setImpObject
// before a method that goes through imp() is called.
KtDbDimAssoc::KtDbDimAssoc(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbDimAssoc::~KtDbDimAssoc() = default;

// Takes const off, so const methods also receive a modifiable implementation and the compiler no
// longer guards it. A const method added here must itself keep to calls that change nothing. The
// downcast is unchecked.
KtDbDimAssocImp *KtDbDimAssoc::imp() const
{
    return static_cast<KtDbDimAssocImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbDimAssoc *>(this)));
}

KtDbObjectId KtDbDimAssoc::dimObjId() const
{
    assertReadEnabled();
    return imp()->dimObjId();
}

// addToDimensionReactor opens the dimension through this id, and post relies on that call, so the
// id has to be set before either of them.
Tavo::ErrorStatus KtDbDimAssoc::setDimObjId(const KtDbObjectId &id)
{
    assertWriteEnabled();
    imp()->setDimObjId(id);
    return Tavo::eOk;
}

// Changes one bit of the flag word and leaves the slot itself alone. setPointRef and
// removePointRef keep bit and slot in step.
Tavo::ErrorStatus KtDbDimAssoc::setAssocFlag(int index, bool value)
{
    assertWriteEnabled();
    return imp()->setAssocFlag(index, value);
}

// Takes the raw flag word. Whatever its slot bits say, filing rebuilds them from the slots that
// are occupied at that moment.
void KtDbDimAssoc::setAssocFlag(int flags)
{
    imp()->setAssocFlag(flags);
}

bool KtDbDimAssoc::assocFlag(int index) const
{
    assertReadEnabled();
    return imp()->assocFlag(index);
}

int KtDbDimAssoc::assocFlag() const
{
    assertReadEnabled();
    return imp()->assocFlag();
}

// On eOk the association owns the reference and will delete it. On an error nothing was stored and
// the reference still belongs to the caller, as restoreAssocFromOopsWatcher relies on.
Tavo::ErrorStatus KtDbDimAssoc::setPointRef(int index, KtDbPointRef *ref)
{
    assertWriteEnabled();
    return imp()->setPointRef(index, ref);
}

// Null for an empty slot or an index out of range. The pointer stays owned by the association and
// dangles once the slot is removed or refilled.
const KtDbPointRef *KtDbDimAssoc::pointRef(int index) const
{
    assertReadEnabled();
    return imp()->pointRef(index);
}

Tavo::ErrorStatus KtDbDimAssoc::removePointRef(int index)
{
    assertWriteEnabled();
    return imp()->removePointRef(index);
}

Tavo::ErrorStatus KtDbDimAssoc::setRotatedDimType(RotatedDimType type)
{
    assertWriteEnabled();
    return imp()->setRotatedDimType(type);
}

KtDbDimAssoc::RotatedDimType KtDbDimAssoc::rotatedDimType() const
{
    assertReadEnabled();
    return imp()->rotatedDimType();
}

bool KtDbDimAssoc::isTransSpatial() const
{
    assertReadEnabled();
    return imp()->isTransSpatial();
}

// post starts the view watcher according to this flag when it attaches reactors, so set the flag
// before posting.
Tavo::ErrorStatus KtDbDimAssoc::setTransSpatial(bool value)
{
    assertWriteEnabled();
    imp()->setTransSpatial(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimAssoc::setPointRefReactor(int index, bool add)
{
    assertWriteEnabled();
    return imp()->setPointRefReactor(index, add);
}

// Works only once the association has an object id; before that it returns eNullObjectId. It is
// the later step for an association that was posted with attachReactors false, together with
// addToDimensionReactor.
Tavo::ErrorStatus KtDbDimAssoc::addToPointRefReactor()
{
    assertWriteEnabled();
    return imp()->addToPointRefReactor();
}

Tavo::ErrorStatus KtDbDimAssoc::addToDimensionReactor(bool add)
{
    assertWriteEnabled();
    return imp()->addToDimensionReactor(add);
}

// ktdbPostDimAssoc wraps this call and also closes or deletes the object afterwards. A direct
// caller has to settle that itself.
Tavo::ErrorStatus KtDbDimAssoc::post(KtDbObjectId dimId, KtDbObjectId &assocId, bool attachReactors)
{
    assertWriteEnabled();
    return imp()->post(dimId, assocId, attachReactors);
}

// Takes the association out of the dimension's dictionary and off its reactors. The slots stay
// filled and the object is not erased; removeAssociativity does the full job.
Tavo::ErrorStatus KtDbDimAssoc::removeDimExtDict()
{
    assertWriteEnabled();
    return imp()->removeDimExtDict();
}

// With force false, just the slots whose geometry is erased are emptied. If no slot stays
// occupied, this very object is erased before the call returns.
Tavo::ErrorStatus KtDbDimAssoc::removeAssociativity(bool force)
{
    assertWriteEnabled();
    return imp()->removeAssociativity(force);
}

// Ids are appended, so clear the array first if it is being reused. Containers are listed too, and
// an id shared by two slots appears twice.
Tavo::ErrorStatus KtDbDimAssoc::getDimAssocGeomIds(KtArray<KtDbObjectId> &ids) const
{
    assertReadEnabled();
    return imp()->getDimAssocGeomIds(ids);
}

// Also true when no slot is occupied.
bool KtDbDimAssoc::isAllGeomErased() const
{
    assertReadEnabled();
    return imp()->isAllGeomErased();
}

// Starting or removing a watcher needs no write access at this level. restoreAssocFromOopsWatcher
// does, because it fills slots again.
Tavo::ErrorStatus KtDbDimAssoc::startCmdWatcher()
{
    return imp()->startCmdWatcher();
}

// Replaces a watcher that is already running. With all false, just the references to erased
// geometry are remembered.
Tavo::ErrorStatus KtDbDimAssoc::startOopsWatcher(bool all)
{
    return imp()->startOopsWatcher(all);
}

void KtDbDimAssoc::removeOopsWatcher()
{
    imp()->removeOopsWatcher();
}

Tavo::ErrorStatus KtDbDimAssoc::restoreAssocFromOopsWatcher()
{
    assertWriteEnabled();
    return imp()->restoreAssocFromOopsWatcher();
}

bool KtDbDimAssoc::hasOopsWatcher() const
{
    return imp()->hasOopsWatcher();
}

Tavo::ErrorStatus KtDbDimAssoc::updateXrefSubentPath()
{
    assertWriteEnabled();
    return imp()->updateXrefSubentPath();
}

Tavo::ErrorStatus KtDbDimAssoc::updateSubentPath(KtDbIdMapping &)
{
    return Tavo::eNotImplementedYet;
}

void KtDbDimAssoc::updateDueToMirror(bool) {}

// This overload works on the association as a whole. The ones generated further down take one
// concrete dimension or leader together with its points.
Tavo::ErrorStatus KtDbDimAssoc::updateDimension(bool update, bool keepAssociativity)
{
    assertWriteEnabled();
    return imp()->updateDimension(update, keepAssociativity);
}

Tavo::ErrorStatus KtDbDimAssoc::updateFillet(const KtArray<KtDbObjectId> &newIds)
{
    assertWriteEnabled();
    return imp()->updateFillet(newIds);
}

Tavo::ErrorStatus KtDbDimAssoc::updateAssociativity(const KtArray<KtDbObjectId> &newIds)
{
    assertWriteEnabled();
    return imp()->updateAssociativity(newIds);
}

bool KtDbDimAssoc::isPointBetweenRays(const KtGePoint3d &apex, const KtGePoint3d &p1,
                                      const KtGePoint3d &p2, const KtGePoint3d &p,
                                      const KtGeVector3d &normal)
{
    return imp()->isPointBetweenRays(apex, p1, p2, p, normal);
}

// Writes one overload per kind, each calling the implementation's overload for the same type. A
// new kind needs a line below plus a matching overload in the implementation. The second macro
// does the same for the kinds whose dimension line and text are relocated.
#define KTDB_DIMASSOC_FORWARD_UPDATE(KIND)                                                         \
    Tavo::ErrorStatus KtDbDimAssoc::updateDimension(KIND *dim, KtGePoint3d *points, bool update)   \
    {                                                                                              \
        return imp()->updateDimension(dim, points, update);                                        \
    }
// No semicolon follows these lines because the macro expands to a complete function definition.
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbRotatedDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbAlignedDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbRadialDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbRadialDimensionLarge)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbDiametricDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDb2LineAngularDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDb3PointAngularDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbOrdinateDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbArcDimension)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbLeader)
KTDB_DIMASSOC_FORWARD_UPDATE(KtDbMLeader)
#undef KTDB_DIMASSOC_FORWARD_UPDATE

#define KTDB_DIMASSOC_FORWARD_LOCATION(KIND)                                                       \
    Tavo::ErrorStatus KtDbDimAssoc::updateDimLineAndTextLocation(                                  \
            KIND *dim, const KtGePoint3d *current, const KtGePoint3d *referenced)                  \
    {                                                                                              \
        return imp()->updateDimLineAndTextLocation(dim, current, referenced);                      \
    }
KTDB_DIMASSOC_FORWARD_LOCATION(KtDbRotatedDimension)
KTDB_DIMASSOC_FORWARD_LOCATION(KtDbAlignedDimension)
KTDB_DIMASSOC_FORWARD_LOCATION(KtDb2LineAngularDimension)
KTDB_DIMASSOC_FORWARD_LOCATION(KtDb3PointAngularDimension)
KTDB_DIMASSOC_FORWARD_LOCATION(KtDbArcDimension)
#undef KTDB_DIMASSOC_FORWARD_LOCATION

Tavo::ErrorStatus KtDbDimAssoc::calculate3PointAngDimArcLocation(
        const KtGePoint3d *current, const KtGePoint3d &arcPoint, const KtGePoint3d &textPosition,
        const KtGePoint3d *referenced, const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
        KtGePoint3d &newTextPosition)
{
    // The two results come back through newArcPoint and newTextPosition; the other parameters are
    // input.
    return imp()->calculate3PointAngDimArcLocation(current, arcPoint, textPosition, referenced,
                                                   normal, newArcPoint, newTextPosition);
}

Tavo::ErrorStatus KtDbDimAssoc::calculate2LineAngDimArcLocation(
        const KtGePoint3d *current, const KtGePoint3d &arcPoint, const KtGePoint3d &textPosition,
        const KtGePoint3d *referenced, const KtGeVector3d &normal, KtGePoint3d &newArcPoint,
        KtGePoint3d &newTextPosition)
{
    return imp()->calculate2LineAngDimArcLocation(current, arcPoint, textPosition, referenced,
                                                  normal, newArcPoint, newTextPosition);
}

// The implementation takes its reactors off before the mapping is applied and puts them back
// afterwards, unless another association already serves the dimension.
Tavo::ErrorStatus KtDbDimAssoc::swapReferences(const KtDbIdMapping &mapping)
{
    return imp()->swapReferences(mapping);
}

// The implementation also files the base object's part, by calling KtDbImpObject first, so none of
// these four filing methods calls KtDbObject itself.
Tavo::ErrorStatus KtDbDimAssoc::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDimAssoc::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDimAssoc::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDimAssoc::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// Arrives from the geometry and the dimension on which this object is registered as a persistent
// reactor. The implementation just notes the change in the command watcher and updates nothing
// here.
void KtDbDimAssoc::modifiedGraphics(const KtDbEntity *entity)
{
    imp()->modifiedGraphics(entity);
}
