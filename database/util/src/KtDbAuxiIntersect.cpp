// Intersection of database curves with extension, and closest points on them.

#include "KtDbArc.h"
#include "KtDbAuxiFun.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbEllipse.h"
#include "KtDbEntityImp.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtGeContext.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveCurveInt3d.h"
#include "KtGeCurveIntData.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeUtility.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// One full turn in radians, the step by which floorAngle moves an angle and the upper bound of its
// range.
constexpr double kAuxiTwoPi = 6.28318530717958647692;
// Slack for comparing boxes in plane coordinates; boxes compared in world axes use the point
// tolerance of KtGeContext::gTol instead.
constexpr double kAuxiPlaneExtentsTol = 1e-6;

/// The 3D geometry curve of an entity (the caller's), or null.
std::unique_ptr<KtGeCurve3d> auxiGeCurveOf(const KtDbEntity *entity)
{
    // The conversion status is dropped on purpose: an entity without a geometry form leaves
    // curves3d empty, and that becomes the null every caller tests for. The curve is handed over
    // with its ownership, so the result must be held while the geometry is in use.
    KtArray<KtGeCurve3d *> curves3d;
    KtArray<KtGeCurve2d *> curves2d;
    bool is3d = true;
    (void)AUXI_DB_FUN::KtDbImplToKtGe(entity, curves3d, curves2d, true, is3d, nullptr, nullptr,
                                      nullptr);
    // At most one curve is made; a 2D one is never asked for here.
    return std::unique_ptr<KtGeCurve3d>(curves3d.isEmpty() ? nullptr : curves3d[0]);
}

/// Appends where the geometry forms of two entities meet.
void auxiIntersectSimple(const KtDbEntity *first, const KtDbEntity *second, const KtGePlane *plane,
                         KtArray<KtGePoint3d> &points, bool thisFirst)
{
    const std::unique_ptr<KtGeCurve3d> curve1 = auxiGeCurveOf(first);
    if (!curve1)
        return;
    const std::unique_ptr<KtGeCurve3d> curve2 = auxiGeCurveOf(second);
    if (!curve2)
        return;
    // With a plane, the curves meet where they appear to cross along its normal, so they may lie
    // at different depths. Without one, kIdentity stands in for the viewing direction.
    const KtGeVector3d normal = plane ? plane->normal() : KtGeVector3d::kIdentity;
    KtGeCurveCurveInt3d intersector;
    // thisFirst decides only which curve goes in first. Code that swaps the roles of the two
    // entities can flip the flag, so that the intersector still receives them in the order the
    // outermost call asked for.
    if (thisFirst)
        intersector.set(*curve1, *curve2, normal, KtGeContext::gTol);
    else
        intersector.set(*curve2, *curve1, normal, KtGeContext::gTol);
    const int count = intersector.numIntPoints();
    // Points are added behind what the array already holds. Callers gather the results of many
    // pieces in one array, so it must not be cleared here.
    for (int i = 0; i < count; ++i)
        points.append(intersector.intPoint(i));
}

/// The other entity's implementation intersects itself with curve, the roles swapped.
Tavo::ErrorStatus auxiSwappedIntersect(const KtDbEntity *curve, const KtDbEntity *other,
                                       KtDb::Intersect intType, AUXI_DB_FUN::ExtendType thisExtend,
                                       AUXI_DB_FUN::ExtendType otherExtend, const KtGePlane *plane,
                                       KtArray<KtGePoint3d> &points, int gsMarker, bool thisFirst)
{
    const auto *imp = static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(other));
    if (!imp)
        return Tavo::eNullObjectPointer;
    // Everything tied to a role is exchanged together: the entities, the two extend types and the
    // intersection mode. Swapping only some of them would extend the wrong curve. With a plane,
    // thisFirst is inverted as well.
    const KtDb::Intersect swapped = AUXI_DB_FUN::SwapIntType(intType);
    if (plane)
        return imp->intersectWith(other, curve, swapped, otherExtend, thisExtend, *plane, points,
                                  gsMarker, 0, !thisFirst);
    return imp->intersectWith(other, curve, swapped, otherExtend, thisExtend, points, gsMarker, 0);
}

