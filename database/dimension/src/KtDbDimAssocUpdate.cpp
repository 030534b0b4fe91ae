// Bringing an associated dimension onto its geometry, keeping the scale factor of a dimension
// that measures through a viewport, and re-targeting references after an edit.

#include "KtDb2LineAngularDimension.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArcDimension.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDictionary.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDimAssocUtil.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtDbLeader.h"
#include "KtDbMLeader.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPointRef.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRotatedDimension.h"
#include "KtGeMatrix3d.h"
#include "KtGeTol.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Serves scale factors as well as angles: updateDimensionXData uses it as an absolute difference
// to decide whether two factors are equal or one is zero.
constexpr double kDimAssocUpdateAngleTol = 1e-10;
constexpr double kDimAssocUpdateTwoPi = 6.283185307179586476925286766559;

// The three records form a set that updateDimensionXData reads together and writes together. The
// first holds the factor last given to the dimension, the second the viewport factor it was worked
// out from (1.0 after a first update), the third the factor taken as an override, with 0.0 for
// none.
const wchar_t *const kDimAssocUpdateLfacApp = L"ACAD_DIMASSOC_DIMLFAC";
const wchar_t *const kDimAssocUpdateCalcApp = L"ACAD_DIMASSOC_CALC_DIMLFAC";
const wchar_t *const kDimAssocUpdateOverriddenApp = L"ACAD_DIMASSOC_OVERRIDDEN_DIMLFAC";

// Points that a re-targeted reference has to give again are compared this closely.
KtGeTol dimAssocUpdatePointTol()
{
    KtGeTol tol;
    tol.setPointTol(1e-6);
    return tol;
}

// Keeps the updating flag set for one update, whichever way it returns.
class DimAssocUpdatingScope
{
public:
    explicit DimAssocUpdatingScope(KtDbDimAssocImp *assoc) : m_assoc(assoc)
    {
        m_assoc->setUpdating(true);
    }

    // Clears the flag instead of restoring an earlier value, so two scopes on one association must
    // not nest: the inner one would end the outer one's protection.
    ~DimAssocUpdatingScope() { m_assoc->setUpdating(false); }

    // A copy would clear the flag when it died, while the first scope was still running.
    DimAssocUpdatingScope(const DimAssocUpdatingScope &) = delete;
    DimAssocUpdatingScope &operator=(const DimAssocUpdatingScope &) = delete;

private:
    // Borrowed, not owned; the association must outlive the scope.
    KtDbDimAssocImp *m_assoc;
};

// The one real that an application's extended data holds after its name.
bool dimAssocUpdateXDataReal(const KtDbObject *object, const wchar_t *app, double &value)
{
    resbuf *data = object->xData(app);
    // The first buffer of the chain names the application, so the value is looked for in the
    // second. Only codes 1040 to 1042, which carry reals, are accepted. When nothing fits, value
    // is left untouched, so callers set it beforehand. The real is copied out before the chain is
    // released.
    const resbuf *item = data ? data->rbnext : nullptr;
    const bool found = item && item->restype >= 1040 && item->restype <= 1042;
    if (found)
        value = item->resval.rreal;
    (void)ktutRelRb(data);
    return found;
}

void dimAssocUpdateWriteReal(KtDbObject *object, const wchar_t *app, double value)
{
    // Zeroed first, so the buffer has no successor and describes exactly one value.
    resbuf item = {};
    item.restype = 1040;
    item.resval.rreal = value;
    KtDbDimAssocUtil::modifyXDataValueOfObject(object, app, item);
}

