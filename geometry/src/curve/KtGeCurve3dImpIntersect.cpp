// Generic curve/curve intersection driver, overlap analysis, planarity and the 2D convex hull.
#include "KtGeConvert.h"
#include "KtGeCurve3dImp.h"
#include "KtGeCurveIntData.h"
#include "KtGeEntity3d.h"
#include "KtGeImpInterval.h"
#include "KtGeInterval.h"
#include "KtGeLine3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGeOffsetCurve3dImp.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGePolyline3dImp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Open ends in the overlap records.
constexpr double kUnboundedParam = 1.e50;
// Stands in for the parameter of an end that does not exist. The value is practically zero; its
// sign is what counts, keeping a missing start below a missing end.
constexpr double kMissingEndParam = 1.e-50;
// overlap puts this on the end points it records as touches, for both curves.
constexpr KtGe::KtGeXConfig kConfigOverlapEnd = static_cast<KtGe::KtGeXConfig>(0x4000);

// Points found on one curve are tested against the other at this widened tolerance.
KtGeTol scaledTol(const KtGeTol &tol)
{
    // A point tolerance of 1e-10 becomes 1e-7. Points that went through a projection and back
    // carry more error than a direct hit and would fail the original tolerance.
    KtGeTol scaled;
    scaled.setPointTol(tol.pointTol() * 1000.0);
    scaled.setVectorTol(tol.pointTol() * 1000.0);
    return scaled;
}

// Deletes a projection facade (and the implementation it owns) on every way out.
struct EntityDeleter
{
    void operator()(KtGeEntity3d *entity) const { delete entity; }
};

using EntityHolder = std::unique_ptr<KtGeEntity3d, EntityDeleter>;

// Returns null for an image that is no curve, such as the point left by a line seen end-on. The
// pointer is borrowed: the holder of the entity must outlive it.
const KtGeCurve3dImp *asCurve(const KtGeEntity3d *entity)
{
    const KtGeImpEntity3d *imp = KtGeImpEntity3d::getImpl(entity);
    // The dimension is not checked, so an image of a 2D kind passes as well.
    if (!imp || !imp->isKindOf(KtGe::kCurve3d, false))
        return nullptr;
    return dynamic_cast<const KtGeCurve3dImp *>(imp);
}

bool isLinearKind(const KtGeCurve3dImp &curve)
{
    return curve.isKindOf(KtGe::kLinearEnt3d, false) || curve.isKindOf(KtGe::kLinearEnt2d, false);
}

// For points known by position only. The 0.0 parameters and undetermined configurations are
// fillers, not places on the curves.
void recordPoint(KtGeCurveIntData &data, const KtGePoint3d &point, const KtGeTol &tol)
{
    data.addIntPoint(point, 0.0, 0.0, KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined,
                     tol.pointTol());
}

// One curve's side of the overlap analysis.
struct GeCurve3dInfo
{
    // The limits stay at these huge values where the range is open. rangeOf, probeParam and
    // overlap detect an open end by comparing with them.
    double lower = -kUnboundedParam;
    double upper = kUnboundedParam;
    // Found by locating the end point on the curve, while lower and upper come straight from the
    // range. overlap compares the two pairs to tell open curves from closed ones.
    double startParam = -kMissingEndParam;
    double endParam = kMissingEndParam;
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    KtGeInterval range{kRangeTol};
};

void fillInfo(const KtGeCurve3dImp &curve, GeCurve3dInfo &info, const KtGeTol &tol)
{
    curve.getInterval(info.range, info.startPoint, info.endPoint);
    if (info.range.isBoundedBelow())
        info.lower = info.range.lowerBound();
    if (info.range.isBoundedAbove())
        info.upper = info.range.upperBound();
    // Each existing end is located by position and then snapped to an exact bound. An open curve
    // over 0 to 10 gets 0 and 10. On a smooth closed curve both ends snap to the lower bound,
    // because the tangent at the seam is compared with one running the same way.
    if (info.range.isBoundedBelow()) {
        info.startParam = curve.paramOf(info.startPoint, tol);
        curve.snapOverlapParam(curve, info.startParam, info.lower, true, tol);
    }
    if (info.range.isBoundedAbove()) {
        info.endParam = curve.paramOf(info.endPoint, tol);
        curve.snapOverlapParam(curve, info.endParam, info.upper, true, tol);
    }
}

KtGeImpInterval rangeOf(double lower, double upper)
{
    // Strict comparisons turn the huge limits back into open ends: 5 and 1.e50 give an interval
    // bounded only below, at 5.
    const bool below = lower > -kUnboundedParam;
    const bool above = upper < kUnboundedParam;
    if (below && above)
        return KtGeImpInterval(lower, upper, kRangeTol);
    if (below)
        return KtGeImpInterval(true, lower, kRangeTol);
    if (above)
        return KtGeImpInterval(false, upper, kRangeTol);
    return KtGeImpInterval(kRangeTol);
}

// A parameter where a curve of the given record surely has a point.
double probeParam(const GeCurve3dInfo &info)
{
    // Limits 0 and 10 give 5, a lower limit of 3 alone gives 4, and no limits give 0. Averaging
    // with an open limit would land near 5.e49, so the cases are kept apart.
    const bool below = info.lower > -kUnboundedParam;
    const bool above = info.upper < kUnboundedParam;
    if (below && above)
        return (info.lower + info.upper) / 2.0;
    if (below)
        return info.lower + 1.0;
    if (above)
        return info.upper - 1.0;
    return 0.0;
}

} // namespace