/// The closest-point query of one piece with the projected squared distance to the given
/// point; false when the piece gave no point.
bool auxiPieceClosest(const KtDbCurve *piece, const KtGePoint3d &given,
                      const KtGeVector3d *direction, AUXI_DB_FUN::ExtendType extendType,
                      KtGePoint3d &closest)
{
    return AUXI_DB_FUN::getClosestPointTo_SimpleCrv(piece, given, direction, closest, extendType)
           == Tavo::eOk;
}

/// p projected along the unit normal n onto the plane through the origin.
KtGePoint3d auxiProjectToOriginPlane(const KtGePoint3d &p, const KtGeVector3d &n)
{
    // The bracket is minus the signed height of p over the plane. With p = (1, 2, 3) and n = (0,
    // 0, 1) it is -3, giving (1, 2, 0). A vector n that is not of unit length would scale the
    // shift wrongly.
    return p + n * ((KtGePoint3d::kOrigin - p).dotProduct(n));
}

} // namespace

// The guard keeps the address of the caller's pointer, not its value, and reads it again on
// destruction. That variable must therefore outlive the guard, which means declaring it first.
AUXI_DB_FUN::AutoEntityDel::AutoEntityDel(KtDbEntity **copy, const KtDbEntity *original,
                                          ExtendType extendType)
    : m_copy(copy), m_original(original), m_extendType(extendType)
{}

// Frees the temporary made by ExtendSimpleEnt_For_intersectWith when the scope ends, on every
// return path, and leaves the caller's own entity alone.
AUXI_DB_FUN::AutoEntityDel::~AutoEntityDel()
{
    // The extension made a copy exactly when the pointer no longer names the original.
    if (m_copy && *m_copy && *m_copy != m_original && m_extendType != kExtendNowhere) {
        delete *m_copy;
        *m_copy = nullptr;
    }
}

// Restates an intersection mode for exchanged operands. Only the two one-sided modes change;
// extending neither or both means the same from either side, so applying the swap twice gives back
// the original mode.
KtDb::Intersect AUXI_DB_FUN::SwapIntType(KtDb::Intersect intType)
{
    switch (intType) {
    case KtDb::kExtendThisOne:
        return KtDb::kExtendArgument;
    case KtDb::kExtendArgument:
        return KtDb::kExtendThisOne;
    default:
        return intType;
    }
}

// Tells whether an entity can go straight to the geometry intersector. Anything else, null
// included, has to be exploded or asked through its own implementation.
bool AUXI_DB_FUN::IsSimpleEnt_For_intersectWith(const KtDbEntity *entity)
{
    if (!entity)
        return false;
    // The descriptors are asked each time: a set filled before the classes register would
    // keep null entries for good.
    const KtRxClass *const simpleClasses[] = {
            KtDbLine::desc(),   KtDbRay::desc(),     KtDbXline::desc(),  KtDbArc::desc(),
            KtDbCircle::desc(), KtDbEllipse::desc(), KtDbSpline::desc(), KtDbPoint::desc()};
    // The exact class is compared, not the inheritance chain, so a class derived from KtDbLine
    // does not count as simple: it may have its own intersection behaviour.
    const KtRxClass *cls = entity->isA();
    for (const KtRxClass *simple : simpleClasses) {
        if (simple && simple == cls)
            return true;
    }
    return false;
}

