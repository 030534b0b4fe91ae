// Elliptical arc implementation: axis-aligned bounds and intersections with lines, planes and
// other arcs.
#include "KtGeBoundBlock3dImp.h"
#include "KtGeConvert.h"
#include "KtGeCurveIntData.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGeScaledTol.h"
#include "KtHullGroup.h"
#include "KtHullIntersect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AuxiGefun.h"
#include "EllipIntersect.h"

namespace {

// angle - base brought into [0, 2π) by whole turns.
double offsetFrom(double angle, double base)
{
    // 7 - 0.5 = 6.5 comes out as about 0.217. For a difference a hair below zero, adding a turn
    // can round to exactly 2π, which would break the half-open range; the last test turns that
    // into 0.
    double d = angle - base;
    d -= std::floor(d / kTwoPi) * kTwoPi;
    return (d >= kTwoPi || d < 0.0) ? 0.0 : d;
}

// Keeps the points that pass, in order, and answers their number.
template <typename Pred> int keepIf(int count, KtGePoint3d &p1, KtGePoint3d &p2, Pred pred)
{
    // The points are copied first so that writing the results cannot disturb the input. Survivors
    // move to the front, and the unused outputs are reset to default points, so a caller finds no
    // stale hit behind the returned count.
    KtGePoint3d pts[2] = {p1, p2};
    int kept = 0;
    for (int i = 0; i < count && i < 2; ++i) {
        if (pred(pts[i]))
            pts[kept++] = pts[i];
    }
    p1 = kept > 0 ? pts[0] : KtGePoint3d();
    p2 = kept > 1 ? pts[1] : KtGePoint3d();
    return kept;
}

// The circles of two circular arcs that are not both in one plane parallel to XY, met in
// space: in their common plane when they share one, else where one meets the other's plane.
// The points kept lie on both arcs.
int meetArcsInSpace(const KtGeEllipArc3dImp &a, const KtGeEllipArc3dImp &b, KtGePoint3d &p1,
                    KtGePoint3d &p2, const KtGeTol &tol)
{
    // The major radius serves as the radius of each circle, so both arcs must be circular. The
    // scaled tolerance judges the circles, while the final filter tests the arcs with the caller's
    // own.
    const KtGeTol wide = KtGeScaledTol::scaledNear(a.center(), b.center(), tol);
    const double pointTol = wide.pointTol();
    const KtGeVector3d na = a.normal();
    int count = 0;
    if (na.isParallelTo(b.normal(), tol)) {
        const KtGeVector3d d = b.center() - a.center();
        const double height = d.dotProduct(na);
        // Parallel planes further apart than the tolerance share no point. Below this the small
        // height is taken out of the centre offset, so that the rest is plane geometry.
        if (std::fabs(height) > pointTol)
            return 0;
        const KtGeVector3d inPlane = d - na * height;
        const double dist = inPlane.length();
        const double ra = a.majorRadius();
        const double rb = b.majorRadius();
        // Concentric circles share no isolated point.
        if (!(dist > pointTol) || dist > ra + rb + pointTol || dist < std::fabs(ra - rb) - pointTol)
            return 0;
        const KtGeVector3d u = inPlane * (1.0 / dist);
        const KtGeVector3d w = na.crossProduct(u);
        // The distance from a's centre to the chord joining the two meets. With radii 5 and 5 and
        // centres 6 apart it is (36 + 25 - 25) / 12 = 3, the half chord is sqrt(25 - 9) = 4, and
        // the points lie 4 either side of the foot.
        const double along = (dist * dist + ra * ra - rb * rb) / (2.0 * dist);
        const double h2 = ra * ra - along * along;
        // Circles that just touch can give a slightly negative square through rounding or
        // tolerance; it counts as zero, which leads to the single touching point.
        const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
        const KtGePoint3d foot = a.center() + u * along;
        if (h <= pointTol) {
            p1 = foot;
            count = 1;
        } else {
            p1 = foot + w * h;
            p2 = foot - w * h;
            count = 2;
        }
    } else {
        // A point common to both arcs must lie in b's plane, so cutting a with that plane yields
        // every candidate, and the filter below then drops those that are not on b.
        KtGePlaneImp plane;
        b.getPlane(plane);
        if (!a.intersectWith(plane, count, p1, p2, tol))
            return 0;
    }
    return keepIf(count, p1, p2,
                  [&](const KtGePoint3d &p) { return a.isOn(p, tol) && b.isOn(p, tol); });
}

} // namespace

// The answer tells the kind of equation: 2 for two roots, 1 for a double root, 0 for a complex
// pair, -1 for a linear equation with its root in roots[0], -2 for no solution and -3 when every
// value solves it. The comparisons with zero are exact, so callers scale or filter for tolerance
// themselves.
int Quadratic(double roots[2], double a, double b, double c)
{
    if (a != 0.0) {
        const double disc = b * b - 4.0 * a * c;
        if (disc == 0.0) {
            roots[0] = roots[1] = -b / (2.0 * a);
            return 1;
        }
        if (disc > 0.0) {
            // The sign choice avoids cancellation between b and the root of the discriminant.
            const double q = b >= 0.0 ? -(b + std::sqrt(disc)) / 2.0 : -(b - std::sqrt(disc)) / 2.0;
            // The second root follows from the product of the roots, c / a. For x² - 5x + 6 the
            // discriminant is 1, q is 3, and the roots are 3 and 6 / 3 = 2. A positive
            // discriminant keeps q away from zero, so the division is defined.
            roots[0] = q / a;
            roots[1] = c / q;
            return 2;
        }
        // The real and imaginary parts of the pair are stored. The real part is also where the
        // quadratic is nearest to zero, which the line intersection uses to find a near miss.
        roots[0] = -b / (2.0 * a);
        roots[1] = std::sqrt(-disc) / (2.0 * a);
        return 0;
    }
    if (b != 0.0) {
        roots[0] = -c / b;
        return -1;
    }
    return c != 0.0 ? -2 : -3;
}

// Bounds ----------------------------------------------------------------------------------------

void KtGeEllipArc3dImp::inverseTangent(const KtGeVector3d &direction, KtArray<double> &params) const
{
    // Appends the parameters, at most two, where the arc's tangent runs parallel to the direction.
    // The start angle is reduced to one turn first, for the sweep test at the end.
    const double start = offsetFrom(m_startAngle, 0.0);
    // The tangent at t is -a sin t u + b cos t v; writing the in-plane part of the direction as
    // cu u + cv v gives the angle of (a cv, -b cu), the axes need not be orthogonal.
    const double uu = m_majorAxis.dotProduct(m_majorAxis);
    const double vv = m_minorAxis.dotProduct(m_minorAxis);
    const double uv = m_majorAxis.dotProduct(m_minorAxis);
    // The determinant vanishes when the axes are parallel or one is zero. The direction cannot
    // then be split into parts along them, and nothing is appended.
    const double det = uu * vv - uv * uv;
    if (std::fabs(det) <= 1e-20)
        return;
    const double du = direction.dotProduct(m_majorAxis);
    const double dv = direction.dotProduct(m_minorAxis);
    const double cu = (du * vv - dv * uv) / det;
    const double cv = (dv * uu - du * uv) / det;
    // Scaling removes the size of the radii from the zero test below without turning the angle,
    // since x and y share one positive factor. With radii 1000 and 500 and cv = 1, x goes from
    // 1000 to 1000 · 1000 / 500000 = 2.
    const double scale = std::max(m_majorRadius, m_minorRadius);
    double x = m_majorRadius * cv;
    double y = -m_minorRadius * cu;
    if (scale > 0.0) {
        const double ab = m_majorRadius * m_minorRadius;
        if (ab > 0.0) {
            x *= scale / ab;
            y *= scale / ab;
        }
    }
    // A direction square to the arc's plane has no part in it, so no tangent can follow it.
    if (KtGeVector3d(x, y, 0.0).isZeroLength(KtGeContext::gTol))
        return;
    const double theta = polarAngle(x, y);
    // An ellipse has parallel tangents at opposite points, hence the second candidate half a turn
    // on. The values appended are not shifted to follow the arc's own start angle; evaluating a
    // point does not mind whole turns.
    const double candidates[2] = {theta, offsetFrom(theta + kPi, 0.0)};
    for (double t : candidates) {
        if (offsetFrom(t, start) <= m_includedAngle + 1e-10)
            params.append(t);
    }
}