// A clone of a slot's reference when it is an object-snap reference; null otherwise.
std::unique_ptr<KtDbOsnapPointRef> dimAssocUpdateCloneOsnap(const KtDbPointRef *ref)
{
    if (ref == nullptr)
        return nullptr;
    // Held by a smart pointer before the cast, so a clone of another reference type is deleted on
    // the early return. Ownership passes to the result only once the type is known.
    std::unique_ptr<KtRxObject> copy(ref->clone());
    if (KtDbOsnapPointRef::cast(copy.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<KtDbOsnapPointRef>(static_cast<KtDbOsnapPointRef *>(copy.release()));
}

bool dimAssocUpdateIsErased(const KtDbObjectId &id)
{
    // A null id counts as erased, so callers need no separate null test.
    return id.isNull() || id.isErased();
}

} // namespace

// ---- The update -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::updateDimension(bool update, bool keepAssociativity)
{
    // The dimension's own change notices during this update are this update's.
    DimAssocUpdatingScope updating(this);

    // Indexed by slot, like the references. A slot without a reference keeps the default point,
    // and the update for the kind receives it that way.
    KtGePoint3d points[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i) {
        const KtDbPointRef *ref = pointRef(i);
        if (ref == nullptr)
            continue;
        if (ref->evalPoint(points[i]) == Tavo::eOk)
            continue;
        // With keepAssociativity, one reference that cannot be evaluated ends the update before
        // the dimension is opened, and no reference is dropped. Without it, only that slot is
        // emptied and the rest go on: if slots 0 and 1 are filled and 1 fails, slot 0 still drives
        // the update.
        if (keepAssociativity)
            return Tavo::eOk;
        points[i] = KtGePoint3d();
        (void)removePointRef(i);
    }
    // Counted after the loop above, because that loop may have emptied slots.
    bool occupied = false;
    for (int i = 0; i < kSlotCount; ++i)
        occupied = occupied || pointRef(i) != nullptr;
    if (!occupied) {
        if (!keepAssociativity)
            (void)removeAssociativity(true);
        return Tavo::eOk;
    }

    KtDbObject *dim = nullptr;
    if (ktdbForceOpenObjectOnLockedLayer(dim, dimObjId(), KtDb::kForWrite) != Tavo::eOk || !dim)
        return Tavo::eInvalidInput;
    // A file may tie an association to any object: only a dimension or a leader is ever moved
    // (a multileader's association is served by the multileader itself, below).
    KtDbDimension *dimension = KtDbDimension::cast(dim);
    if (dimension == nullptr && KtDbLeader::cast(dim) == nullptr
        && KtDbMLeader::cast(dim) == nullptr) {
        (void)dim->close();
        return Tavo::eWrongObjectType;
    }
    // Runs before the points are applied, while the dimension is open for write. A leader has no
    // such factor and skips it; the result does not stop the update.
    if (dimension != nullptr)
        (void)updateDimensionXData(dimension);
    const Tavo::ErrorStatus es = updateAssocDim(dim, points, update);
    // updateAssocDim takes the pointer by reference and nulls it when it has closed the object
    // itself, so a null here means there must be no second close.
    if (dim == nullptr)
        return es;
    (void)dim->close();
    // The status of the kind's own update is passed on only in this case. Otherwise the result
    // comes from attaching the reactors again, or is eOk once the association has been removed.
    if (keepAssociativity)
        return es;
    if (update)
        return addToPointRefReactor();
    (void)removeAssociativity(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbUpdateDimension(KtDbObjectId dimId)
{
    KtDbEntity *entity = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbEntity(entity, dimId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // Only the id is needed, so the entity is closed at once; the update opens the dimension
    // again, for write.
    const KtDbObjectId dictId = entity->extensionDictionary();
    (void)entity->close();
    // No extension dictionary means nothing is associated, which is success. A dictionary without
    // the entry gives the lookup's error instead.
    if (dictId.isNull())
        return Tavo::eOk;
    KtDbDictionary *dict = nullptr;
    es = ktdbOpenObjectAs(dictId, dict, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *entry = nullptr;
    es = dict->getAt(L"ACAD_DIMASSOC", entry, KtDb::kForWrite);
    (void)dict->close();
    if (es != Tavo::eOk)
        return es;
    KtDbDimAssoc *assoc = KtDbDimAssoc::cast(entry);
    if (assoc == nullptr) {
        (void)entry->close();
        return Tavo::eWrongObjectType;
    }
    es = assoc->updateDimension(true, false);
    (void)assoc->close();
    return es;
}

// Recognises the kind by trying casts in turn and hands over to the overload for that type. When a
// cast succeeds, dim stays open and the caller closes it. When none does, the object is closed
// here and dim is set to null, which is how the caller tells the two cases apart.
Tavo::ErrorStatus KtDbDimAssocImp::updateAssocDim(KtDbObject *&dim, KtGePoint3d *points,
                                                  bool update)
{
    if (dim == nullptr)
        return Tavo::eInvalidInput;
    // Derived kinds come before their bases' siblings: the order of the tests is the order in
    // which a kind is recognised.
    if (auto *rotated = KtDbRotatedDimension::cast(dim))
        return updateDimension(rotated, points, update);
    if (auto *aligned = KtDbAlignedDimension::cast(dim))
        return updateDimension(aligned, points, update);
    if (auto *radial = KtDbRadialDimension::cast(dim))
        return updateDimension(radial, points, update);
    if (auto *large = KtDbRadialDimensionLarge::cast(dim))
        return updateDimension(large, points, update);
    if (auto *diametric = KtDbDiametricDimension::cast(dim))
        return updateDimension(diametric, points, update);
    if (auto *twoLine = KtDb2LineAngularDimension::cast(dim))
        return updateDimension(twoLine, points, update);
    if (auto *threePoint = KtDb3PointAngularDimension::cast(dim))
        return updateDimension(threePoint, points, update);
    if (auto *ordinate = KtDbOrdinateDimension::cast(dim))
        return updateDimension(ordinate, points, update);
    if (auto *arc = KtDbArcDimension::cast(dim))
        return updateDimension(arc, points, update);
    if (auto *leader = KtDbLeader::cast(dim))
        return updateDimension(leader, points, update);
    (void)dim->close();
    dim = nullptr;
    return Tavo::eInvalidInput;
}

// ---- Feature points -------------------------------------------------------------------------

void KtDbDimAssocImp::calcDimFeaturePnts(KtDbEntity *entity, KtGePoint3d *points) const
{
    // Reads the points the dimension has now, laid out so that points[i] belongs to the reference
    // in slot i. Elements a kind does not use are not written, so the caller's values remain
    // there. The re-targeting methods compare trial references with these points, so the layout
    // must follow the slots.
    if (entity == nullptr || points == nullptr)
        return;
    if (const auto *rotated = KtDbRotatedDimension::cast(entity)) {
        points[0] = rotated->xLine1Point();
        points[1] = rotated->xLine2Point();
    } else if (const auto *aligned = KtDbAlignedDimension::cast(entity)) {
        points[0] = aligned->xLine1Point();
        points[1] = aligned->xLine2Point();
    } else if (const auto *radial = KtDbRadialDimension::cast(entity)) {
        points[0] = radial->chordPoint();
        points[1] = radial->center();
    } else if (const auto *large = KtDbRadialDimensionLarge::cast(entity)) {
        points[0] = large->chordPoint();
        points[1] = large->center();
    } else if (const auto *diametric = KtDbDiametricDimension::cast(entity)) {
        // Slot 1 normally stands for the far end of the diameter. With only slot 1 filled it
        // becomes the midpoint: a chord point (0,0,0) and far point (10,0,0) give points[1] =
        // (5,0,0).
        points[0] = diametric->chordPoint();
        points[1] = diametric->farChordPoint();
        // Tied at the centre only: the slot stands for the middle of the diameter.
        if (pointRef(0) == nullptr && pointRef(1) != nullptr)
            points[1] = points[0] + (points[1] - points[0]) * 0.5;
    } else if (const auto *twoLine = KtDb2LineAngularDimension::cast(entity)) {
        points[0] = twoLine->xLine1Start();
        points[1] = twoLine->xLine1End();
        points[2] = twoLine->xLine2Start();
        points[3] = twoLine->xLine2End();
    } else if (const auto *threePoint = KtDb3PointAngularDimension::cast(entity)) {
        points[0] = threePoint->xLine1Point();
        points[1] = threePoint->xLine2Point();
        points[2] = threePoint->centerPoint();
    } else if (const auto *ordinate = KtDbOrdinateDimension::cast(entity)) {
        // An ordinate dimension uses slot 1 for its feature; slot 0 is left unwritten.
        points[1] = ordinate->definingPoint();
    } else if (const auto *arc = KtDbArcDimension::cast(entity)) {
        points[0] = arc->xLine1Point();
        points[1] = arc->xLine2Point();
        points[2] = arc->centerPoint();
    } else if (const auto *leader = KtDbLeader::cast(entity)) {
        points[0] = leader->firstVertex();
    }
}

// ---- The scale factor of a dimension measured through a viewport ----------------------------

Tavo::ErrorStatus KtDbDimAssocImp::updateDimensionXData(KtDbDimension *dim)
{
    if (dim == nullptr)
        return Tavo::eInvalidInput;
    double recorded = 0.0;
    double calculated = 0.0;
    double overridden = 0.0;
    const bool hasRecorded = dimAssocUpdateXDataReal(dim, kDimAssocUpdateLfacApp, recorded);
    bool hasCalculated = dimAssocUpdateXDataReal(dim, kDimAssocUpdateCalcApp, calculated);
    const bool hasOverridden =
            dimAssocUpdateXDataReal(dim, kDimAssocUpdateOverriddenApp, overridden);
    // A dimension that does not measure across spaces is normally left alone, but one that already
    // carries all three records is still kept up to date.
    if (!isTransSpatial() && !(hasRecorded && hasCalculated && hasOverridden))
        return Tavo::eOk;
    bool noReference = false;
    const double viewport = KtDbDimAssocUtil::getNewDimLFacFromVpHeight(this, noReference);
    if (noReference)
        return Tavo::eOk;
    const double current = dim->dimlfac();
    // A recorded viewport factor of zero (a damaged file) cannot be divided by: the record starts
    // again as on the first update.
    if (hasCalculated && std::fabs(calculated) <= kDimAssocUpdateAngleTol)
        hasCalculated = false;

    // These values stand when there is no usable earlier viewport factor. A current factor of 2 is
    // recorded as 2, 1 and 2 and the dimension keeps 2. The next update then finds the ratio 2 / 1
    // and multiplies it by the viewport factor.
    double factor = current;
    double newCalculated = 1.0;
    double newOverridden = current;
    if (hasCalculated) {
        // Dividing by the old viewport factor leaves the dimension's own share, which is then
        // scaled by the new one. With current 96, old viewport factor 48 and new 24, the ratio is
        // 2 and the factor becomes 48.
        const double ratio = current / calculated;
        factor = viewport * ratio;
        // Two negative values would multiply to a positive one, so the sign is put back: -4 and -2
        // give 8, then -8.
        if (viewport < 0.0 && ratio < 0.0)
            factor = -factor;
        newCalculated = viewport;
        newOverridden = hasOverridden ? overridden : 0.0;
        if (hasRecorded) {
            // A value set from outside does not contain the old viewport factor, so it is
            // multiplied directly and not through the ratio. With recorded 96, current 3 and
            // viewport 24 the factor becomes 72.
            if (std::fabs(recorded - current) > kDimAssocUpdateAngleTol) {
                // The user set the factor since the last update.
                factor = viewport * current;
                // The new value is remembered as an override only if the dimension holds it as a
                // private style setting; otherwise the override is cleared to 0.0, which lets a
                // later update follow the style.
                newOverridden = KtDbDimAssocUtil::hasPrivateDimStyleXData(dim, 144) ? current : 0.0;
            } else {
                // Starts as the current factor, which stays in use if the style cannot be opened.
                double styleFactor = current;
                KtDbDimStyleTableRecord *style = nullptr;
                if (ktdbOpenObjectAs(dim->dimensionStyle(), style, KtDb::kForRead) == Tavo::eOk) {
                    styleFactor = style->dimlfac();
                    (void)style->close();
                }
                // The style's factor takes over only when there is no override, the viewport has
                // not changed and the record differs from the style. With recorded 96, viewport 48
                // both times and style factor 1, the factor becomes 48.
                if (std::fabs(newOverridden) <= kDimAssocUpdateAngleTol
                    && std::fabs(viewport - calculated) <= kDimAssocUpdateAngleTol
                    && std::fabs(recorded - styleFactor) > kDimAssocUpdateAngleTol)
                    factor = viewport * styleFactor;
            }
        }
    }
    // This record gets the same number as setDimlfac below. The next update relies on that: any
    // difference between the two means the factor was changed in between.
    dimAssocUpdateWriteReal(dim, kDimAssocUpdateLfacApp, factor);
    dimAssocUpdateWriteReal(dim, kDimAssocUpdateCalcApp, newCalculated);
    dimAssocUpdateWriteReal(dim, kDimAssocUpdateOverriddenApp, newOverridden);
    return dim->setDimlfac(factor);
}

// ---- Steps of re-targeting ---------------------------------------------------------------------

bool KtDbDimAssocImp::updateFilletForSpecialOsnap(KtDbOsnapPointRef *ref, const KtGePoint3d &point,
                                                  int slot, const KtArray<KtDbObjectId> &candidates)
{
    // Tries the reference on each candidate by rewriting its path in place and evaluating it. The
    // first trial that gives the old point is stored in the slot. On false, ref is left at the
    // last path tried and still belongs to the caller.
    KtDbFullSubentPath path;
    (void)ref->getIdPath(path);
    KtDbObjectIdArray ids = path.objectIds();
    if (ids.isEmpty())
        return false;
    const KtDbSubentId subent = path.subentId();
    const KtGeTol tol = dimAssocUpdatePointTol();
    for (int c = 0; c < candidates.length(); ++c) {
        // A candidate that is not a lightweight polyline gets one trial, with index 1. The reset
        // after the call keeps that true whatever the call left in the count.
        int vertices = 1;
        if (!KtDbDimAssocUtil::isLWPolylineEntEx(candidates[c], vertices))
            vertices = 1;
        // Only the last id changes, so the containers that lead to the entity stay in the path.
        ids.last() = candidates[c];
        for (int j = 1; j <= vertices; ++j) {
            const KtDbSubentId index(subent.type(), j, subent.typeClass());
            (void)ref->setIdPath(KtDbFullSubentPath(ids, index));
            KtGePoint3d found;
            if (ref->evalPoint(found) == Tavo::eOk && found.isEqualTo(point, tol))
                return setPointRef(slot, ref) == Tavo::eOk;
        }
    }
    return false;
}

bool KtDbDimAssocImp::updateFilletForIntOsnap(KtDbOsnapPointRef *ref, const KtGePoint3d &point,
                                              int slot)
{
    // An intersection reference has two paths, one for each entity, and both must be pointed at
    // live geometry before it can be evaluated.
    KtDbFullSubentPath mainPath;
    KtDbFullSubentPath intPath;
    (void)ref->getIdPath(mainPath);
    (void)ref->getIntIdPath(intPath);
    KtDbObjectIdArray mainIds = mainPath.objectIds();
    KtDbObjectIdArray intIds = intPath.objectIds();
    if (mainIds.isEmpty() || intIds.isEmpty())
        return false;
    const KtDbObjectId a = mainIds.last();
    const KtDbObjectId b = intIds.last();
    // The second entity merged into the polyline (or the first): both paths lead into it.
    if (KtDbDimAssocUtil::isLWPolylineEnt(a) && !dimAssocUpdateIsErased(a)
        && dimAssocUpdateIsErased(b))
        intIds = mainIds;
    else if (KtDbDimAssocUtil::isLWPolylineEnt(b) && !dimAssocUpdateIsErased(b)
             && dimAssocUpdateIsErased(a))
        mainIds = intIds;
    // Counted after the paths were merged above, so when both lead into one polyline, m and n are
    // the same vertex count.
    int m = 1;
    int n = 1;
    if (!KtDbDimAssocUtil::isLWPolylineEntEx(mainIds.last(), m))
        m = 1;
    if (!KtDbDimAssocUtil::isLWPolylineEntEx(intIds.last(), n))
        n = 1;
    const KtDbSubentId mainSubent = mainPath.subentId();
    const KtDbSubentId intSubent = intPath.subentId();
    const KtGeTol tol = dimAssocUpdatePointTol();
    // Tries every pair of indices, as either path may now lie on any segment. Polylines of 4 and 3
    // vertices need up to 12 evaluations; the first pair that gives the old point wins.
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= n; ++j) {
            (void)ref->setIdPath(KtDbFullSubentPath(
                    mainIds, KtDbSubentId(mainSubent.type(), i, mainSubent.typeClass())));
            (void)ref->setIntIdPath(KtDbFullSubentPath(
                    intIds, KtDbSubentId(intSubent.type(), j, intSubent.typeClass())));
            KtGePoint3d found;
            if (ref->evalPoint(found) == Tavo::eOk && found.isEqualTo(point, tol))
                return setPointRef(slot, ref) == Tavo::eOk;
        }
    }
    return false;
}

void KtDbDimAssocImp::getDimNewAssocGeomIdsByAssoc(const KtArray<KtDbObjectId> &newIds,
                                                   KtArray<KtDbObjectId> &candidates) const
{
    // The geometry the association already refers to, used below to tell new entities from known
    // ones.
    KtArray<KtDbObjectId> named;
    (void)getDimAssocGeomIds(named);
    for (int i = 0; i < newIds.length(); ++i) {
        const KtDbObjectId &id = newIds[i];
        if (dimAssocUpdateIsErased(id))
            continue;
        // A vertex can itself be intact while the polyline that owns it is gone; such a vertex
        // cannot be a target.
        KtDbObjectId polyline;
        if (KtDbDimAssocUtil::getPolylineByVertex(id, polyline) && dimAssocUpdateIsErased(polyline))
            continue;
        // A polyline qualifies even if it is already referred to, because the point may now lie at
        // another of its vertices. Other entities qualify only if they are new to the association.
        if (KtDbDimAssocUtil::isPolylineEnt(id) || named.isEmpty() || !named.contains(id))
            candidates.append(id);
    }
}

bool KtDbDimAssocImp::updateDimPntsByAssoc(KtDbOsnapPointRef *clone, KtGePoint3d *points, int slot,
                                           bool onCurve,
                                           const KtArray<KtDbObjectId> &candidates) const
{
    // Decides whether a slot needs a new target, and may adjust the point to look for. True sends
    // the slot on to updateDimAssocPointRefByAssoc; false leaves its reference as it is.
    if (clone == nullptr || points == nullptr)
        return false;
    KtDbFullSubentPath path;
    (void)clone->getIdPath(path);
    if (path.objectIds().isEmpty())
        return false;
    const KtDbPointRef *current = pointRef(slot);
    if (current == nullptr)
        return false;
    // Lost geometry needs a new target in any case. If a matching polyline end is found among the
    // candidates, it replaces the point that the search will look for.
    if (current->isGeomErased()) {
        KtGePoint3d end;
        if (KtDbDimAssocUtil::getPolylineEndVertex(points[slot], path.objectIds(), candidates, end))
            points[slot] = end;
        return true;
    }
    KtGePoint3d evaluated;
    if (current->evalPoint(evaluated) != Tavo::eOk)
        return false;
    // The reference still evaluates but no longer gives the dimension's point, so it has drifted
    // to another place.
    if (!evaluated.isEqualTo(points[slot], dimAssocUpdatePointTol()))
        return true;
    // The point still agrees. For a radial or diametric dimension that is not enough: a centre can
    // stay put while the chord point, points[0], has left the curve.
    return onCurve && !KtDbDimAssocUtil::isPointOnCurveEnt(points[0], path.objectIds().last());
}

bool KtDbDimAssocImp::updateDimAssocPointRefByAssoc(KtDbOsnapPointRef *clone, KtGePoint3d *points,
                                                    int slot, bool onCurve,
                                                    const KtArray<KtDbObjectId> &candidates)
{
    if (clone == nullptr || points == nullptr)
        return false;
    KtDbFullSubentPath path;
    (void)clone->getIdPath(path);
    KtDbObjectIdArray ids = path.objectIds();
    if (ids.isEmpty())
        return false;
    const KtDbSubentId subent = path.subentId();
    // The starting index is the reference's own; a candidate that is not a lightweight polyline is
    // tried with the index held here.
    std::int64_t lastIndex = subent.index();
    const KtGeTol tol = dimAssocUpdatePointTol();
    for (int c = 0; c < candidates.length(); ++c) {
        const KtDbObjectId &candidate = candidates[c];
        if (dimAssocUpdateIsErased(candidate))
            continue;
        ids.last() = candidate;
        KtDbObjectId polyline;
        // A path to a polyline vertex names the polyline just before the vertex, so both must
        // change together: {block, old polyline, old vertex} becomes {block, new polyline, new
        // vertex}.
        if (ids.length() >= 2 && KtDbDimAssocUtil::getPolylineByVertex(candidate, polyline))
            ids[ids.length() - 2] = polyline;
        int vertices = 0;
        const bool lightweight = KtDbDimAssocUtil::isLWPolylineEntEx(candidate, vertices);
        if (lightweight && vertices < 1)
            continue;
        // A lightweight polyline is searched over all its vertices, from 1 to the count; anything
        // else gets a single pass.
        const std::int64_t first = lightweight ? 1 : lastIndex;
        const std::int64_t last = lightweight ? vertices : lastIndex;
        for (std::int64_t index = first; index <= last; ++index) {
            if (lightweight)
                lastIndex = index;
            (void)clone->setIdPath(KtDbFullSubentPath(
                    ids, KtDbSubentId(subent.type(), index, subent.typeClass())));
            KtGePoint3d found;
            if (clone->evalPoint(found) != Tavo::eOk)
                continue;
            // Tests the chord point whichever slot is being placed. Two concentric arcs share a
            // centre, and only the one passing through the chord point may take the reference.
            if (onCurve && !KtDbDimAssocUtil::isPointOnCurveEnt(points[0], candidate))
                continue;
            if (found.isEqualTo(points[slot], tol))
                return setPointRef(slot, clone) == Tavo::eOk;
        }
    }
    return false;
}

bool KtDbDimAssocImp::makeRaysEcsVector(const KtGePoint3d &apex, const KtGePoint3d &p1,
                                        const KtGePoint3d &p2, const KtGePoint3d &p,
                                        const KtGeVector3d &normal, KtGeVector3d &u1,
                                        KtGeVector3d &u2, KtGeVector3d &u3) const
{
    // Works in the coordinates of the plane with this normal, so the angles can be measured about
    // one axis.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    const KtGePoint3d a = KtGePoint3d(apex).transformBy(toPlane);
    // The vectors run from each point to the apex, the reverse of the rays. All three are reversed
    // alike, and isPointBetweenRays matches this with a reference direction of (-1, 0, 0).
    u1 = a - KtGePoint3d(p1).transformBy(toPlane);
    u2 = a - KtGePoint3d(p2).transformBy(toPlane);
    u3 = a - KtGePoint3d(p).transformBy(toPlane);
    // A point that coincides with the apex has no direction, so no angle could be taken.
    return !u1.isZeroLength() && !u2.isZeroLength() && !u3.isZeroLength();
}

// ---- Re-targeting after a fillet ------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::updateFillet(const KtArray<KtDbObjectId> &newIds)
{
    if (newIds.isEmpty())
        return Tavo::eInvalidInput;
    // Keeps live polylines only, each of them once, since a fillet's result is looked for on
    // polylines.
    KtArray<KtDbObjectId> candidates;
    for (int i = 0; i < newIds.length(); ++i) {
        const KtDbObjectId &id = newIds[i];
        if (!dimAssocUpdateIsErased(id) && KtDbDimAssocUtil::isPolylineEnt(id)
            && !candidates.contains(id))
            candidates.append(id);
    }
    if (candidates.isEmpty())
        return Tavo::eInvalidInput;

    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, dimObjId(), KtDb::kForRead) != Tavo::eOk)
        return Tavo::eInvalidInput;
    // Taken from the dimension and not from the references, whose geometry the fillet may have
    // erased or changed.
    KtGePoint3d points[kSlotCount];
    calcDimFeaturePnts(entity, points);
    (void)entity->close();

    for (int slot = 0; slot < kSlotCount; ++slot) {
        std::unique_ptr<KtDbOsnapPointRef> clone = dimAssocUpdateCloneOsnap(pointRef(slot));
        // Empty slots, other reference types and snap types beyond the apparent intersection keep
        // what they have.
        if (!clone || clone->osnapType() > KtDbPointRef::kSnapApparentIntersection)
            continue;
        bool placed = false;
        // The first group refers to one entity and searches the candidates; the intersections
        // carry two paths and work from those instead.
        switch (clone->osnapType()) {
        case KtDbPointRef::kSnapCenter:
        case KtDbPointRef::kSnapQuadrant:
        case KtDbPointRef::kSnapNearest:
            placed = updateFilletForSpecialOsnap(clone.get(), points[slot], slot, candidates);
            break;
        case KtDbPointRef::kSnapIntersection:
        case KtDbPointRef::kSnapApparentIntersection:
            placed = updateFilletForIntOsnap(clone.get(), points[slot], slot);
            break;
        default:
            break;
        }
        // setPointRef has taken the pointer, so it must be released here or it would be deleted
        // twice. A clone that was not placed is deleted at the end of the pass.
        if (placed)
            (void)clone.release(); // the slot owns it now
    }
    // Success means the slots were gone through, not that a reference was moved.
    return Tavo::eOk;
}

// ---- Re-targeting after an edit -------------------------------------------------------------

Tavo::ErrorStatus KtDbDimAssocImp::updateAssociativity(const KtArray<KtDbObjectId> &newIds)
{
    if (newIds.isEmpty())
        return Tavo::eInvalidInput;
    KtArray<KtDbObjectId> candidates;
    getDimNewAssocGeomIdsByAssoc(newIds, candidates);
    if (candidates.isEmpty())
        return Tavo::eInvalidInput;

    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, dimObjId(), KtDb::kForRead) != Tavo::eOk)
        return Tavo::eInvalidInput;
    // Two-line angular dimensions are not re-targeted here; their references stay unchanged and
    // the call succeeds.
    if (KtDb2LineAngularDimension::cast(entity) != nullptr) {
        (void)entity->close();
        return Tavo::eOk;
    }
    // These two kinds also need their chord point to lie on the curve, not just the slot's own
    // point to match.
    const bool onCurve = KtDbRadialDimension::cast(entity) != nullptr
                         || KtDbDiametricDimension::cast(entity) != nullptr;
    KtGePoint3d points[kSlotCount];
    calcDimFeaturePnts(entity, points);
    (void)entity->close();

    // Slots go in ascending order and share points: if slot 0 is moved to a polyline end, the
    // on-curve test for slot 1 already sees the new points[0].
    for (int slot = 0; slot < kSlotCount; ++slot) {
        std::unique_ptr<KtDbOsnapPointRef> clone = dimAssocUpdateCloneOsnap(pointRef(slot));
        if (!clone || !updateDimPntsByAssoc(clone.get(), points, slot, onCurve, candidates))
            continue;
        if (updateDimAssocPointRefByAssoc(clone.get(), points, slot, onCurve, candidates))
            (void)clone.release(); // the slot owns it now
    }
    return Tavo::eOk;
}