KtGeEntity3d *KtGeCurve3dImp::orthoProject(const KtGePlaneImp &projPlane, const KtGeTol &tol) const
{
    // The viewing direction is the plane's own normal. The caller owns the result, which the code
    // here keeps in an EntityHolder.
    return project(projPlane, projPlane.normal(), tol);
}

bool KtGeCurve3dImp::isPlanar(KtGePlaneImp &plane, const KtGeTol &tol) const
{
    KtGePolyline3dImp polyline(*this, tol.pointTol());
    if (polyline.numFitPoints() == 2) {
        // Two vertices say only that the curve looks straight: three samples decide.
        KtArray<KtGePoint3d> samples;
        appendSamplePoints(3, samples, nullptr);
        // Fewer than three samples cannot show a bend, so the question stays open and the answer
        // is no.
        if (samples.length() < 3)
            return false;
        const KtGeVector3d first = samples[1] - samples[0];
        const KtGeVector3d second = samples[2] - samples[1];
        // Equal directions of both chords mean the curve is straight. A straight curve lies in
        // many planes, so the one returned is a convention: through the first sample, with the Z
        // axis as normal.
        if (first.isCodirectionalTo(second, KtGeContext::gTol)) {
            plane.set(samples[0], KtGeVector3d::kZAxis);
            return true;
        }
        // The two-point polyline is replaced by the three samples, so that the planar test sees
        // the bend the first one missed.
        polyline = KtGePolyline3dImp(samples);
    }
    // The polyline's own planar-entity form; its plane-form overload would come back here.
    return polyline.isPlanar(static_cast<KtGePlanarEntImp &>(plane), tol);
}

bool KtGeCurve3dImp::isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol) const
{
    // The curve is as linear as its polyline within the point tolerance.
    KtGePolyline3dImp polyline(*this, tol.pointTol());
    return polyline.isLinear(line, tol);
}

bool KtGeCurve3dImp::isCoplanarWith(const KtGeCurve3dImp &curve, KtGePlaneImp &plane,
                                    const KtGeTol &tol) const
{
    KtGePlaneImp plane1;
    KtGePlaneImp plane2;
    // Here plane is written only on success. The overload for a planar entity below differs: it
    // may set the plane and still return false.
    if (!isPlanar(plane1, tol) || !curve.isPlanar(plane2, tol))
        return false;
    if (!plane1.isCoplanarTo(plane2, tol))
        return false;
    plane = plane1;
    return true;
}

bool KtGeCurve3dImp::isCoplanarWith(const KtGeCurve3dImp &curve, KtGePlanarEntImp &plane,
                                    const KtGeTol &tol) const
{
    KtGeLinearEnt3dImp line1;
    KtGeLinearEnt3dImp line2;
    KtGePlaneImp plane1;
    KtGePlaneImp plane2;
    // Linearity is needed besides planarity because the plane isPlanar reports for a straight
    // curve is a convention and cannot decide coplanarity by itself.
    const bool linear1 = isLinear(line1, tol);
    const bool linear2 = curve.isLinear(line2, tol);
    const bool planar1 = isPlanar(plane1, tol);
    const bool planar2 = curve.isPlanar(plane2, tol);

    if (linear1 && linear2) {
        // Two lines share a plane when the plane through three of their points holds the
        // fourth; parallel or identical lines need a second point off the first line.
        const KtGePoint3d a = line1.pointOnLine();
        const KtGeVector3d d1 = line1.direction();
        const KtGePoint3d b = line2.pointOnLine();
        const KtGeVector3d d2 = line2.direction();
        // For lines along X through the origin and along Y through (0, 0, 5) the normal is Z and
        // the offset along it is 5, so they are skew. With the second line through (7, 3, 0) the
        // offset is 0 and they share a plane.
        KtGeVector3d normal = d1.crossProduct(d2);
        if (normal.isZeroLength(tol)) {
            // For parallel lines, the vector between them takes the place of the second direction.
            // If that gives nothing either, the lines are identical and any plane through them
            // will do.
            normal = d1.crossProduct(b - a);
            if (normal.isZeroLength(tol))
                normal = d1.perpVector();
        }
        // Only with a unit normal is the dot product below a distance that can be compared with
        // the point tolerance.
        normal.normalize(tol);
        plane.set(a, normal);
        return std::fabs((b - a).dotProduct(normal)) <= tol.pointTol();
    }
    // A line lies in a plane when two of its points do; the second one is a step along its
    // direction.
    if (linear1 && planar2) {
        plane.set(plane2.pointOnPlane(), plane2.normal());
        return plane2.isOn(line1.pointOnLine(), tol)
               && plane2.isOn(line1.pointOnLine() + line1.direction(), tol);
    }
    if (linear2 && planar1) {
        plane.set(plane1.pointOnPlane(), plane1.normal());
        return plane1.isOn(line2.pointOnLine(), tol)
               && plane1.isOn(line2.pointOnLine() + line2.direction(), tol);
    }
    if (planar1 && planar2) {
        plane.set(plane1.pointOnPlane(), plane1.normal());
        return plane1.isCoplanarTo(plane2, tol);
    }
    return false;
}