// The cross product of the two normals lies in both planes, so the tangents found run parallel to
// the given plane: these are the points of extreme height over it. For parallel planes the product
// is zero and nothing is appended.
void KtGeEllipArc3dImp::inverseTangentPlane(const KtGePlanarEntImp &plane,
                                            KtArray<double> &params) const
{
    inverseTangent(plane.normal().crossProduct(normal()), params);
}

// Collects the parameters at which x, y or z can be extreme, for the two bounding methods to
// evaluate. centreOnly reports an arc shrunk to its centre, and params then gets nothing.
// radiusCounts also treats radii up to 1e-10 as zero.
void KtGeEllipArc3dImp::extremeParams(bool radiusCounts, KtArray<double> &params,
                                      bool &centreOnly) const
{
    const KtGeTol &tol = KtGeContext::gTol;
    bool zeroA = (m_majorAxis * m_majorRadius).isZeroLength(tol);
    bool zeroB = (m_minorAxis * m_minorRadius).isZeroLength(tol);
    if (radiusCounts) {
        zeroA = zeroA || std::fabs(m_majorRadius) <= 1e-10;
        zeroB = zeroB || std::fabs(m_minorRadius) <= 1e-10;
    }
    const double start = offsetFrom(m_startAngle, 0.0);
    auto onArc = [&](double t) { return offsetFrom(t, start) <= m_includedAngle + 1e-10; };

    centreOnly = false;
    if (zeroA && zeroB) {
        centreOnly = true;
        return;
    }
    if (zeroA || zeroB || m_majorAxis.isParallelTo(m_minorAxis, tol)) {
        // The arc lies on one line: its extremes are where the point along that line is extreme.
        double t0 = 0.0;
        // Without the major part the point moves as sin t along the minor axis, so it turns back
        // at a quarter and three quarters of a turn.
        if (zeroA)
            t0 = kPi / 2.0;
        else if (!zeroB) {
            // With parallel axes the position along the line is a cos t ± b sin t, the sign
            // telling whether the axes agree. Radii 3 and 4 on agreeing axes peak at atan2(4, 3),
            // about 0.927, where the reach is 3 · 0.6 + 4 · 0.8 = 5.
            const double sign = m_majorAxis.dotProduct(m_minorAxis) >= 0.0 ? 1.0 : -1.0;
            t0 = std::atan2(sign * m_minorRadius, m_majorRadius);
        }
        for (double t : {offsetFrom(t0, 0.0), offsetFrom(t0 + kPi, 0.0)}) {
            if (onArc(t))
                params.append(t);
        }
    } else {
        const KtGeVector3d n = normal();
        // Each cross product is a direction in the arc's plane along which one coordinate stands
        // still, so that coordinate is extreme where the tangent follows it. An arc parallel to XY
        // gets a zero vector for Z and needs no parameter there.
        inverseTangent(KtGeVector3d::kZAxis.crossProduct(n), params);
        inverseTangent(KtGeVector3d::kXAxis.crossProduct(n), params);
        inverseTangent(KtGeVector3d::kYAxis.crossProduct(n), params);
    }
    // An open arc can be widest at an end, where no tangent condition holds. A full ellipse has no
    // such ends.
    if (m_includedAngle < kTwoPi) {
        params.append(m_startAngle);
        params.append(endAng());
    }
}

// The caller owns the block returned. The corners start from the first point rather than from
// zero, which would drag the origin into the box.
KtGeBoundBlock3dImp *KtGeEllipArc3dImp::orthoBoundBlock() const
{
    KtArray<double> params;
    bool centreOnly = false;
    extremeParams(false, params, centreOnly);
    if (centreOnly)
        return new KtGeBoundBlock3dImp(m_center, m_center);
    if (params.length() == 0)
        return new KtGeBoundBlock3dImp();
    KtGePoint3d lo = evalPoint(params[0]);
    KtGePoint3d hi = lo;
    for (int i = 1; i < params.length(); ++i) {
        // Skips a repeated evaluation. A duplicate that is not adjacent gets through, but cannot
        // change a minimum or maximum.
        if (params[i] == params[i - 1])
            continue;
        const KtGePoint3d p = evalPoint(params[i]);
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return new KtGeBoundBlock3dImp(lo, hi);
}

// Adds to the extents it is given and does not reset them, so one object can gather several
// entities.
void KtGeEllipArc3dImp::getGeomExtents(KtGeExtents3d &extents) const
{
    KtArray<double> params;
    bool centreOnly = false;
    extremeParams(true, params, centreOnly);
    if (centreOnly) {
        extents.addPoint(m_center);
        return;
    }
    for (int i = 0; i < params.length(); ++i) {
        if (i > 0 && params[i] == params[i - 1])
            continue;
        extents.addPoint(evalPoint(params[i]));
    }
}

// Intersections ---------------------------------------------------------------------------------

bool KtGeEllipArc3dImp::intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                      KtGeCurveIntData &data, const KtGeTol &tol) const
{
    // Curves in space go to the general routine. The rest of the method relies on working in XY,
    // where the closed forms below apply.
    if (is3d()) {
        bool scratch = false;
        return Crv3dintersectWithCrv3d(*this, curve, projDir, data, scratch, tol);
    }

    // Each hit is stored with its parameter on this arc first and on the other curve second; the
    // reversal further down keeps to that order.
    auto record = [&](int count, const KtGePoint3d &p1, const KtGePoint3d &p2) {
        const KtGePoint3d pts[2] = {p1, p2};
        for (int i = 0; i < count && i < 2; ++i)
            data.addIntPoint(pts[i], paramOf(pts[i], tol), curve.paramOf(pts[i], tol),
                             KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined,
                             tol.pointTol());
        return count > 0;
    };

    int count = 0;
    bool flag = true;
    KtGePoint3d p1;
    KtGePoint3d p2;
    // Matched by class, so that 2D and 3D, circular and elliptical kinds all land here and the
    // hand-over below can never bounce back to an arc.
    if (const auto *otherArc = dynamic_cast<const KtGeEllipArc3dImp *>(&curve)) {
        const KtGeEllipArc3dImp &other = *otherArc;
        // Two circles have a closed solution with at most two points. If either is a true ellipse
        // there can be four, which p1 and p2 could not hold, so that method writes to data itself.
        if (isCircular(tol) && other.isCircular(tol)) {
            intersectWithArc(other, count, p1, p2, flag, tol);
            return record(count, p1, p2);
        }
        return intersectWithEllipArc(other, data, tol);
    }
    if (const auto *line = dynamic_cast<const KtGeLinearEnt3dImp *>(&curve)) {
        if (!intersectWithLine(*line, count, p1, p2, flag, tol))
            return false;
        return record(count, p1, p2);
    }
    // The other curve becomes the first operand in the handed-over call, so the roles in data are
    // swapped around it and restored afterwards, whether or not anything was found.
    data.reverseOrder();
    const bool found = curve.intersectWith(*this, projDir, data, tol);
    data.reverseOrder();
    return found;
}