// Gives out either the entity itself or a new, longer copy. The caller owns the result only when
// it differs from entity, which is the test AutoEntityDel makes.
void AUXI_DB_FUN::ExtendSimpleEnt_For_intersectWith(const KtDbEntity *entity, KtDbEntity *&out,
                                                    ExtendType extendType)
{
    // The constness is cast away just to fit the out parameter. While out still names the
    // original, it must be neither changed nor deleted.
    out = const_cast<KtDbEntity *>(entity);
    if (!entity || extendType == kExtendNowhere)
        return;
    switch (getAuxType(entity->isA())) {
    case kAuxLine: {
        const auto *line = static_cast<const KtDbLine *>(entity);
        const KtGePoint3d start = line->startPoint();
        const KtGePoint3d end = line->endPoint();
        // Extension at both ends needs an unbounded line; one end needs only a ray. The xline
        // starts from the line's start point, and its direction runs from start to end.
        if (extendType == kExtendAtBothEnds) {
            auto *xline = static_cast<KtDbXline *>(KtDbXline::desc()->create());
            (void)xline->setBasePoint(start);
            (void)xline->setUnitDir(end - start);
            out = xline;
        } else {
            auto *ray = static_cast<KtDbRay *>(KtDbRay::desc()->create());
            // A ray grows away from its base point, so the base is the end that stays fixed. For a
            // line from (0,0,0) to (2,0,0) extended at the start, the base is (2,0,0) and the
            // direction (-2,0,0), which covers the line and everything before it.
            const bool atStart = extendType == kExtendAtStart;
            (void)ray->setBasePoint(atStart ? end : start);
            (void)ray->setUnitDir(atStart ? start - end : end - start);
            out = ray;
        }
        break;
    }
    case kAuxRay: {
        // A ray is already endless at its end, so only a request that involves its start turns it
        // into an xline.
        if (extendType == kExtendAtEnd)
            break;
        const auto *ray = static_cast<const KtDbRay *>(entity);
        auto *xline = static_cast<KtDbXline *>(KtDbXline::desc()->create());
        (void)xline->setBasePoint(ray->basePoint());
        (void)xline->setUnitDir(ray->unitDir());
        out = xline;
        break;
    }
    case kAuxArc:
    case kAuxEllipse: {
        // The full circle or ellipse, made by the kind that holds the data.
        const KtDbAuxiCurveKind *kind = curveKind(getAuxType(entity->isA()));
        // A kind without an extendedCopy function, or one that returns null, leaves out at the
        // original, so the intersection goes on with the unextended curve.
        KtDbEntity *copy =
                kind && kind->extendedCopy ? kind->extendedCopy(entity, extendType) : nullptr;
        if (copy)
            out = copy;
        break;
    }
    // Other kinds have no extended form here and are used as they are.
    default:
        break;
    }
}

// A quick rejection before the costly intersection. True means the boxes are certainly apart;
// false means only that the entities may meet. Missing extents therefore give false, so that no
// real intersection is dropped.
bool AUXI_DB_FUN::IsEntExtsDisjont(const KtDbEntity *first, const KtDbEntity *second,
                                   const KtGePlane *plane)
{
    KtDbExtents box1;
    KtDbExtents box2;
    if (!first || !second || first->getGeomExtents(box1) != Tavo::eOk
        || second->getGeomExtents(box2) != Tavo::eOk)
        return false;
    // In plane coordinates z is the depth along the normal, which an apparent intersection
    // ignores, so only x and y are compared. If the first box ends at x = 5 and the second starts
    // at 5.0000005, the gap is below 1e-6 and they still count as touching.
    if (plane) {
        const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(*plane);
        box1.transformBy(toPlane);
        box2.transformBy(toPlane);
        const KtGePoint3d lo1 = box1.minPoint();
        const KtGePoint3d hi1 = box1.maxPoint();
        const KtGePoint3d lo2 = box2.minPoint();
        const KtGePoint3d hi2 = box2.maxPoint();
        return lo2.x > hi1.x + kAuxiPlaneExtentsTol || lo1.x > hi2.x + kAuxiPlaneExtentsTol
               || lo2.y > hi1.y + kAuxiPlaneExtentsTol || lo1.y > hi2.y + kAuxiPlaneExtentsTol;
    }
    const double tol = KtGeContext::gTol.pointTol();
    const KtGePoint3d lo1 = box1.minPoint();
    const KtGePoint3d hi1 = box1.maxPoint();
    const KtGePoint3d lo2 = box2.minPoint();
    const KtGePoint3d hi2 = box2.maxPoint();
    // A gap along one axis is enough to separate the boxes. The tolerance is taken off the lower
    // bound, so boxes that touch, or miss by no more than the tolerance, are not rejected.
    for (int axis = 0; axis < 3; ++axis) {
        if (lo1[axis] - tol > hi2[axis] || lo2[axis] - tol > hi1[axis])
            return true;
    }
    return false;
}