bool KtGeCurve3dImp::area(double startParam, double endParam, double &value,
                          const KtGeTol &tol) const
{
    KtGePolyline3dImp polyline(*this, tol.pointTol());
    // Equal parameters need no translation. Otherwise the curve's parameters mean nothing to the
    // polyline, which has its own, so each limit is carried over by position: evaluated on the
    // curve, then located on the polyline.
    if (std::fabs(endParam - startParam) <= kRangeTol)
        return polyline.area(startParam, endParam, value, tol);
    const double from = polyline.paramOf(evalPoint(startParam), tol);
    const double to = polyline.paramOf(evalPoint(endParam), tol);
    return polyline.area(from, to, value, tol);
}

// Carries a point of a projected image back to this curve by following projDir through it.
void KtGeCurve3dImp::reverseProject(const KtGePointOnCurve3dImp &pntOnCrv, const KtGePlanarEntImp &,
                                    const KtGeVector3d &projDir, KtGePointOnCurve3dImp &result,
                                    const KtGeTol &tol) const
{
    const KtGeLine3dImp line(pntOnCrv.point(), projDir);
    KtGeCurveIntData data;
    intersectWith(line, KtGeVector3d::kIdentity, data, tol);
    double param = 0.0;
    // The first hit is taken. Without one, the parameter comes from the curve's own range, so that
    // result still gets a parameter to hold.
    if (data.m_points.length() > 0 && data.m_params1.length() > 0) {
        param = data.m_params1[0];
    } else {
        KtGeInterval range(kRangeTol);
        getInterval(range);
        param = range.element();
    }
    // The handle must know its curve before the parameter can refer to it.
    result.setCurve(*this);
    result.setParameter(param);
}

void KtGeCurve3dImp::getProjClosestPointTo(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                           KtGePointOnCurve3dImp &pntOnThis,
                                           KtGePointOnCurve3dImp &pntOnOther,
                                           const KtGeTol &tol) const
{
    // Both handles are tied to their curves before the first return, so they refer to the right
    // curves even when no projection succeeds.
    pntOnThis.setCurve(*this);
    pntOnOther.setCurve(curve);
    if (projDir.isZeroLength(KtGeContext::gTol)) {
        // No viewing direction: the plain closest points.
        getClosestPointTo(curve, pntOnThis, pntOnOther, tol);
        return;
    }
    // Both curves are flattened along the viewing direction, the closest points of the images are
    // found, and each is carried back along that direction. Seen along Z, a line on the X axis and
    // a line along Y at height 5 cross in the image, and the results are (0, 0, 0) and (0, 0, 5).
    const KtGeVector3d dir = projDir.normal(KtGeContext::gTol);
    const KtGePlaneImp plane(KtGePoint3d::kOrigin, dir);
    EntityHolder proj1(orthoProject(plane, tol));
    EntityHolder proj2(curve.orthoProject(plane, tol));
    const KtGeImpEntity3d *imp1 = KtGeImpEntity3d::getImpl(proj1.get());
    const KtGeImpEntity3d *imp2 = KtGeImpEntity3d::getImpl(proj2.get());
    if (!imp1 || !imp2)
        return; // a projection could not be built: the points stay where they are

    const bool point1 = imp1->isKindOf(KtGe::kPointEnt3d, true);
    const bool point2 = imp2->isKindOf(KtGe::kPointEnt3d, true);
    KtGeInterval range(kRangeTol);
    KtGePointOnCurve3dImp scratch;
    // An image that is a point means the whole curve lies along one sight line, so any parameter
    // looks the same from there. The other curve is then matched against that sight line.
    if (point1) {
        getInterval(range);
        pntOnThis.setParameter(range.element());
        if (point2) {
            curve.getInterval(range);
            pntOnOther.setParameter(range.element());
            return;
        }
        const KtGeLine3dImp sight(pntOnThis.point(), dir);
        // scratch takes the point on the sight line, which nobody needs.
        curve.getClosestPointTo(sight, pntOnOther, scratch, tol);
        return;
    }
    if (point2) {
        curve.getInterval(range);
        pntOnOther.setParameter(range.element());
        const KtGeLine3dImp sight(pntOnOther.point(), dir);
        getClosestPointTo(sight, pntOnThis, scratch, tol);
        return;
    }
    const auto *curve1 = dynamic_cast<const KtGeCurve3dImp *>(imp1);
    const auto *curve2 = dynamic_cast<const KtGeCurve3dImp *>(imp2);
    if (!curve1 || !curve2)
        return;
    KtGePointOnCurve3dImp q1(*curve1);
    KtGePointOnCurve3dImp q2(*curve2);
    curve1->getClosestPointTo(*curve2, q1, q2, KtGeContext::gTol);
    // q1 and q2 belong to the images, which the holders keep until the function ends.
    reverseProject(q1, plane, dir, pntOnThis, tol);
    curve.reverseProject(q2, plane, dir, pntOnOther, tol);
}