bool KtGeEllipArc3dImp::intersectWithEllipArc(const KtGeEllipArc3dImp &other,
                                              KtGeCurveIntData &data, const KtGeTol &tol) const
{
    KtGeImpEntity3d *degenerate = nullptr;
    if (isDegenerate(degenerate, tol) && degenerate) {
        // isDegenerate hands over an object that this method must delete; the owner does so on
        // every way out. Anything that is not a point kind is cast to a linear entity, so a new
        // degenerate kind would need its own branch.
        std::unique_ptr<KtGeImpEntity3d> owner(degenerate);
        bool found = false;
        if (degenerate->type() == KtGe::kPointOnCurve3d
            || degenerate->type() == KtGe::kPointOnCurve2d) {
            const KtGePoint3d p = static_cast<KtGePointOnCurve3dImp *>(degenerate)->point();
            if (other.isOn(p, tol)) {
                data.addIntPoint(p, 0.0, 0.0, KtGe::kXConfigUndetermined,
                                 KtGe::kXConfigUndetermined, tol.pointTol());
                found = true;
            }
        } else {
            int count = 0;
            bool flag = true;
            KtGePoint3d p1;
            KtGePoint3d p2;
            other.intersectWithLine(static_cast<const KtGeLinearEnt3dImp &>(*degenerate), count, p1,
                                    p2, flag, tol);
            const KtGePoint3d pts[2] = {p1, p2};
            for (int i = 0; i < count && i < 2; ++i)
                data.addIntPoint(pts[i], 0.0, 0.0, KtGe::kXConfigUndetermined,
                                 KtGe::kXConfigUndetermined, tol.pointTol());
            found = count > 0;
        }
        return found;
    }

    // Solved about this ellipse's centre: the search's tolerance is then not below the
    // rounding of survey coordinates.
    ELLIPSEDATA mine = ellipseData();
    ELLIPSEDATA theirs = other.ellipseData();
    // With centres at (500000, 200000) and (500003, 200000), the solver sees (0,0) and (3,0). The
    // shift is added back before lifting, because both parameters are looked up in world
    // coordinates.
    const KtGeVector2d back(mine.center.x, mine.center.y);
    mine.center = KtGePoint2d(0.0, 0.0);
    theirs.center = theirs.center - back;
    KtArray<KtGePoint2d> points;
    EllipIntersect(mine, theirs, points, 1e-9);
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint3d p = lift(points[i] + back);
        data.addIntPoint(p, paramOf(p, tol), other.paramOf(p, tol), KtGe::kXConfigUndetermined,
                         KtGe::kXConfigUndetermined, tol.pointTol());
    }
    return points.length() > 0;
}

// Drops Z from centre and axes, then stretches the unit axes to the full radii. This describes the
// arc truly when its plane is parallel to XY; a tilted arc would lose its foreshortening. The
// ratio is set to 0 rather than dividing by a zero major radius.
ELLIPSEDATA KtGeEllipArc3dImp::ellipseData() const
{
    ELLIPSEDATA d;
    d.center = drop(m_center);
    const KtGeVector2d major = KtGeVector2d(m_majorAxis.x, m_majorAxis.y).normal();
    const KtGeVector2d minor = KtGeVector2d(m_minorAxis.x, m_minorAxis.y).normal();
    d.axis1 = major * m_majorRadius;
    d.axis2 = minor * m_minorRadius;
    d.radiusRatio = m_majorRadius > 0.0 ? m_minorRadius / m_majorRadius : 0.0;
    d.startParam = m_startAngle;
    d.endParam = endAng();
    d.majorRadius = m_majorRadius;
    d.minorRadius = m_minorRadius;
    d.isArc = 1;
    return d;
}

// Collapsed arcs are settled first, then arcs needing space geometry, and what remains goes to the
// planar routine. Read p1 and p2 only up to numInt: some ways out without a hit leave them as the
// caller passed them.
bool KtGeEllipArc3dImp::intersectWithArc(const KtGeEllipArc3dImp &arc, int &numInt, KtGePoint3d &p1,
                                         KtGePoint3d &p2, bool &flag, const KtGeTol &tol) const
{
    numInt = 0;
    flag = true;

    // A collapsed arc is met as the point or segment it has become.
    auto viaDegenerate = [&](const KtGeEllipArc3dImp &small, const KtGeEllipArc3dImp &big,
                             bool &handled) {
        KtGeImpEntity3d *degenerate = nullptr;
        // handled is separate from the result because a collapsed arc that misses the other is a
        // final answer too, and must not go on to the circle formulas.
        handled = small.isDegenerate(degenerate, tol);
        if (!handled || !degenerate)
            return false;
        std::unique_ptr<KtGeImpEntity3d> owner(degenerate);
        if (degenerate->type() == KtGe::kPointOnCurve3d
            || degenerate->type() == KtGe::kPointOnCurve2d) {
            const KtGePoint3d p = static_cast<KtGePointOnCurve3dImp *>(degenerate)->point();
            if (big.isOn(p, tol)) {
                p1 = p;
                numInt = 1;
            }
            return numInt > 0;
        }
        return big.intersectWith(static_cast<const KtGeLinearEnt3dImp &>(*degenerate), numInt, p1,
                                 p2, tol);
    };
    bool handled = false;
    bool found = viaDegenerate(*this, arc, handled);
    if (handled)
        return found;
    found = viaDegenerate(arc, *this, handled);
    if (handled)
        return found;

    // The planar routine below works in XY: it answers for arcs in one plane parallel to it.
    const KtGeTol wide = KtGeScaledTol::scaledNear(m_center, arc.m_center, tol);
    if (!normal().isParallelTo(KtGeVector3d::kZAxis, tol)
        || !arc.normal().isParallelTo(KtGeVector3d::kZAxis, tol)
        || std::fabs(m_center.z - arc.m_center.z) > wide.pointTol()) {
        numInt = meetArcsInSpace(*this, arc, p1, p2, tol);
        return numInt > 0;
    }

    // Angles from the world X axis, turned counter-clockwise for a clockwise arc.
    auto angles = [](const KtGeEllipArc3dImp &c, double &s, double &e) {
        // Mirroring the angles also swaps their roles, so that the sweep still runs upwards: a
        // clockwise range of 0.5 to 1.5 becomes -1.5 to -0.5.
        s = c.startAngFromXAxis();
        e = c.endAngFromXAxis();
        if (c.isClockWise()) {
            const double t = s;
            s = -e;
            e = -t;
        }
    };
    double s1 = 0.0;
    double e1 = 0.0;
    double s2 = 0.0;
    double e2 = 0.0;
    angles(*this, s1, e1);
    angles(arc, s2, e2);
    KtGePoint2d q1;
    KtGePoint2d q2;
    // The smaller circle goes in first, with its own angles beside it, so the points do not depend
    // on which arc the call was made on, save when the radii are equal.
    if (m_majorRadius < arc.m_majorRadius)
        AUXI_GE_FUN::ArcxArc(drop(m_center), m_majorRadius, s1, e1, drop(arc.m_center),
                             arc.m_majorRadius, s2, e2, numInt, q1, q2, KtGeContext::gTol);
    else
        AUXI_GE_FUN::ArcxArc(drop(arc.m_center), arc.m_majorRadius, s2, e2, drop(m_center),
                             m_majorRadius, s1, e1, numInt, q1, q2, KtGeContext::gTol);
    // A negative count would otherwise reach callers that use numInt as a number of points.
    if (numInt < 0)
        numInt = 0;
    p1 = numInt > 0 ? KtGePoint3d(q1.x, q1.y, m_center.z) : KtGePoint3d();
    p2 = numInt > 1 ? KtGePoint3d(q2.x, q2.y, m_center.z) : KtGePoint3d();
    return numInt > 0;
}