// Goes directly to the geometry, with no extension, box test or null check. Both curves must be
// given; one without a geometry form adds no points.
void AUXI_DB_FUN::SimpleCrv_intersectWith_SimpleCrv(const KtDbCurve *curve, const KtDbCurve *other,
                                                    const KtGePlane *plane,
                                                    KtArray<KtGePoint3d> &points, bool thisFirst)
{
    auxiIntersectSimple(curve, other, plane, points, thisFirst);
}

// Chooses the route by the kind of the other entity: simple ones are intersected as geometry,
// extended first where asked, while others are asked to intersect themselves with curve. Unlike
// SimpleCrv_intersectWith_Ent it has no box test ahead of everything and reports a status.
Tavo::ErrorStatus AUXI_DB_FUN::SimpleCrv_intersectWith_EntUnchecked(
        const KtDbCurve *curve, const KtDbEntity *other, KtDb::Intersect intType,
        ExtendType thisExtend, ExtendType otherExtend, const KtGePlane *plane,
        KtArray<KtGePoint3d> &points, int gsMarker, bool thisFirst)
{
    if (!curve || !other)
        return Tavo::eOk;
    if (IsSimpleEnt_For_intersectWith(other)) {
        if (intType == KtDb::kExtendNeither) {
            auxiIntersectSimple(curve, other, plane, points, thisFirst);
            return Tavo::eOk;
        }
        // intType says which operands are extended, and the extend types say at which end. An
        // extend type has no effect when the mode leaves its operand out.
        const bool extendThis =
                intType == KtDb::kExtendThisOne || intType == KtDb::kExtendBothOperands;
        const bool extendOther =
                intType == KtDb::kExtendArgument || intType == KtDb::kExtendBothOperands;
        KtDbEntity *thisUsed = const_cast<KtDbCurve *>(static_cast<const KtDbCurve *>(curve));
        KtDbEntity *otherUsed = const_cast<KtDbEntity *>(other);
        if (extendThis)
            ExtendSimpleEnt_For_intersectWith(curve, thisUsed, thisExtend);
        // Each guard is set up right after its extension. An operand that was not extended is
        // passed as kExtendNowhere, which makes its guard do nothing.
        AutoEntityDel thisGuard(&thisUsed, curve, extendThis ? thisExtend : kExtendNowhere);
        if (extendOther)
            ExtendSimpleEnt_For_intersectWith(other, otherUsed, otherExtend);
        AutoEntityDel otherGuard(&otherUsed, other, extendOther ? otherExtend : kExtendNowhere);
        // The boxes are those of the operands as used, after extension. Testing the original boxes
        // would throw away crossings that only the extension reaches.
        if (!IsEntExtsDisjont(thisUsed, otherUsed, plane))
            auxiIntersectSimple(thisUsed, otherUsed, plane, points, thisFirst);
        return Tavo::eOk;
    }
    const Tavo::ErrorStatus es = auxiSwappedIntersect(
            curve, other, intType, thisExtend, otherExtend, plane, points, gsMarker, thisFirst);
    // Only eNotImplementedYet leads on to the entity's public intersectWith. Any other status,
    // success or failure, is final, so points already added are not produced a second time.
    if (es != Tavo::eNotImplementedYet)
        return es;
    const KtDb::Intersect swapped = SwapIntType(intType);
    if (plane)
        return other->intersectWith(curve, swapped, *plane, points, gsMarker, gsMarker);
    return other->intersectWith(curve, swapped, points, gsMarker, gsMarker);
}

// The entry with cheap rejections for a simple curve. An entity is not intersected with itself,
// and the status of the real work is dropped, so a caller sees the outcome only in points.
void AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(const KtDbCurve *curve, const KtDbEntity *other,
                                              KtDb::Intersect intType, ExtendType thisExtend,
                                              ExtendType otherExtend, const KtGePlane *plane,
                                              KtArray<KtGePoint3d> &points, int gsMarker,
                                              bool thisFirst)
{
    if (!curve || !other || static_cast<const KtDbEntity *>(curve) == other)
        return;
    // The box test is valid only when nothing is extended. A line from x = 0 to 1 and another at x
    // = 5 have separate boxes, yet extending the first can make them meet.
    if (intType == KtDb::kExtendNeither && IsEntExtsDisjont(curve, other, plane))
        return;
    (void)SimpleCrv_intersectWith_EntUnchecked(curve, other, intType, thisExtend, otherExtend,
                                               plane, points, gsMarker, thisFirst);
}