// Found points are added to data. Given a viewing direction, the images are intersected; otherwise
// planarity picks the method: both curves in one plane, in two planes, neither planar, or one
// planar.
bool KtGeCurve3dImp::Crv3dintersectWithCrv3d(const KtGeCurve3dImp &curve1,
                                             const KtGeCurve3dImp &curve2,
                                             const KtGeVector3d &projDir, KtGeCurveIntData &data,
                                             bool &flag, const KtGeTol &tol)
{
    // Set first, so each early return reports false. It becomes true only when the two curves
    // share a plane.
    flag = false;
    const KtGeTol scaled = scaledTol(tol);

    if (!projDir.isZeroLength(KtGeContext::gTol)) {
        // Apparent intersection: intersect the images in the viewing plane, then find the
        // first curve's point behind each crossing.
        const KtGeVector3d dir = projDir.normal(KtGeContext::gTol);
        const KtGePlaneImp plane(KtGePoint3d::kOrigin, dir);
        EntityHolder proj1(curve1.project(plane, dir, tol));
        EntityHolder proj2(curve2.project(plane, dir, tol));
        const KtGeCurve3dImp *image1 = asCurve(proj1.get());
        const KtGeCurve3dImp *image2 = asCurve(proj2.get());
        if (!image1 || !image2)
            return false;
        KtGeCurveIntData crossings;
        CoPlaneCrv3dintersectWithCrv3d(*image1, *image2, plane, crossings, tol);
        bool found = false;
        // The trace stands left of the or, so it runs for each crossing; with the operands
        // swapped, the first success would stop the recording of later points.
        for (int i = 0; i < crossings.m_points.length(); ++i)
            found = TracePointBackToSimpleCrv(crossings.m_points[i], dir, curve1, data, tol)
                    || found;
        return found;
    }

    KtGePlaneImp plane1;
    KtGePlaneImp plane2;
    const bool planar1 = curve1.isPlanar(plane1, tol);
    const bool planar2 = curve2.isPlanar(plane2, tol);

    if (planar1 && planar2) {
        KtGePlaneImp common;
        // The cast picks the overload for a planar entity, which also handles straight curves. The
        // plane overload would compare the conventional planes isPlanar gives them.
        if (curve1.isCoplanarWith(curve2, static_cast<KtGePlanarEntImp &>(common), tol)) {
            flag = true;
            return CoPlaneCrv3dintersectWithCrv3d(curve1, curve2, common, data, tol);
        }
        KtGeLinearEnt3dImp line1;
        KtGeLinearEnt3dImp line2;
        const bool linear1 = curve1.isLinear(line1, tol);
        const bool linear2 = curve2.isLinear(line2, tol);
        if (!linear1 && !linear2) {
            // Crossing planes: the curves can only meet on the common line.
            KtGeLine3dImp meet;
            if (!plane1.intersectWith(plane2, meet, tol))
                return false;
            KtGeCurveIntData onLine;
            // The line stands second, so the first parameters in onLine belong to curve1. Passing
            // true below keeps these and drops the parameters on the helper line.
            CoPlaneCrv3dintersectWithCrv3d(curve1, meet, plane1, onLine, tol);
            return curve2.intersectWithCrvIntData(onLine, true, data, scaled);
        }
        // A straight curve can meet the other's plane in at most one point here, since the pair is
        // not coplanar. With a unit circle in the XY plane and a line along Z through (1, 0, 0),
        // the line pierces at a point of the circle; through the origin it pierces at the centre
        // and is rejected below.
        const KtGeLinearEnt3dImp &line = linear2 ? line2 : line1;
        const KtGePlaneImp &plane = linear2 ? plane1 : plane2;
        const KtGeCurve3dImp &other = linear2 ? curve1 : curve2;
        KtGePoint3d point;
        if (!line.intersectWith(static_cast<const KtGePlanarEntImp &>(plane), point, tol))
            return false;
        if (!other.isOn(point, tol))
            return false;
        recordPoint(data, point, tol);
        return true;
    }

    if (!planar1 && !planar2) {
        // Seen from above, then checked along the vertical through each crossing.
        const KtGePlaneImp &xy = KtGePlaneImp::kXYPlane;
        EntityHolder proj1(curve1.project(xy, xy.normal(), tol));
        EntityHolder proj2(curve2.project(xy, xy.normal(), tol));
        const KtGeCurve3dImp *image1 = asCurve(proj1.get());
        const KtGeCurve3dImp *image2 = asCurve(proj2.get());
        if (!image1 || !image2)
            return false;
        KtGeCurveIntData crossings;
        CoPlaneCrv3dintersectWithCrv3d(*image1, *image2, xy, crossings, tol);
        bool found = false;
        for (int i = 0; i < crossings.m_points.length(); ++i) {
            // A crossing seen from above fixes only x and y. The vertical finds the heights at
            // which curve1 passes there, and curve2 must hold one of those points: if curve1
            // passes at height 2 and curve2 at height 5, nothing is recorded.
            const KtGeLine3dImp vertical(crossings.m_points[i], xy.normal());
            KtGeCurveIntData onVertical;
            curve1.intersectWith(vertical, KtGeVector3d::kIdentity, onVertical, tol);
            // As above, the call comes first so that it runs for each crossing.
            found = curve2.intersectWithCrvIntData(onVertical, true, data, scaled) || found;
        }
        return found;
    }

    // Exactly one is planar: flatten the other into its plane.
    const KtGePlaneImp &plane = planar1 ? plane1 : plane2;
    const KtGeCurve3dImp &spatial = planar1 ? curve2 : curve1;
    EntityHolder proj(spatial.project(plane, plane.normal(), tol));
    const KtGeCurve3dImp *image = asCurve(proj.get());
    if (!image)
        return false;
    KtGeCurveIntData inPlane;
    // The argument order follows curve1 and curve2, so the parameters in inPlane keep their side.
    if (planar1)
        CoPlaneCrv3dintersectWithCrv3d(curve1, *image, plane, inPlane, tol);
    else
        CoPlaneCrv3dintersectWithCrv3d(*image, curve2, plane, inPlane, tol);
    // Crossings with the image count only if the spatial curve itself passes there. The parameter
    // kept is the planar curve's, first or second as planar1 says; the one measured on the image
    // is dropped.
    return spatial.intersectWithCrvIntData(inPlane, planar1, data, scaled);
}