// Works in XY on an arc parallel to that plane. The carrier line is first tested for reach, then
// cut to a finite piece from A to B, which is met with the ellipse solver or with the circle
// formulas. Points are then held against both the piece and the sweep.
bool KtGeEllipArc3dImp::intersectWithLine(const KtGeLinearEnt3dImp &line, int &numInt,
                                          KtGePoint3d &p1, KtGePoint3d &p2, bool &flag,
                                          const KtGeTol &tol) const
{
    numInt = 0;
    flag = true;
    p1 = KtGePoint3d();
    p2 = KtGePoint3d();

    KtGeImpEntity3d *degenerate = nullptr;
    if (isDegenerate(degenerate, tol)) {
        std::unique_ptr<KtGeImpEntity3d> owner(degenerate);
        if (!degenerate)
            return false;
        if (degenerate->type() == KtGe::kPointOnCurve3d
            || degenerate->type() == KtGe::kPointOnCurve2d) {
            const KtGePoint3d p = static_cast<KtGePointOnCurve3dImp *>(degenerate)->point();
            if (line.isOn(p, tol)) {
                p1 = p;
                numInt = 1;
            }
        } else if (line.intersectWith(static_cast<const KtGeLinearEnt3dImp &>(*degenerate), p1,
                                      tol)) {
            numInt = 1;
        }
        return numInt > 0;
    }

    // The caller's line and arc are left as they are: the 2D computation below works on plain
    // coordinates taken from them.
    const KtGePoint2d base = drop(line.pointOnLine());
    const KtGeVector3d velocity = line.velocity();
    const KtGeVector2d dir(velocity.x, velocity.y);
    const double dirLen = dir.length();
    // A line without extent in XY is seen as a single point, and dividing by its length below
    // would fail. That point, lifted to the arc's plane, is the one possible hit.
    if (dirLen <= tol.pointTol()) {
        const KtGePoint3d p = lift(base);
        if (isOn(p, tol)) {
            p1 = p;
            numInt = 1;
        }
        return numInt > 0;
    }

    const double a = m_majorRadius;
    const KtGePoint2d centre = drop(m_center);
    // Survey coordinates carry their rounding into every distance compared below.
    const KtGeTol wide = KtGeScaledTol::scaledNear(m_center, line.pointOnLine(), tol);
    const double pointTol = wide.pointTol();
    double dist = 0.0;
    KtGePoint2d foot;
    AUXI_GE_FUN::PtLineDist(centre, base, base + dir, &dist, foot);
    // No point of the arc lies further from the centre than the major radius, so this quick
    // rejection holds for ellipses too.
    if (dist > a + std::max(1e-10, pointTol))
        return false;
    // An unbounded end is replaced by one two radii past the foot; a chord reaches at most one.
    // With base (0,0), direction (2,0), centre (10,0) and radius 3, tf is 5 and the range 2 to 8,
    // so the piece spans x = 4 to 16 and covers the circle's 7 to 13.
    const double tf = (foot - base).dotProduct(dir) / (dirLen * dirLen);
    const KtGeInterval &range = line.storedInterval();
    const double lower = range.isBoundedBelow() ? range.lowerBound() : tf - 2.0 * a / dirLen;
    const double upper = range.isBoundedAbove() ? range.upperBound() : tf + 2.0 * a / dirLen;
    const KtGePoint2d A = base + dir * lower;
    const KtGePoint2d B = base + dir * upper;

    if (!isCircular(tol)) {
        // Solved about the ellipse's centre, so that the search's tolerance is not below the
        // rounding of survey coordinates.
        ELLIPSEDATA mine = ellipseData();
        mine.center = KtGePoint2d(0.0, 0.0);
        ELLIPSEDATA seg;
        // The segment is described as A + t (B - A) with t from 0 to 1, and isArc = 0 tells it
        // apart from an ellipse. Its start is taken relative to the ellipse's centre, like the
        // ellipse itself.
        seg.center = KtGePoint2d(A.x - centre.x, A.y - centre.y);
        seg.axis1 = B - A;
        seg.endParam = 1.0;
        seg.isArc = 0;
        KtArray<KtGePoint2d> points;
        EllipIntersect(mine, seg, points, 1e-9);
        numInt = std::min(points.length(), 2);
        const KtGeVector2d back(centre.x, centre.y);
        if (numInt > 0)
            p1 = lift(points[0] + back);
        if (numInt > 1)
            p2 = lift(points[1] + back);
        return numInt > 0;
    }

    double h = 0.0;
    KtGePoint2d F;
    if (AUXI_GE_FUN::PtLineDist(centre, A, B, &h, F) < 0)
        return false;
    if (h > a + std::max(1e-10, pointTol))
        return false;

    const KtGeVector2d AB = B - A;
    KtGePoint2d candidates[2];
    int nCand = 0;
    // Near tangency the quadratic would give two close points or none, depending on rounding; the
    // foot of the perpendicular is taken as the one touching point.
    if (std::fabs(h - a) <= pointTol) {
        candidates[nCand++] = F;
    } else if (h / a <= tol.pointTol()) {
        // A line through the centre meets the circle one radius either way along it, with no
        // quadratic needed.
        const KtGeVector2d step = AB * (a / AB.length());
        candidates[nCand++] = centre + step;
        candidates[nCand++] = centre - step;
    } else {
        // Solves |A + t·AB - centre|² = a². For centre (0,0), radius 5, A = (-10,3) and B =
        // (10,3), the terms are 400, -400 and 84 and the root is 160, so t is 0.7 and 0.3 and the
        // points are (4,3) and (-4,3).
        const double alpha = AB.dotProduct(AB);
        const double beta = 2.0 * AB.dotProduct(A - centre);
        const double gamma = (A - centre).dotProduct(A - centre) - a * a;
        const double disc = beta * beta - 4.0 * alpha * gamma;
        if (disc < 0.0)
            return false;
        const double root = std::sqrt(disc);
        candidates[nCand++] = A + AB * ((root - beta) / (2.0 * alpha));
        candidates[nCand++] = A + AB * (-(beta + root) / (2.0 * alpha));
    }

    double s = startAngFromXAxis();
    double e = endAngFromXAxis();
    if (isClockWise()) {
        const double t = s;
        s = -e;
        e = -t;
    }
    s = offsetFrom(s, 0.0);
    double span = offsetFrom(e, s);
    // A full circle's start and end coincide after reduction, so a zero span stands for a whole
    // turn.
    if (span <= 1e-10)
        span = kTwoPi;
    // A tolerance along the line in length units, whatever the line's parameter scale.
    const double paramTol = pointTol / AB.length();
    // Turns the length tolerance into an angle at this radius, so the slack at the arc's ends is
    // the same distance for small and large arcs.
    const double angleTol = a > 0.0 ? pointTol / a : pointTol;
    KtGePoint3d *outs[2] = {&p1, &p2};
    for (int i = 0; i < nCand; ++i) {
        const KtGePoint2d &X = candidates[i];
        // Position along the piece, 0 at A and 1 at B. Dividing by the larger component avoids a
        // zero divisor for vertical or horizontal lines.
        const double along =
                std::fabs(AB.x) >= std::fabs(AB.y) ? (X.x - A.x) / AB.x : (X.y - A.y) / AB.y;
        if (along <= -paramTol || along >= 1.0 + paramTol)
            continue;
        const double off = offsetFrom(polarAngle(X.x - centre.x, X.y - centre.y), s);
        // The second test admits a point lying just before the start, whose offset wraps round to
        // nearly a full turn. numInt doubles as the next free output, and two candidates at most
        // fit the two outputs.
        if (off < span + angleTol || off > kTwoPi - angleTol)
            *outs[numInt++] = lift(X);
    }
    return numInt > 0;
}