// ---- The angle test -------------------------------------------------------------------------

bool KtDbDimAssocImp::isPointBetweenRays(const KtGePoint3d &apex, const KtGePoint3d &p1,
                                         const KtGePoint3d &p2, const KtGePoint3d &p,
                                         const KtGeVector3d &normal) const
{
    KtGeVector3d u1;
    KtGeVector3d u2;
    KtGeVector3d u3;
    if (!makeRaysEcsVector(apex, p1, p2, p, normal, u1, u2, u3))
        return false;
    // The normal is carried into the same plane coordinates as the vectors, so the angles below
    // turn about a matching axis.
    const KtGeVector3d axis = KtGeVector3d(normal).transformBy(KtGeMatrix3d::worldToPlane(normal));
    const KtGeVector3d reference(-1.0, 0.0, 0.0);
    double a1 = reference.angleTo(u1, axis);
    double a2 = reference.angleTo(u2, axis);
    const double a3 = reference.angleTo(u3, axis);
    // The plain angle between the rays, at most half a turn; comparing it with the difference of
    // a1 and a2 shows whether the smaller sector crosses the reference direction.
    const double width = u1.angleTo(u2);
    double test = a3;
    // In degrees, rays at 350 and 20 differ by 330 but are 30 apart, so the sector wraps. The 350
    // becomes -10 and a point at 355 becomes -5, inside -10 to 20. A point at 10 stays as it is
    // and is inside too; one at 180 is outside.
    if (std::fabs(std::fabs(a1 - a2) - width) > kDimAssocUpdateAngleTol) {
        // The smaller angle wraps past the reference direction.
        const double high = std::max(a1, a2);
        if (a3 > high)
            test = a3 - kDimAssocUpdateTwoPi;
        // Finds which of the two angles is the higher one and moves only that one back a full
        // turn.
        if (std::fabs(high - a2) > kDimAssocUpdateAngleTol)
            a1 -= kDimAssocUpdateTwoPi;
        else
            a2 -= kDimAssocUpdateTwoPi;
    }
    // A point exactly on a ray counts as between, and the order of p1 and p2 does not matter.
    return test >= std::min(a1, a2) && test <= std::max(a1, a2);
}