// Both curves must already lie in the given plane. The work is done by their own intersectWith at
// z = 0 or at a constant height, and the points are brought back afterwards.
bool KtGeCurve3dImp::CoPlaneCrv3dintersectWithCrv3d(const KtGeCurve3dImp &curve1,
                                                    const KtGeCurve3dImp &curve2,
                                                    const KtGePlanarEntImp &plane,
                                                    KtGeCurveIntData &data, const KtGeTol &tol)
{
    // Two straight curves are intersected directly, without copies.
    if (isLinearKind(curve1) && isLinearKind(curve2))
        return curve1.intersectWith(curve2, KtGeVector3d::kIdentity, data, tol);

    // The curves are moved into the XY plane and switched to 2D for the planar intersection.
    // That happens on copies: the callers' curves may be shared and must not change.
    std::unique_ptr<KtGeImpEntity3d> copy1(curve1.copy());
    std::unique_ptr<KtGeImpEntity3d> copy2(curve2.copy());
    auto *flat1 = dynamic_cast<KtGeCurve3dImp *>(copy1.get());
    auto *flat2 = dynamic_cast<KtGeCurve3dImp *>(copy2.get());
    // Also reached when copy() returns null, as the base class does.
    if (!flat1 || !flat2)
        return false;

    // The aligned test requires Z itself; a plane facing down is turned like any other.
    const KtGeVector3d normal = plane.normal();
    const bool aligned = normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol);
    KtGePoint3d origin = plane.pointOnPlane();
    if (!aligned) {
        const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
        flat1->transformBy(toPlane);
        flat2->transformBy(toPlane);
        // The plane's point is turned along with the curves, so its z then gives the height of the
        // whole plane. This is needed later, because the 2D intersection ignores it.
        origin.transformBy(toPlane);
    }
    const double height = origin.z;
    // The switch to 2D comes after the transform, which has to move the curves as 3D ones. type()
    // is passed back in, so that only the dimension is meant to change.
    KtGeImpEntity3d::setEntityType(*flat1, KtGe::kEntity2d, flat1->type());
    KtGeImpEntity3d::setEntityType(*flat2, KtGe::kEntity2d, flat2->type());

    // Only here are flat points already world points, so the caller's data can be filled directly.
    if (aligned && std::fabs(height) <= 1.e-10)
        return flat1->intersectWith(*flat2, KtGeVector3d::kIdentity, data, tol);

    // Collected apart from data, which may hold points from earlier calls that must not be moved.
    KtGeCurveIntData flatData;
    const bool found = flat1->intersectWith(*flat2, KtGeVector3d::kIdentity, flatData, tol);
    const KtGeMatrix3d toWorld = aligned ? KtGeMatrix3d() : KtGeMatrix3d::planeToWorld(normal);
    for (int i = 0; i < flatData.m_points.length(); ++i) {
        KtGePoint3d point = flatData.m_points[i];
        // The height is restored before turning back, the reverse of the order used on the way in.
        // In a plane with normal Z at height 5, the flat point (1, 2) becomes (1, 2, 5) and no
        // matrix is applied. The parameters carry over, as turning a curve does not change them.
        point.z = height;
        if (!aligned)
            point.transformBy(toWorld);
        double param1 = 0.0;
        double param2 = 0.0;
        KtGe::KtGeXConfig config1 = KtGe::kXConfigUndetermined;
        KtGe::KtGeXConfig config2 = KtGe::kXConfigUndetermined;
        flatData.getIntParams(i, param1, param2);
        flatData.getIntConfigs(i, config1, config2);
        // The tolerance list may be shorter than the point list, so the index is checked first.
        const double pointTol =
                i < flatData.m_tolerances.length() ? flatData.m_tolerances[i] : tol.pointTol();
        data.addIntPoint(point, param1, param2, config1, config2, pointTol);
    }
    return found;
}