// Handles an arc tilted anyhow in space, unlike the planar method above. It collects candidates on
// the full ellipse and the carrier line, then filters them by the arc's sweep and the line's
// bounds.
bool KtGeEllipArc3dImp::intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                                      KtGePoint3d &p2, const KtGeTol &tol) const
{
    numInt = 0;
    p1 = KtGePoint3d();
    p2 = KtGePoint3d();
    if (m_includedAngle <= 1e-10 || m_majorAxis.isZeroLength(tol) || m_minorAxis.isZeroLength(tol)
        || m_majorRadius <= tol.pointTol() || m_minorRadius <= tol.pointTol())
        return false;

    // Work in the arc's frame, where the ellipse is x²/a² + y²/b² = 1 in the plane z = 0.
    const KtGeVector3d n = normal();
    // The second axis is built from the normal instead of taken from the stored minor axis, so it
    // is square to the major one. The dot products below are lengths only if the major axis has
    // unit length.
    const KtGeVector3d yAxis = n.crossProduct(m_majorAxis).normal();
    const KtGeVector3d d3 = line.velocity();
    const KtGeVector3d rel = line.pointOnLine() - m_center;
    const double px = rel.dotProduct(m_majorAxis);
    const double py = rel.dotProduct(yAxis);
    const double pz = rel.dotProduct(n);
    const double dx = d3.dotProduct(m_majorAxis);
    const double dy = d3.dotProduct(yAxis);
    const double dz = d3.dotProduct(n);
    const double a = m_majorRadius;
    const double b = m_minorRadius;
    const KtGePoint3d base = line.pointOnLine();
    // Far from the origin the line's direction and base carry the rounding of their
    // coordinates: a line drawn in the arc's plane is taken as lying in it when its height
    // stays within the scaled tolerance across the arc's extent.
    const KtGeTol wide = KtGeScaledTol::scaledNear(m_center, base, tol);
    const double inPlaneLen2 = dx * dx + dy * dy;
    // The line's parameter nearest the centre, seen in the arc's plane; reach is the parameter
    // distance covering two major radii. The line counts as lying in the plane if it is low at
    // that foot and climbs little over the reach: with radius 100 and a climb of 1e-9 per unit the
    // change is 2e-7.
    const double tFoot = inPlaneLen2 > 0.0 ? -(px * dx + py * dy) / inPlaneLen2 : 0.0;
    const double reach = inPlaneLen2 > 0.0 ? 2.0 * a / std::sqrt(inPlaneLen2) : 0.0;
    const bool inPlane = std::fabs(pz + dz * tFoot) <= wide.pointTol()
                         && std::fabs(dz) * reach <= wide.pointTol();

    int count = 0;
    KtGePoint3d cand[2];
    if (d3.isZeroLength(tol)) {
        // A line without direction is treated as its base point, which the filters below then
        // accept or drop.
        cand[count++] = base;
    } else if (!inPlane && std::fabs(dz) > tol.vectorTol() * d3.length()) {
        // The line pierces the plane once.
        cand[count++] = base + d3 * (-pz / dz);
    } else if (inPlane || std::fabs(pz) <= wide.pointTol()) {
        double roots[2] = {0.0, 0.0};
        // The line is put into the ellipse equation. For radii 5 and 3 and a line through the
        // centre along X with unit speed, the terms are 1/25, 0 and -1, and Quadratic gives -5 and
        // 5.
        const double qa = dx * dx / (a * a) + dy * dy / (b * b);
        const double qb = 2.0 * (px * dx / (a * a) + py * dy / (b * b));
        double qc = px * px / (a * a) + py * py / (b * b) - 1.0;
        int kind = Quadratic(roots, qa, qb, qc);
        if (kind == 0) {
            // A line that misses the ellipse by less than the tolerance touches it.
            const double t = roots[0];
            const KtGePoint3d p = base + d3 * t;
            // Measures the gap between the line's closest place and the ellipse point at the
            // parameter found for it, since the discriminant itself is not a distance and cannot
            // be compared with a tolerance.
            if (evalPoint(paramOf(p, tol)).distanceTo(p) <= wide.pointTol())
                cand[count++] = p;
        } else if (kind > 0) {
            cand[count++] = base + d3 * roots[0];
            if (kind == 2)
                cand[count++] = base + d3 * roots[1];
        }
    }
    numInt = count;
    p1 = cand[0];
    p2 = cand[1];
    numInt = keepIf(numInt, p1, p2, [&](const KtGePoint3d &p) { return isOn(p, wide); });
    // The entity's own isOn answers for its carrier line; its bounds are checked as well so a
    // segment or ray does not report points beyond its ends.
    numInt = keepIf(numInt, p1, p2, [&](const KtGePoint3d &p) {
        return line.isOn(p, wide) && line.isWithinBounds(p, wide);
    });
    return numInt > 0;
}