// Explodes the curve and intersects piece by piece, allowing extension only where the whole curve
// has a free end. chained says that the pieces follow one another end to end. A curve that cannot
// be exploded adds no points and still returns eOk.
Tavo::ErrorStatus AUXI_DB_FUN::CompositCrv_intersetWith_Ent(
        const KtDbCurve *curve, const KtDbEntity *other, KtDb::Intersect intType,
        ExtendType thisExtend, ExtendType otherExtend, const KtGePlane *plane,
        KtArray<KtGePoint3d> &points, int, int gsMarker, bool thisFirst, bool chained)
{
    if (!curve || !other)
        return Tavo::eOk;
    if (intType == KtDb::kExtendNeither && IsEntExtsDisjont(curve, other, plane))
        return Tavo::eOk;
    KtArray<KtRxObject *> pieces;
    if (curve->explode(pieces) != Tavo::eOk) {
        // A failed explode may already have filled part of the array, and those pieces belong to
        // this call.
        for (int i = 0; i < pieces.length(); ++i)
            delete pieces[i];
        return Tavo::eOk;
    }
    const int n = pieces.length();
    const bool closed = curve->isClosed();
    const bool otherSimple = IsSimpleEnt_For_intersectWith(other);
    ExtendType extend = thisExtend;
    for (int i = 0; i < n; ++i) {
        // The pieces are temporaries of this call: each is freed when its turn ends.
        const std::unique_ptr<KtRxObject> owner(pieces[i]);
        const KtDbCurve *piece = KtDbCurve::cast(owner.get());
        if (!piece)
            continue;
        // In a chain only the first and last pieces have a free end; unchained pieces each count
        // as an end piece.
        const bool endPiece = i == 0 || i == n - 1 || !chained;
        KtDb::Intersect kind = intType;
        // An inner piece, or any piece of a closed curve, loses its own extension but keeps that
        // of the other entity. Otherwise it would give points off the curve, beyond a joint. In an
        // open chain of four with kExtendBothOperands, pieces 0 and 3 keep the mode and pieces 1
        // and 2 fall to kExtendArgument.
        if (!endPiece || closed) {
            if (kind == KtDb::kExtendThisOne)
                kind = KtDb::kExtendNeither;
            else if (kind == KtDb::kExtendBothOperands)
                kind = KtDb::kExtendArgument;
        }
        // The first piece grows backwards and a later one forwards; a lone piece is both first and
        // last and grows both ways. An unchained kExtendThisOne keeps the thisExtend the caller
        // gave.
        if (kind == KtDb::kExtendBothOperands || (kind == KtDb::kExtendThisOne && chained)) {
            if (i == 0)
                extend = n == 1 ? kExtendAtBothEnds : kExtendAtStart;
            else
                extend = kExtendAtEnd;
        }
        // The direct route needs both sides to be simple. The statuses are ignored, so a piece
        // that fails does not stop the ones after it.
        if (otherSimple && IsSimpleEnt_For_intersectWith(piece))
            (void)SimpleCrv_intersectWith_EntUnchecked(piece, other, kind, extend, otherExtend,
                                                       plane, points, gsMarker, thisFirst);
        else
            (void)auxiSwappedIntersect(piece, other, kind, extend, otherExtend, plane, points,
                                       gsMarker, thisFirst);
    }
    return Tavo::eOk;
}

