// Circular fillet between two coplanar curves: the centre is where the two curves, offset by the
// radius inside their common plane, meet near the given points.
#include "KtGeCurveCurveInt3dImp.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeOffsetCurve3dImp.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"

#include <cmath>

namespace {

// Tests on which side of the chord from a to b the tip of c lies, seen with n pointing at the
// viewer: true on the right. With n = +Z, a = (1,0), b = (0,1) and c = (0.707,0.707) the triple
// product is about 0.414, so true; a zero c gives -1, so false. A tip exactly on the chord also
// gives false.
bool isSameVectorDir(const KtGeVector3d &a, const KtGeVector3d &b, const KtGeVector3d &c,
                     const KtGeVector3d &n)
{
    return (c - a).crossProduct(b - a).dotProduct(n) > 0.0;
}

// Unbounded tangent lines through two points; false when they are parallel or skew.
bool tangentLinesMeet(KtGePoint3d &result, const KtGePoint3d &p1, const KtGeVector3d &d1,
                      const KtGePoint3d &p2, const KtGeVector3d &d2)
{
    // A zero derivative gives no direction for a line, so it fails here and result keeps its old
    // value.
    if (d1.isZeroLength(KtGeContext::gTol) || d2.isZeroLength(KtGeContext::gTol))
        return false;
    KtGeLinearEnt3dImp line1(p1, d1, false, false);
    KtGeLinearEnt3dImp line2(p2, d2, false, false);
    return line1.intersectWithLine(line2, result, KtGeContext::gTol);
}

} // namespace

// The points come separately from the curves: the tangent direction is read at each curve's
// current parameter, but the line may start elsewhere. The centre search relies on this to slide
// one tangent to both sides of its curve.
bool KtGeEllipArc3dImp::getIntersectPointFirstDeriv(KtGePoint3d &result, const KtGePoint3d &p1,
                                                    const KtGePointOnCurve3dImp &onCurve1,
                                                    const KtGePoint3d &p2,
                                                    const KtGePointOnCurve3dImp &onCurve2)
{
    return tangentLinesMeet(result, p1, onCurve1.deriv(1), p2, onCurve2.deriv(1));
}

// Gives a vector of length |radius| across the curve's tangent, in the common plane, turned
// against the chord. With normal Z, tangent X and chord (1,1,0), the cross product is Y and the
// result is -r·Y. A zero tangent gives a zero vector.
void KtGeEllipArc3dImp::getOffsetVector(KtGeVector3d &result, const KtGeVector3d &normal,
                                        const KtGePointOnCurve3dImp &onCurve,
                                        const KtGeVector3d &chord, double radius)
{
    KtGeVector3d o = normal.crossProduct(onCurve.deriv(1));
    const double r = std::fabs(radius);
    KtGeVector3d unit = o.isZeroLength(KtGeContext::gTol) ? o : o.normal(KtGeContext::gTol);
    result = o.dotProduct(chord) >= 0.0 ? unit * -r : unit * r;
}

// param1 and param2 go in as the places where the tangents are taken and come out as the
// parameters of the centre on each offset. They keep their values when no pair of tangents meets.
bool KtGeEllipArc3dImp::getIntersectPointAndParam(KtGePoint3d &center, double &param1,
                                                  double &param2, const KtGeCurve3dImp &offset1,
                                                  const KtGeCurve3dImp &offset2,
                                                  const KtGePoint3d &p1, const KtGeVector3d &shift1,
                                                  const KtGePoint3d &p2, const KtGeVector3d &shift2)
{
    // The offsets' tangents are taken at the parameters searched from, not at the offsets'
    // default parameter, so that curved inputs get tangents near the fillet.
    KtGePointOnCurve3dImp onOffset1(offset1, param1);
    KtGePointOnCurve3dImp onOffset2(offset2, param2);
    // The two arrays pair up every combination of sides, so the signs chosen by getOffsetVector
    // decide just the order of trial, and with it which of two equal sums wins.
    const KtGePoint3d starts1[4] = {p1 + shift1, p1 + shift1, p1 - shift1, p1 - shift1};
    const KtGePoint3d starts2[4] = {p2 + shift2, p2 - shift2, p2 + shift2, p2 - shift2};
    bool found = false;
    double best = 0.0;
    KtGePoint3d bestPoint;
    for (int i = 0; i < 4; ++i) {
        KtGePoint3d meet;
        if (!getIntersectPointFirstDeriv(meet, starts1[i], onOffset1, starts2[i], onOffset2))
            continue;
        // The smallest sum picks the centre inside the corner nearest the given points. For the X
        // and Y axes with p1 = (5,0), p2 = (0,5) and radius 1, (1,1) scores 8.25, (1,-1) scores
        // 10.21 and (-1,-1) scores 12.17.
        const double sum = meet.distanceTo(p1) + meet.distanceTo(p2);
        if (!found || sum < best) {
            found = true;
            best = sum;
            bestPoint = meet;
        }
    }
    if (!found)
        return false;
    center = bestPoint;
    param1 = offset1.paramOf(center, KtGeContext::gTol);
    param2 = offset2.paramOf(center, KtGeContext::gTol);
    return true;
}