// Solves for the whole ellipse, then filters by sweep and by the plane. A parallel plane gives
// false even when the arc lies in it, as there is no isolated point to report.
bool KtGeEllipArc3dImp::intersectWith(const KtGePlanarEntImp &plane, int &numInt, KtGePoint3d &p1,
                                      KtGePoint3d &p2, const KtGeTol &tol) const
{
    numInt = 0;
    p1 = KtGePoint3d();
    p2 = KtGePoint3d();
    if (m_majorRadius <= tol.pointTol() || m_minorRadius <= tol.pointTol())
        return false;
    const KtGeVector3d pn = plane.normal();
    if (pn.isParallelTo(normal(), tol))
        return false;
    // The signed height over the plane along the arc is A·n cos t + B·n sin t + (C - P)·n.
    const double ca = (m_majorAxis * m_majorRadius).dotProduct(pn);
    const double cb = (m_minorAxis * m_minorRadius).dotProduct(pn);
    // For a radius 5 circle centred at the origin with axes X and Z, and the plane z = 3, the
    // terms are 0, 5 and -3. So sin t is 0.6, t is about 0.644 and 2.498, and the points are
    // (4,0,3) and (-4,0,3).
    const double cc = (m_center - plane.pointOnPlane()).dotProduct(pn);
    int count = 0;
    double t1 = 0.0;
    double t2 = 0.0;
    if (AUXI_GE_FUN::SolveTrigEquation(ca, cb, cc, count, t1, t2) < 0 || count == 0)
        return false;
    // Equal solutions mean that the plane just touches the ellipse; they are reported once.
    numInt = std::fabs(t1 - t2) <= 1e-12 ? 1 : 2;
    p1 = evalPoint(t1);
    p2 = numInt > 1 ? evalPoint(t2) : KtGePoint3d();
    const KtGeTol wide = KtGeScaledTol::scaledNear(m_center, plane.pointOnPlane(), tol);
    numInt = keepIf(numInt, p1, p2, [&](const KtGePoint3d &p) { return isOn(p, wide); });
    numInt = keepIf(numInt, p1, p2, [&](const KtGePoint3d &p) { return plane.isOn(p, wide); });
    return numInt > 0;
}

// Hull boxes ------------------------------------------------------------------------------------

namespace {

// Meet of the lines p + s·dp and q + r·dq; false when they are parallel.
bool meetOfLines(const KtGePoint2d &p, const KtGeVector2d &dp, const KtGePoint2d &q,
                 const KtGeVector2d &dq, KtGePoint2d &result)
{
    // Divided by both lengths the cross product is the sine of the angle between the lines, so the
    // parallel test does not depend on how long the directions are.
    const double cross = dp.x * dq.y - dp.y * dq.x;
    const double scale = dp.length() * dq.length();
    if (scale <= 0.0 || std::fabs(cross) <= KtGeContext::gTol.vectorTol() * scale)
        return false;
    const KtGeVector2d w = q - p;
    // With p = (0,0), dp = (1,0), q = (3,1) and dq = (0,2), cross is 2 and s is 6 / 2 = 3, giving
    // (3,0).
    const double s = (w.x * dq.y - w.y * dq.x) / cross;
    result = p + dp * s;
    return true;
}

} // namespace

// The hull polygon is the two end points and the two places where the middle tangent cuts the end
// tangents. A unit quarter circle gives (1,0), (1,0.414), (0.414,1), (0,1). A full turn fails
// because all three tangents are parallel. Returns 0 on success and 14 on failure.
int KtGeEllipArc3dImp::MakeEllipHullOrg(KtArray<KtGePoint2d> &points, double t0, double t1) const
{
    const double tm = (t0 + t1) / 2.0;
    KtArray<KtGeVector3d> d0;
    KtArray<KtGeVector3d> dm;
    KtArray<KtGeVector3d> d1;
    const KtGePoint2d P0 = drop(evalPoint(t0, 1, d0));
    const KtGePoint2d Pm = drop(evalPoint(tm, 1, dm));
    const KtGePoint2d P1 = drop(evalPoint(t1, 1, d1));
    KtGePoint2d X1;
    KtGePoint2d X2;
    if (!meetOfLines(P0, KtGeVector2d(d0[0].x, d0[0].y), Pm, KtGeVector2d(dm[0].x, dm[0].y), X1))
        return 14;
    if (!meetOfLines(Pm, KtGeVector2d(dm[0].x, dm[0].y), P1, KtGeVector2d(d1[0].x, d1[0].y), X2)) {
        points.setLogicalLength(0);
        return 14;
    }
    points.setLogicalLength(0);
    points.append(P0);
    points.append(X1);
    points.append(X2);
    points.append(P1);
    return 0;
}

int KtGeEllipArc3dImp::MakeHullForEllip(KtHULLBOX &hull, HULLTYPE hullType, double t0,
                                        double t1) const
{
    KtArray<KtGePoint2d> points;
    if (MakeEllipHullOrg(points, t0, t1) != 0)
        return 14;
    if (!ktBuildHullByKind(hull, points, hullType))
        return 14;
    return 0;
}

// Appends one box for an open arc or two for a closed one, each with a split limit and tolerance
// drawn from its own flatness.
void KtGeEllipArc3dImp::SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType,
                                       double tol) const
{
    // The arc itself is left alone: the normalised sweep is a local copy.
    double start = 0.0;
    double sweep = m_includedAngle;
    AUXI_GE_FUN::NormAng(&start, &sweep);
    // A full turn can come back from normalising as zero; it must not be read as an empty sweep.
    if (std::fabs(sweep) <= 1e-10)
        sweep = kTwoPi;
    const double s = m_startAngle;
    const double e = m_startAngle + sweep;
    const bool closed = isClosed(KtGeContext::gTol);
    // A closed ellipse is halved, since a hull over a full turn has parallel end and middle
    // tangents and could not be built.
    const double spans[2][2] = {{s, closed ? s + sweep / 2.0 : e}, {s + sweep / 2.0, e}};
    const int boxes = closed ? 2 : 1;
    const double levelTol = tol > 0.0 ? tol : KtGeContext::gTol.pointTol();
    for (int i = 0; i < boxes; ++i) {
        KtHULLBOX hull;
        hull.m_tol = KtGeContext::gTol.pointTol();
        hull.m_nSplitLimit = -1;
        if (MakeHullForEllip(hull, hullType, spans[i][0], spans[i][1]) != 0) {
            // The hull's arrays are freed here only while no pool is in use.
            if (KtHULLBOX::s_nPoolUsingRef <= 0)
                FreeHullArrays(hull);
            // If the second half fails, the first is dropped as well, so that half an ellipse is
            // not passed off as the whole.
            if (i == 1)
                ClearHullGroup(hulls);
            return;
        }
        const double measure = GetMaxLenSqdOfCtrlPts(*hull.m_pCtrlPoints);
        if (measure < 0.0) {
            hull.m_nSplitLimit = 0;
            hull.m_tol = -measure * 1e-8;
        } else {
            // The base-4 logarithm of the ratio of flatness to tolerance; a piece already
            // flatter than the tolerance is not split.
            const double ratio = 6.0 * measure / (4.0 * levelTol);
            // The factor turns a base-10 logarithm into base 4. A ratio of 100 gives 2 · 1.661 =
            // 3.32, cut to 3 levels; the cap keeps the conversion to int in range.
            hull.m_nSplitLimit = ratio > 1.0 ? static_cast<int>(
                                         std::min(std::log10(ratio) * 1.660964047443681, 1000.0))
                                             : 0;
            hull.m_tol = measure * 1e-8;
        }
        hulls.push_back(hull);
    }
}