// Turns a crossing seen in the viewing plane into a point of the curve behind it. A planar curve
// needs only a projection along the sight line; a spatial one is cut in a plane that holds that
// line.
bool KtGeCurve3dImp::TracePointBackToSimpleCrv(const KtGePoint3d &point,
                                               const KtGeVector3d &projDir,
                                               const KtGeCurve3dImp &curve, KtGeCurveIntData &data,
                                               const KtGeTol &tol)
{
    KtGePlaneImp curvePlane;
    if (!curve.isPlanar(curvePlane, tol)) {
        // Cut the curve's image in a plane that holds the sight line.
        const KtGeLine3dImp sight(point, projDir);
        // A plane whose normal is perpendicular to projDir contains the direction, and it passes
        // through the point, so the sight line lies in it. The image is projected into it too,
        // which meets the coplanar condition of the next intersection.
        const KtGePlaneImp plane(point, projDir.perpVector());
        EntityHolder proj(curve.orthoProject(plane, tol));
        const KtGeCurve3dImp *image = asCurve(proj.get());
        if (!image)
            return false;
        KtGeCurveIntData cuts;
        CoPlaneCrv3dintersectWithCrv3d(*image, sight, plane, cuts, tol);
        // With at least one cut present, the second call to choose below is certain to find a
        // candidate.
        if (cuts.m_points.length() == 0)
            return false;

        const KtGeTol scaled = scaledTol(tol);
        // A cut lies on the flattened image, so the curve itself may pass in front of it or behind
        // it. This picks the candidate nearest the curve, on request only among those the curve
        // holds within the wider tolerance.
        auto choose = [&](bool onCurveOnly, KtGePoint3d &chosen) {
            bool any = false;
            double best = DBL_MAX;
            for (int i = 0; i < cuts.m_points.length(); ++i) {
                const KtGePoint3d &candidate = cuts.m_points[i];
                if (onCurveOnly && !curve.isOn(candidate, scaled))
                    continue;
                const double distSqrd =
                        (curve.closestPointTo(candidate, tol) - candidate).lengthSqrd();
                if (!any || distSqrd < best) {
                    any = true;
                    best = distSqrd;
                    chosen = candidate;
                }
                if (distSqrd <= tol.pointTol())
                    break;
            }
            return any;
        };
        KtGePoint3d chosen;
        // Points really on the curve are preferred; only if there is none does the nearest of the
        // remaining cuts stand in.
        if (!choose(true, chosen))
            choose(false, chosen);
        recordPoint(data, chosen, tol);
        return true;
    }

    KtGePoint3d chosen;
    // Projection along projDir fails when that direction is parallel to the curve's plane;
    // otherwise the projected point is the answer.
    if (!curvePlane.project(point, projDir, chosen, tol)) {
        // The sight line runs in the curve's plane.
        KtGeLinearEnt3dImp line;
        if (curve.isLinear(line, tol)) {
            // The helper plane contains the line and stands upright on the curve's plane. For a
            // line on the X axis in the XY plane seen along Y, the normal is Z cross X, which is
            // Y, and the point (4, 7, 0) is carried to (4, 0, 0).
            KtGeVector3d normal = curvePlane.normal().crossProduct(line.direction());
            normal.normalize(KtGeContext::gTol);
            const KtGePlaneImp across(curvePlane.pointOnPlane(), normal);
            // This fails as well when the view runs along the line itself. Its points then look
            // the same, and the plane's reference point is taken.
            if (!across.project(point, projDir, chosen, tol))
                chosen = curvePlane.pointOnPlane();
        } else {
            // An edge-on curved outline: its point nearest the sight line.
            chosen = curve.projClosestPointTo(point, projDir, tol);
        }
    }
    recordPoint(data, chosen, tol);
    return true;
}

// Keeps those points of an earlier intersection that this curve holds too. Only one side's
// parameter survives, chosen by keepFirst; the other is set to 0.0 because it belonged to a helper
// line or an image.
bool KtGeCurve3dImp::intersectWithCrvIntData(const KtGeCurveIntData &data, bool keepFirst,
                                             KtGeCurveIntData &result, const KtGeTol &tol) const
{
    bool any = false;
    for (int i = 0; i < data.m_points.length(); ++i) {
        const KtGePoint3d &point = data.m_points[i];
        // Callers pass the widened tolerance, which is also the one stored with each kept point.
        if (!isOn(point, tol))
            continue;
        double param1 = 0.0;
        double param2 = 0.0;
        KtGe::KtGeXConfig config1 = KtGe::kXConfigUndetermined;
        KtGe::KtGeXConfig config2 = KtGe::kXConfigUndetermined;
        data.getIntParams(i, param1, param2);
        data.getIntConfigs(i, config1, config2);
        if (keepFirst)
            result.addIntPoint(point, param1, 0.0, config1, KtGe::kXConfigUndetermined,
                               tol.pointTol());
        else
            result.addIntPoint(point, 0.0, param2, KtGe::kXConfigUndetermined, config2,
                               tol.pointTol());
        any = true;
    }
    return any;
}

bool KtGeCurve3dImp::unboundedOverlap(const KtGeCurve3dImp &curve, bool &flag,
                                      const KtGeTol &tol) const
{
    flag = true;
    return isEqualTo(curve, tol);
}

// Returns 1 for the seam of a closed curve, 2 for the end of an open curve and 0 for anything
// else. The two tests need opposite values of closed, so 3 cannot occur. The range is filled here
// for the caller to use.
int KtGeCurve3dImp::snapOverlapParamType(KtGeInterval &range, double param,
                                         const KtGeTol &tol) const
{
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    getInterval(range, startPoint, endPoint);
    const KtGePoint3d point = evalPoint(param);
    const bool closed = isClosed(KtGeContext::gTol);
    int kind = 0;
    if (range.isBoundedBelow() && point.isEqualTo(startPoint, tol) && closed)
        kind = 1;
    if (range.isBoundedAbove() && point.isEqualTo(endPoint, tol) && !closed)
        kind += 2;
    return kind;
}