bool KtGeEllipArc3dImp::findNearestPointIn2Curve(const KtGeCurve3dImp &offset1,
                                                 const KtGeCurve3dImp &offset2, double &param1,
                                                 double &param2, KtGePoint3d &center,
                                                 double givenParam1, double givenParam2)
{
    KtGeCurveCurveInt3dImp intersector(offset1, offset2, KtGeVector3d(0.0, 0.0, 0.0),
                                       KtGeContext::gTol);
    const int count = intersector.numIntPoints();
    if (count <= 0)
        return false;
    double bestU1 = 0.0;
    double bestU2 = 0.0;
    double best = 0.0;
    for (int i = 0; i < count; ++i) {
        double u1 = 0.0;
        double u2 = 0.0;
        intersector.getIntParams(i, u1, u2);
        // Nearness is measured in parameters, not in length, so the curve with the wider parameter
        // range weighs more. With 0.5 and 0.5 given, a hit at (0.4, 0.9) scores 0.5 and loses to
        // (0.8, 0.6), which scores 0.4.
        const double d = std::fabs(u1 - givenParam1) + std::fabs(u2 - givenParam2);
        if (i == 0 || d < best) {
            best = d;
            bestU1 = u1;
            bestU2 = u2;
        }
    }
    center = offset1.evalPoint(bestU1);
    param1 = bestU1;
    param2 = bestU2;
    return true;
}

// Parameters found on the offsets are applied to the source curves here, so an offset has to share
// its source's parameterisation. The arc is overwritten before it is checked: a false answer
// leaves the new geometry in place.
bool KtGeEllipArc3dImp::setCommonParam(KtGePointOnCurve3dImp &onCurve1, double param1,
                                       KtGePointOnCurve3dImp &onCurve2, double param2,
                                       const KtGePoint3d &center, const KtGePoint3d &corner,
                                       const KtGeVector3d &normal, double radius)
{
    const double r = std::fabs(radius);
    onCurve1.setParameter(param1);
    onCurve2.setParameter(param2);
    const KtGeVector3d u1 = onCurve1.point3d() - center;
    const KtGeVector3d u2 = onCurve2.point3d() - center;
    KtGeVector3d toCorner = corner - center;
    const KtGeVector3d q =
            toCorner.isZeroLength(KtGeContext::gTol) ? toCorner : toCorner.normal() * r;

    // The arc runs from the first tangent point to the second on the corner's side.
    KtGeVector3d minor = normal.crossProduct(u1);
    double included = u1.angleTo(u2, normal);
    // For the X and Y axes with radius 1, u1 = (0,-1), u2 = (-1,0) and q = (-0.707,-0.707) give a
    // false test. The minor axis becomes (-1,0) and the sweep 90 degrees, so the arc starts at u1
    // and ends at u2, passing the corner.
    if (!isSameVectorDir(u1, u2, q, normal)) {
        minor = u1.crossProduct(normal);
        included = u2.angleTo(u1, normal);
    }
    const KtGeVector3d major =
            u1.isZeroLength(KtGeContext::gTol) ? u1 : u1.normal(KtGeContext::gTol);
    if (!minor.isZeroLength(KtGeContext::gTol))
        minor = minor.normal(KtGeContext::gTol);
    set(center, major, minor, r, r, 0.0, included);

    KtGe::EntityId type;
    if (isDegenerate(type, KtGeContext::gTol))
        return false;
    if (r <= 1e-10)
        return true;
    return !isClosed(KtGeContext::gTol);
}

// param1 and param2 are starting guesses on entry and tangent parameters on exit. Failures up to
// the centre search leave both them and the arc unchanged.
KtGeEllipArc3dImp &KtGeEllipArc3dImp::set(const KtGeCurve3dImp &curve1,
                                          const KtGeCurve3dImp &curve2, double radius,
                                          double &param1, double &param2, bool &success)
{
    KtGePlaneImp plane;
    success = curve1.isCoplanarWith(curve2, static_cast<KtGePlanarEntImp &>(plane),
                                    KtGeContext::gTol);
    if (!success)
        return *this;

    KtGePointOnCurve3dImp onCurve1(curve1, param1);
    KtGePointOnCurve3dImp onCurve2(curve2, param2);
    const KtGePoint3d p1 = onCurve1.point3d();
    const KtGePoint3d p2 = onCurve2.point3d();
    KtGePoint3d corner;
    success = getIntersectPointFirstDeriv(corner, p1, onCurve1, p2, onCurve2);
    if (!success)
        return *this;

    const KtGeVector3d normal = plane.normal();
    const KtGeVector3d chord = p2 - p1;
    KtGeVector3d shift1;
    KtGeVector3d shift2;
    getOffsetVector(shift1, normal, onCurve1, chord, radius);
    getOffsetVector(shift2, normal, onCurve2, chord, radius);

    const double r = std::fabs(radius);
    KtGeOffsetCurve3dImp offset1(curve1, normal, r);
    KtGeOffsetCurve3dImp offset2(curve2, normal, r);

    KtGePoint3d center;
    double t1 = param1;
    double t2 = param2;
    success = getIntersectPointAndParam(center, t1, t2, offset1, offset2, p1, shift1, p2, shift2);
    // The full intersection of the offsets is a fallback for when no pair of shifted tangents met;
    // the caller's parameters then choose among its hits.
    if (!success) {
        t1 = param1;
        t2 = param2;
        success = findNearestPointIn2Curve(offset1, offset2, t1, t2, center, param1, param2);
    }
    if (!success)
        return *this;
    // Written back before the arc is validated, so the caller sees the new parameters even when
    // setCommonParam then answers false.
    param1 = t1;
    param2 = t2;
    success = setCommonParam(onCurve1, t1, onCurve2, t2, center, corner, normal, radius);
    return *this;
}