// Splits a four-point hull at the middle parameter without working out new tangent meets: the
// parent's tangent legs are shortened by a factor, and the halves share the middle point. A hull
// with any other number of points is refused.
bool KtGeEllipArc3dImp::UnitPlt(KtHULLBOX &hull, KtHULLBOX &half1, KtHULLBOX &half2,
                                HULLTYPE hullType) const
{
    if (hull.m_pCtrlPoints == nullptr || hull.m_pCtrlPoints->length() != 4)
        return false;
    if (half1.Alloc() == nullptr || half2.Alloc() == nullptr)
        return false;
    const KtArray<KtGePoint2d> &parent = *hull.m_pCtrlPoints;
    const KtGePoint2d P0 = parent[0];
    const KtGePoint2d X1 = parent[1];
    const KtGePoint2d X2 = parent[2];
    const KtGePoint2d P1 = parent[3];

    // The planar hull works in XY: its points are lifted to the arc's height to find their
    // parameters.
    double t0 = paramOf(KtGePoint3d(P0.x, P0.y, m_center.z));
    double t1 = paramOf(KtGePoint3d(P1.x, P1.y, m_center.z));
    if (isClosed(KtGeContext::gTol)) {
        // On a closed ellipse the seam point has two parameters. It must read as the end for P1
        // and as the start for P0, or the piece would get the wrong length.
        if (std::fabs(t1 - m_startAngle) <= 1e-10)
            t1 += kTwoPi;
        if (std::fabs(t0 - endAng()) <= 1e-10)
            t0 -= kTwoPi;
    }
    // A piece crossing the zero angle gets its end lifted by a turn: 3π/2 to 0 becomes 3π/2 to 2π,
    // with its middle at 7π/4.
    if (t1 <= t0)
        t1 += kTwoPi;
    const double tm = (t0 + t1) / 2.0;
    const KtGePoint2d Pm = drop(evalPoint(tm));

    const double q = std::tan((tm - t0) / 4.0);
    // On a circle the exact ratio of the half's tangent leg to the parent's is 0.5 - 0.5 q², by
    // the double-angle formula for the tangent; 0.51 lengthens it slightly. For a quarter arc q is
    // about 0.199 and f about 0.490, against an exact 0.480.
    const double f = 0.51 - 0.5 * q * q;
    const double o = ((X1 - P0) * f).length();
    KtGeVector2d w = X2 - X1;
    const double wLen = w.length();
    if (wLen > 0.0)
        w = w * (1.0 / wLen);

    KtArray<KtGePoint2d> first;
    first.append(P0);
    first.append(P0 + (X1 - P0) * f);
    first.append(Pm - w * o);
    first.append(Pm);
    KtArray<KtGePoint2d> second;
    second.append(Pm);
    second.append(Pm + w * o);
    second.append(P1 + (X2 - P1) * f);
    second.append(P1);
    const bool built1 = ktBuildHullByKind(half1, first, hullType);
    const bool built2 = ktBuildHullByKind(half2, second, hullType);
    return built1 || built2;
}

// Projection ------------------------------------------------------------------------------------