// Replaces a parameter found by a closest point search, which is only nearly right, by an exact
// bound of this curve. The param passed in serves to recognise the end.
void KtGeCurve3dImp::snapOverlapParam(const KtGeCurve3dImp &other, double &param, double otherParam,
                                      bool sameDirection, const KtGeTol &tol) const
{
    KtGeInterval range(kRangeTol);
    const int kind = snapOverlapParamType(range, param, tol);
    if (kind == 0) {
        param = range.lowerBound();
    } else if (kind == 2) {
        param = range.upperBound();
    } else if (kind == 1) {
        // The seam of a closed curve: the running direction decides which end is meant.
        KtArray<KtGeVector3d> derivs;
        evalPoint(param, 1, derivs);
        KtArray<KtGeVector3d> otherDerivs;
        other.evalPoint(otherParam, 1, otherDerivs);
        // Should an evaluation give no derivative, the zero vector makes the product 0, which
        // selects the upper bound.
        KtGeVector3d mine = derivs.length() > 0 ? derivs[0] : KtGeVector3d::kIdentity;
        KtGeVector3d theirs = otherDerivs.length() > 0 ? otherDerivs[0] : KtGeVector3d::kIdentity;
        if (!sameDirection)
            theirs.negate();
        // Tangents (1, 0, 0) and (1, 0, 0) give 1, hence the lower bound; with sameDirection false
        // the second is turned round, the product is -1 and the upper bound is taken.
        param = mine.dotProduct(theirs) <= 0.0 ? range.upperBound() : range.lowerBound();
    }
}

void KtGeCurve3dImp::getOverlapParams(const KtGeCurve3dImp &other, bool flag, double &param1,
                                      double &param2, const KtGeTol &tol) const
{
    KtGeInterval otherRange(kRangeTol);
    other.getInterval(otherRange);
    KtGePoint3d end;
    // Each end of the other curve is located on this one by position and then snapped, with that
    // curve's matching bound supplying the tangent for the seam test.
    if (other.hasStartPoint(end)) {
        param1 = paramOf(end, tol);
        snapOverlapParam(other, param1, otherRange.lowerBound(), true, tol);
    } else {
        // With flag set, a missing start lies below a missing end; without it the order is
        // reversed.
        param1 = flag ? -kMissingEndParam : kMissingEndParam;
    }
    if (other.hasEndPoint(end)) {
        param2 = paramOf(end, tol);
        snapOverlapParam(other, param2, otherRange.upperBound(), true, tol);
    } else {
        param2 = flag ? kMissingEndParam : -kMissingEndParam;
    }
}

bool KtGeCurve3dImp::overlap(const KtGeCurve3dImp &curve, KtGeCurveIntData &data,
                             const KtGeTol &tol) const
{
    // Earlier contents are dropped even when the answer turns out to be false.
    data = KtGeCurveIntData();
    if (!isEqualTo(curve, tol))
        return false;

    if (type() == KtGe::kOffsetCurve3d && curve.type() == KtGe::kOffsetCurve3d) {
        const auto *offset1 = dynamic_cast<const KtGeOffsetCurve3dImp *>(this);
        const auto *offset2 = dynamic_cast<const KtGeOffsetCurve3dImp *>(&curve);
        // The test is for the very same base curve. Then both ranges measure along one parameter,
        // and disjoint ones such as 0 to 1 and 2 to 3 rule out an overlap; over different bases
        // the comparison would mean nothing.
        if (offset1 && offset2 && offset1->curve() == offset2->curve()) {
            KtGeInterval range1(kRangeTol);
            KtGeInterval range2(kRangeTol);
            KtGeInterval common(kRangeTol);
            getInterval(range1);
            curve.getInterval(range2);
            if (!range1.intersectWith(range2, common))
                return false;
        }
    }

    GeCurve3dInfo mine;
    GeCurve3dInfo theirs;
    fillInfo(*this, mine, tol);
    fillInfo(curve, theirs, tol);

    auto inside = [](const GeCurve3dInfo &info, double t) {
        return t >= info.lower && t <= info.upper;
    };
    // Puts the located ends in running order: within 0 to 10, a start at 10 and an end at 0 are
    // swapped. A start outside the limits is swapped too, provided that the end is inside.
    if (inside(mine, mine.endParam)
        && (mine.startParam > mine.endParam || !inside(mine, mine.startParam)))
        std::swap(mine.startParam, mine.endParam);

    struct Range
    {
        double lower1, upper1, lower2, upper2;
        KtGePoint3d from, to;
    };

    struct Touch
    {
        double param1, param2;
    };

    std::vector<Range> ranges;
    std::vector<Touch> touches;

    // True when both ends exist, were located at their own bounds and lie apart. A smooth closed
    // curve fails, because its end was snapped to the lower bound and not the upper.
    auto boundedOpen = [](const GeCurve3dInfo &info) {
        return info.lower > -kUnboundedParam && info.upper < kUnboundedParam
               && std::fabs(info.startParam - info.lower) <= kRangeTol
               && std::fabs(info.endParam - info.upper) <= kRangeTol
               && std::fabs(info.upper - info.lower) > kRangeTol;
    };
    const double probe = probeParam(mine);
    // One point inside the range is enough only because isEqualTo has already matched the curves
    // as a whole.
    const bool coincide = curve.isOn(evalPoint(probe), tol);
    if (boundedOpen(mine) && boundedOpen(theirs)) {
        if (coincide)
            ranges.push_back({mine.lower, mine.upper, theirs.lower, theirs.upper, mine.startPoint,
                              mine.endPoint});
        else {
            // Two bounded open curves that do not coincide at the probe are recorded by this
            // curve's two ends, paired with the start and end located on the other.
            touches.push_back({mine.lower, theirs.startParam});
            touches.push_back({mine.upper, theirs.endParam});
        }
    } else if (coincide) {
        // Closed or open-ended curves that are equal cover each other over their whole ranges.
        ranges.push_back({mine.lower, mine.upper, theirs.lower, theirs.upper, mine.startPoint,
                          mine.endPoint});
    }

    for (const Range &r : ranges) {
        const KtGeImpInterval range1 = rangeOf(r.lower1, r.upper1);
        const KtGeImpInterval range2 = rangeOf(r.lower2, r.upper2);
        // At an open end the stored point is only a repeat of the other end or an evaluation
        // without meaning, so the origin is recorded in its place.
        const KtGePoint3d from = r.lower1 > -kUnboundedParam ? r.from : KtGePoint3d::kOrigin;
        const KtGePoint3d to = r.upper1 < kUnboundedParam ? r.to : KtGePoint3d::kOrigin;
        data.addOverlap(range1, range2, from, to, true);
    }
    for (const Touch &touch : touches)
        data.addIntPoint(evalPoint(touch.param1), touch.param1, touch.param2, kConfigOverlapEnd,
                         kConfigOverlapEnd, tol.pointTol());
    // Equal curves can still give false: if one of them is closed or open-ended and the probe
    // misses, both lists stay empty.
    return !ranges.empty() || !touches.empty();
}