namespace {
// The records of the references being exploded: an unaudited drawing may hold a block that
// holds a reference to itself, which would explode without end.
void auxiExplodeToSimple(const KtDbEntity *entity, PvVector<KtRxObject *> &pieces,
                         std::vector<KtDbObjectId> &path)
{
    KtArray<KtRxObject *> exploded;
    if (entity->explode(exploded) != Tavo::eOk) {
        for (int i = 0; i < exploded.length(); ++i)
            delete exploded[i];
        return;
    }
    for (int i = 0; i < exploded.length(); ++i) {
        KtRxObject *piece = exploded[i];
        // path holds only the blocks currently open. If A holds B and B holds A, the inner A is
        // found on the path and dropped. Popping after the recursion lets two sibling references
        // to one block both be exploded. A null record is not treated as a repeat.
        if (const KtDbBlockReference *nested = KtDbBlockReference::cast(piece)) {
            const KtDbObjectId record = nested->blockTableRecord();
            if (record.isNull() || std::find(path.begin(), path.end(), record) == path.end()) {
                path.push_back(record);
                auxiExplodeToSimple(nested, pieces, path);
                path.pop_back();
            }
            // The nested reference stood only for its pieces.
            delete piece;
        } else if (piece) {
            pieces.push_back(piece);
        }
    }
}
} // namespace

// Opens block references at any depth and adds the remaining objects to pieces, which the caller
// must delete. Other compound entities are not broken down further: a polyline found in a block is
// added as one piece.
void AUXI_DB_FUN::ExplodeToSimpleEntSet(const KtDbEntity *entity, PvVector<KtRxObject *> &pieces)
{
    if (!entity)
        return;
    std::vector<KtDbObjectId> path;
    // The outermost block goes on the path first, so a reference to it from inside is recognised
    // at the first level.
    if (const KtDbBlockReference *reference = KtDbBlockReference::cast(entity))
        path.push_back(reference->blockTableRecord());
    auxiExplodeToSimple(entity, pieces, path);
}

// Carries a point found on a projection back along the plane's normal to the curve in space. More
// than one point can result, and all are appended. eInvalidInput means no geometry form,
// eNotApplicable a failed trace.
Tavo::ErrorStatus AUXI_DB_FUN::TracePointBackToSimpleCrv(const KtGePoint3d &point,
                                                         const KtGePlane &plane,
                                                         const KtDbCurve *curve,
                                                         KtArray<KtGePoint3d> &points)
{
    const std::unique_ptr<KtGeCurve3d> geCurve = auxiGeCurveOf(curve);
    if (!geCurve)
        return Tavo::eInvalidInput;
    KtGeCurveIntData data;
    if (!KtGeUtility::TracePointBackToSimpleCrv(point, plane.normal(), *geCurve, data,
                                                KtGeContext::gTol))
        return Tavo::eNotApplicable;
    for (int i = 0; i < data.m_points.length(); ++i)
        points.append(data.m_points[i]);
    return Tavo::eOk;
}

// Without a direction this is the plain nearest point in space. With one, it is the point that
// looks nearest along that direction: the curve is projected, the nearest point is found there and
// then traced back. out is written only on success.
Tavo::ErrorStatus AUXI_DB_FUN::getClosestPointTo_SimpleCrv(const KtDbCurve *curve,
                                                           const KtGePoint3d &given,
                                                           const KtGeVector3d *direction,
                                                           KtGePoint3d &out, ExtendType extendType)
{
    if (!curve)
        return Tavo::eInvalidInput;
    KtDbEntity *extended = nullptr;
    ExtendSimpleEnt_For_intersectWith(curve, extended, extendType);
    // The guard must come before the first return below, since extended may already be a new copy.
    AutoEntityDel extendedGuard(&extended, curve, extendType);
    if (!direction) {
        const std::unique_ptr<KtGeCurve3d> geCurve = auxiGeCurveOf(extended);
        if (!geCurve)
            return Tavo::eInvalidInput;
        out = geCurve->closestPointTo(given, KtGeContext::gTol);
        return Tavo::eOk;
    }
    const KtDbCurve *extendedCurve = KtDbCurve::cast(extended);
    if (!extendedCurve)
        return Tavo::eInvalidInput;
    // The plane passes through the origin, as in auxiProjectToOriginPlane, so the composite search
    // measures its distances in the same projection.
    const KtGePlane plane(KtGePoint3d::kOrigin, *direction);
    KtDbCurve *projected = nullptr;
    if (extendedCurve->getProjectedCurve(plane, *direction, projected) != Tavo::eOk || !projected) {
        delete projected;
        return Tavo::eInvalidInput;
    }
    const std::unique_ptr<KtDbCurve> projectedOwner(projected);
    const std::unique_ptr<KtGeCurve3d> geProjected = auxiGeCurveOf(projected);
    if (!geProjected)
        return Tavo::eInvalidInput;
    // given need not be projected first. Its height over the plane adds the same amount to every
    // squared distance, 9 for a height of 3, so the nearest point stays the same.
    const KtGePoint3d onProjection = geProjected->closestPointTo(given, KtGeContext::gTol);
    KtArray<KtGePoint3d> traced;
    const Tavo::ErrorStatus es =
            TracePointBackToSimpleCrv(onProjection, plane, extendedCurve, traced);
    if (es != Tavo::eOk)
        return es;
    // A trace that succeeds without a point has found nothing on the curve.
    if (traced.isEmpty())
        return Tavo::eNotApplicable;
    // When the line of sight meets the curve more than once, the first traced point is taken.
    out = traced[0];
    return Tavo::eOk;
}