KtGeEntity3d *KtGeEllipArc3dImp::project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                                         const KtGeTol &tol) const
{
    // Any plane implementation is accepted: internal planes have no facade to ask for.
    const KtGeVector3d pn = projPlane.normal();
    const double dn = projDir.dotProduct(pn);
    const double dLen = projDir.length();
    // A direction lying in the plane never reaches it, and dn is a divisor below, so both this and
    // a zero direction end in null.
    if (dLen <= tol.vectorTol() || std::fabs(dn) <= 1e-10 * dLen)
        return nullptr;
    const KtGePoint3d origin = projPlane.pointOnPlane();
    // Slides a point along the direction until it is on the plane; the direction's length cancels
    // out. For the plane z = 0, direction (1,0,-1) and point (0,0,5), the step is 5 / -1 = -5 and
    // the image is (5,0,0).
    auto along = [&](const KtGePoint3d &p) {
        return p - projDir * ((p - origin).dotProduct(pn) / dn);
    };

    const KtGeVector3d n = normal();
    if (std::fabs(projDir.dotProduct(n)) <= tol.vectorTol() * dLen) {
        // The arc is seen edge on: the segment spans the two images furthest apart among the
        // end points and the points whose tangent runs along the direction.
        KtArray<KtGePoint3d> images;
        images.append(along(startPoint()));
        images.append(along(endPoint()));
        KtArray<double> params;
        inverseTangent(projDir, params);
        for (int i = 0; i < params.length(); ++i)
            images.append(along(evalPoint(params[i])));
        int bi = 0;
        int bj = 1;
        // Starting below zero lets even coincident images set a pair. There are at most four
        // images, so trying all pairs is cheap.
        double best = -1.0;
        for (int i = 0; i < images.length(); ++i) {
            for (int j = i + 1; j < images.length(); ++j) {
                const double d = images[i].distanceTo(images[j]);
                if (d > best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        }
        return new KtGeLineSeg3d(images[bi], images[bj]);
    }

    // The image of the point at t is C' + cos t·A'' + sin t·B'': the projected semi-axes are
    // conjugate semi-diameters of the image, turned into principal axes below.
    KtGeVector3d A2;
    KtGeVector3d B2;
    if (!AUXI_GE_FUN::ProjectVector(projPlane, m_majorAxis * m_majorRadius, projDir, A2, tol)
        || !AUXI_GE_FUN::ProjectVector(projPlane, m_minorAxis * m_minorRadius, projDir, B2, tol))
        return nullptr;
    KtGeEllipArc3dImp image(*this);
    image.m_center = along(m_center);
    KtGeVector3d unitA;
    KtGeVector3d unitB;
    double lenA = A2.length();
    double lenB = B2.length();
    // Both lengths are divisors just below, and an axis projected to nothing would leave no
    // ellipse.
    if (lenA <= tol.pointTol() || lenB <= tol.pointTol())
        return nullptr;
    image.m_majorAxis = A2 * (1.0 / lenA);
    image.m_minorAxis = B2 * (1.0 / lenB);
    image.m_majorRadius = lenA;
    image.m_minorRadius = lenB;
    // Starts as a failure, so the image is accepted only if the call reports success explicitly.
    KtGe::ErrorCondition error = KtGe::kThisZero;
    image.orthogonolizeAxes(tol, error);
    if (error != KtGe::kOk)
        return nullptr;
    if (image.m_majorRadius < image.m_minorRadius) {
        // Keep the longer semi-axis as the major one; the sweep turns the same way.
        const KtGeVector3d major = image.m_majorAxis;
        const double radius = image.m_majorRadius;
        image.m_majorAxis = image.m_minorAxis;
        image.m_majorRadius = image.m_minorRadius;
        // Negating the old major axis and moving the start back a quarter turn leaves the traced
        // points alone: with t' = t - π/2, cos t' is sin t and -sin t' is cos t, so each axis
        // keeps its old factor.
        image.m_minorAxis = -major;
        image.m_minorRadius = radius;
        image.m_startAngle -= kPi / 2.0;
    }
    return new KtGeEllipArc3d(image.m_center, image.m_majorAxis, image.m_minorAxis,
                              image.m_majorRadius, image.m_minorRadius, image.m_startAngle,
                              image.endAng());
}

KtGeEntity3d *KtGeEllipArc3dImp::orthoProject(const KtGePlaneImp &projPlane,
                                              const KtGeTol &tol) const
{
    return project(projPlane, projPlane.normal(), tol);
}

// Closest point to a plane ----------------------------------------------------------------------

KtGePoint3d KtGeEllipArc3dImp::closestPointToPlane(const KtGePlanarEntImp &plane,
                                                   KtGePoint3d &pntOnPlane,
                                                   const KtGeTol &tol) const
{
    // Finds the point on the plane that goes with an arc point, turning to the closest point when
    // the projection fails.
    auto partner = [&](const KtGePoint3d &p) {
        KtGePoint3d foot = p;
        if (!plane.project(p, foot, tol))
            foot = plane.closestPointTo(p, tol);
        return foot;
    };
    if (m_majorRadius <= tol.pointTol() && m_minorRadius <= tol.pointTol()) {
        pntOnPlane = partner(m_center);
        return m_center;
    }
    const KtGeVector3d pn = plane.normal();
    if (pn.isParallelTo(normal(), tol)) {
        // Every point of the arc is equally far: the start point is one of them (the centre,
        // which is not on the arc, would not be).
        const KtGePoint3d p = startPoint();
        pntOnPlane = partner(p);
        return p;
    }

    int count = 0;
    KtGePoint3d p1;
    KtGePoint3d p2;
    // A common point has distance zero and cannot be beaten. Past this test the search is for the
    // lowest height on the arc.
    if (intersectWith(plane, count, p1, p2, tol)) {
        pntOnPlane = p1;
        return p1;
    }

    // The signed height over the plane is h(t) = ca cos t + cb sin t + cc; on the arc its
    // smallest magnitude is at an end or at an extreme of h within the arc.
    const double ca = (m_majorAxis * m_majorRadius).dotProduct(pn);
    const double cb = (m_minorAxis * m_minorRadius).dotProduct(pn);
    const double cc = (m_center - plane.pointOnPlane()).dotProduct(pn);
    auto height = [&](double t) { return std::fabs(ca * std::cos(t) + cb * std::sin(t) + cc); };
    const double start = offsetFrom(m_startAngle, 0.0);
    double best = endAng();
    double bestHeight = height(best);
    if (height(m_startAngle) < bestHeight) {
        best = m_startAngle;
        bestHeight = height(best);
    }
    // The derivative of the height is zero here and half a turn on. With ca = 3, cb = 4 and cc =
    // 10 the heights are 15 and 5, so the second wins if it lies within the sweep.
    const double extreme = std::atan2(cb, ca);
    for (double t : {extreme, extreme + kPi}) {
        if (offsetFrom(t, start) <= m_includedAngle + 1e-10 && height(t) < bestHeight) {
            best = t;
            bestHeight = height(t);
        }
    }
    const KtGePoint3d p = evalPoint(best);
    pntOnPlane = partner(p);
    return p;
}

// Oriented block --------------------------------------------------------------------------------

KtGeBoundBlock3dImp *KtGeEllipArc3dImp::boundBlock(const KtGeInterval &range) const
{
    const KtGeTol &tol = KtGeContext::gTol;
    // A copy takes the interval, so this arc stays as it is.
    KtGeEllipArc3dImp arc(*this);
    auto *block = new KtGeBoundBlock3dImp();
    block->swell(1e-8);
    const KtGeVector3d A = m_majorAxis * m_majorRadius;
    const KtGeVector3d B = m_minorAxis * m_minorRadius;
    const KtGeVector3d zero(0, 0, 0);

    KtGeImpEntity3d *degenerate = nullptr;
    const bool isDegen = arc.isDegenerate(degenerate, tol);
    // Only the yes or no is needed, so the object handed back is deleted at once; deleting null is
    // harmless.
    delete degenerate;
    if (isDegen) {
        // The radii are kept, so a flattened ellipse is still covered along its remaining axis.
        block->set(m_center - A - B, 2.0 * A, 2.0 * B, zero);
        return block;
    }
    arc.setInterval(range);
    // A full ellipse is covered by the parallelogram on its axes: radii 2 and 1 about the origin
    // give the corner (-2,-1) with sides of 4 and 2.
    if (arc.isClosed(tol)) {
        block->set(m_center - A - B, 2.0 * A, 2.0 * B, zero);
        return block;
    }

    const KtGePoint3d S = arc.startPoint();
    const KtGePoint3d E = arc.endPoint();
    const KtGeVector3d c = E - S;
    const KtGeVector3d p = c.crossProduct(m_majorAxis.crossProduct(m_minorAxis));
    // Without a usable chord there is no direction for the block and cc below would be zero, so
    // the box of the two end points is used.
    if (p.length() <= tol.vectorTol()) {
        block->set(KtGePoint3d(std::min(S.x, E.x), std::min(S.y, E.y), std::min(S.z, E.z)),
                   KtGePoint3d(std::max(S.x, E.x), std::max(S.y, E.y), std::max(S.z, E.z)));
        return block;
    }
    const KtGeVector3d pu = p * (1.0 / p.length());
    // Along pu the arc point moves as beta cos t + alpha sin t, so its extremes are where cos and
    // sin are ±beta / r and ±alpha / r. The one within the arc becomes the apex, and the point at
    // mid sweep stands in if neither is.
    const double beta = pu.dotProduct(A);
    const double alpha = pu.dotProduct(B);
    const double r = std::sqrt(alpha * alpha + beta * beta);
    KtGePoint3d apex = arc.evalPoint(arc.startAng() + arc.m_includedAngle / 2.0);
    if (r > 0.0) {
        const KtGeVector3d offset = -(beta / r) * A - (alpha / r) * B;
        if (arc.isWithinBounds(m_center + offset, tol))
            apex = m_center + offset;
        else if (arc.isWithinBounds(m_center - offset, tol))
            apex = m_center - offset;
    }

    // Foot of q on the line through base along c.
    const double cc = c.dotProduct(c);
    auto foot = [&](const KtGePoint3d &q, const KtGePoint3d &base) {
        return base + c * ((q - base).dotProduct(c) / cc);
    };
    const double delta = c.dotProduct(A);
    const double gamma = c.dotProduct(B);
    const double r2 = std::sqrt(gamma * gamma + delta * delta);
    KtGePoint3d Q1 = S;
    KtGePoint3d Q2 = E;
    if (r2 > 0.0) {
        // These are the extremes along the chord. An arc longer than a half turn can bulge past
        // its own ends, and the base side must then reach out to the bulge; otherwise the end
        // point itself bounds it.
        KtGePoint3d e1 = m_center + (-(delta / r2) * A - (gamma / r2) * B);
        KtGePoint3d e2 = m_center - (-(delta / r2) * A - (gamma / r2) * B);
        if ((e1 - e2).dotProduct(c) > 0.0)
            std::swap(e1, e2);
        Q1 = arc.isWithinBounds(e1, tol) ? foot(e1, S) : S;
        Q2 = arc.isWithinBounds(e2, tol) ? foot(e2, S) : E;
    }
    // The second side runs from the base square up to the level of the apex, and the third is zero
    // because the arc is flat. A unit half circle from (1,0) to (-1,0) gives the corner (1,0) with
    // sides (-2,0) and (0,1).
    block->set(Q1, Q2 - Q1, foot(Q1, apex) - Q1, zero);
    return block;
}