// Replaces points by their hull, in order of angle around the lowest point, and returns the
// largest such angle in radians.
double KtGeCurve3dImp::MakeConvexHull(KtArray<KtGePoint2d> &points)
{
    const int count = points.length();
    if (count == 0)
        return -DBL_MAX;
    int pivotIndex = 0;
    for (int i = 1; i < count; ++i) {
        // The strict comparison keeps the first of several lowest points. No point lies below the
        // pivot, so the angles around it run from 0 to pi.
        if (points[i].y < points[pivotIndex].y)
            pivotIndex = i;
    }
    const KtGePoint2d pivot = points[pivotIndex];

    struct Entry
    {
        KtGePoint2d point;
        double angle;
        double distSqrd;
        int order;
    };

    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double dx = points[i].x - pivot.x;
        const double dy = points[i].y - pivot.y;
        double angle = 0.0;
        // Points at the pivot get angle 0 and a distance near 0, which sorts them to the front,
        // where duplicates of the pivot can be dropped.
        if (std::fabs(dx) > 1.e-10 || std::fabs(dy) > 1.e-10) {
            angle = std::atan2(dy, dx);
            if (angle < 0.0)
                angle += 2.0 * kPi;
        }
        entries.push_back({points[i], angle, dx * dx + dy * dy, i});
    }
    double largest = -DBL_MAX;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        // The maximum is gathered while sorting, as each of two or more entries is compared at
        // least once. A single point is never compared, so the result for it is -DBL_MAX, the same
        // as for no points.
        largest = std::max(largest, std::max(a.angle, b.angle));
        if (std::fabs(a.angle - b.angle) > 1.e-10)
            return a.angle < b.angle;
        // On one ray from the pivot the nearer point comes first, and coinciding points end up
        // side by side.
        return a.distSqrd < b.distSqrd;
    });

    KtArray<KtGePoint2d> hull(count);
    for (const Entry &entry : entries) {
        // Comparing with the last kept point is enough, because sorting has made duplicates
        // neighbours.
        if (hull.length() > 0 && hull.last().isEqualTo(entry.point, KtGeContext::gTol))
            continue;
        hull.append(entry.point);
    }

    // Drop every point that leaves the pivot and a later point on opposite sides of an edge.
    auto side = [](const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    // For (0, 0), (2, 0), (1, 0.5), (2, 2), (0, 2) the edge from (2, 0) to (1, 0.5) has (2, 2) at
    // side -2 and the pivot at side 1. The product is negative, (1, 0.5) goes, and the other four
    // remain.
    for (int j = 3; j < hull.length(); ++j) {
        // k stays below j, so an edge starting at the pivot is not tested; its side value for the
        // pivot would be 0.
        for (int k = 2; k < j;) {
            const KtGePoint2d a = hull[j - k];
            const KtGePoint2d b = hull[j - k + 1];
            // The small negative limit keeps points that lie on a straight edge, where the product
            // is zero or rounding noise.
            if (side(a, b, hull[j]) * side(a, b, pivot) < -1.e-10) {
                hull.removeAt(j - 1);
                // The removal shifts the tested point down by one, and j follows it. k is not
                // advanced, so the next edge is checked against the shortened list.
                --j;
                if (k >= j)
                    break;
                continue;
            }
            ++k;
        }
    }
    points = hull;
    return largest;
}