// Queries each piece and keeps the nearest answer. With a direction, distances are compared in
// projection, so a point far along the direction but in line with given still wins.
Tavo::ErrorStatus
AUXI_DB_FUN::getClosestPointTo_CompositCrv(const KtDbCurve *curve, const KtGePoint3d &given,
                                           const KtGeVector3d *direction, KtGePoint3d &out,
                                           ExtendType extendType, bool keepJointsUnextended)
{
    if (!curve)
        return Tavo::eInvalidInput;
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus es = curve->explode(pieces);
    // After a failed explode n is 0, so the loop only frees the pieces, and the error is returned
    // after it.
    const int n = es == Tavo::eOk ? pieces.length() : 0;
    KtGeVector3d unitNormal;
    if (direction)
        unitNormal = direction->normal();
    const KtGePoint3d target = direction ? auxiProjectToOriginPlane(given, unitNormal) : given;
    double best = DBL_MAX;
    bool done = false;
    for (int i = 0; i < pieces.length(); ++i) {
        const std::unique_ptr<KtRxObject> owner(pieces[i]);
        // The loop runs on after a hit instead of breaking, because owner has to free every
        // remaining piece.
        if (done || i >= n)
            continue;
        const KtDbCurve *piece = KtDbCurve::cast(owner.get());
        if (!piece)
            continue;
        const bool middle = i != 0 && i != n - 1;
        // Inner pieces end at joints, where an extension would leave the curve. With four pieces
        // and the flag set, pieces 1 and 2 stay as they are while 0 and 3 get extendType.
        const ExtendType kind = middle && keepJointsUnextended ? kExtendNowhere : extendType;
        KtGePoint3d q;
        if (!auxiPieceClosest(piece, given, direction, kind, q))
            continue;
        const KtGePoint3d seen = direction ? auxiProjectToOriginPlane(q, unitNormal) : q;
        const double d = (seen - target).dotProduct(seen - target);
        // The comparison is strict, so of equally near pieces the earlier one wins.
        if (d < best) {
            out = q;
            best = d;
            // d is a squared distance, so 1e-10 means within 1e-5 units, and no later piece is
            // worth asking.
            if (std::fabs(d) <= 1e-10)
                done = true;
        }
    }
    if (es != Tavo::eOk)
        return es;
    // No piece gave a point: the caller's out is left as it was, so it must not read it.
    return best < DBL_MAX ? Tavo::eOk : Tavo::eInvalidInput;
}

// Brings an angle into the range from 0 up to, but not including, a full turn. -1 becomes about
// 5.2832 and 7 about 0.7168.
double AUXI_DB_FUN::floorAngle(double angle)
{
    while (angle < 0.0) {
        // A tiny negative angle is rounding noise around zero. Adding a turn would move it to just
        // under a full turn, the far end of the range. The second loop does the same just above a
        // full turn.
        if (std::fabs(angle) <= 1e-10)
            return 0.0;
        angle += kAuxiTwoPi;
    }
    while (angle >= kAuxiTwoPi) {
        if (std::fabs(angle - kAuxiTwoPi) <= 1e-10)
            return 0.0;
        angle -= kAuxiTwoPi;
    }
    return angle;
}
