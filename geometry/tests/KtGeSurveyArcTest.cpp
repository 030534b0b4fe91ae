// Arcs, ellipses, bulge chains, matrices and analytic surfaces at survey coordinates: each case
// runs the same figure near the origin and translated to 1e5, 1e6 and 1e7, against an answer
// computed here (closed form, or dense sampling and refinement). Also the hostile inputs that
// once crashed or hung, and the inputs the geometry fuzzer found.
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeCurveCurveInt2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGeSphere.h"
#include "KtGeTorus.h"
#include "PvGeFuzzDrive.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSurveyPi = 3.14159265358979323846;

// What a computed position at this offset may be off by: the rounding of a few coordinates of
// that magnitude, never below the size-relative floor.
double surveyTol(double offset, double floor)
{
    // With a floor of 1e-9, an offset of 1e5 gives about 1.4e-9 and 1e7 gives about 1.4e-7; for
    // small offsets the floor wins.
    return std::max(floor, 64.0 * DBL_EPSILON * offset);
}

KtGePoint3d shifted(double offset, double x, double y, double z)
{
    return KtGePoint3d(offset + x, offset + y, offset + z);
}

// A unit frame (u, v, n) around the given normal.
void frameAround(const KtGeVector3d &normal, KtGeVector3d &u, KtGeVector3d &v, KtGeVector3d &n)
{
    // The order matters, as each vector is built from the ones before it. The given normal must
    // not be zero; v = n x u makes the frame right-handed.
    n = normal.normal();
    u = n.perpVector().normal();
    v = n.crossProduct(u);
}

// ---- item cases --------------------------------------------------------------------------------

// A point within tolerance of an arc's end maps to that end, not a turn away.
void arcParamOfOwnEnds(double offset)
{
    const KtGeCircArc3d fixed(shifted(offset, 1.5, -2.5, 0.0), KtGeVector3d::kZAxis,
                              KtGeVector3d::kXAxis, 0.7, 0.0, 0.6);
    EXPECT_NEAR(fixed.paramOf(fixed.endPoint()), 0.6, 1e-6);
    EXPECT_NEAR(fixed.paramOf(fixed.startPoint()), 0.0, 1e-6);

    // The fixed seed repeats the same arcs on every run, so a failure can be reproduced.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int wrong = 0;
    for (int i = 0; i < 200; ++i) {
        KtGeVector3d u, v, n;
        // The z component stays between 0.5 and 2.5, so the normal cannot vanish.
        frameAround(KtGeVector3d(unit(rng), unit(rng), 1.5 + unit(rng)), u, v, n);
        const double radius = 0.1 + 5.0 * (1.0 + unit(rng));
        const double start = kSurveyPi * unit(rng);
        // The sweep lies between 0.2 and 5.8, less than a full turn, so the two ends remain
        // distinct points. The end may exceed 2 pi, and paramOf must then answer in the arc's own
        // range rather than a reduced one.
        const double end = start + 0.2 + 2.8 * (1.0 + unit(rng));
        const KtGeCircArc3d arc(shifted(offset, 3 * unit(rng), 3 * unit(rng), unit(rng)), n, u,
                                radius, start, end);
        const double angleTol = 1e-6;
        for (double t : {start, end, (start + end) / 2.0}) {
            const KtGePoint3d p = arc.evalPoint(t);
            if (std::fabs(arc.paramOf(p) - t) > angleTol || !arc.isOn(p))
                ++wrong;
        }
    }
    // Misses are counted and checked once, so a broken case gives one failure instead of up to
    // 600.
    EXPECT_EQ(wrong, 0);
}

// Circles in space meet where both are, not at their XY shadow.
void arcArcInSpace(double offset)
{
    KtGePoint3d p1, p2;
    int count = 0;
    const double tol = surveyTol(offset, 1e-9);

    const KtGeCircArc3d a(shifted(offset, 0, 0, 5), KtGeVector3d::kZAxis, 1.0);
    const KtGeCircArc3d b(shifted(offset, 1, 0, 5), KtGeVector3d::kZAxis, 1.0);
    ASSERT_TRUE(a.intersectWith(b, count, p1, p2));
    ASSERT_EQ(count, 2);
    // The centres are 1 apart and both radii are 1, so the circles meet at x = 0.5 and y =
    // +-sqrt(1 - 0.25), about 0.866.
    const double h = std::sqrt(0.75);
    const KtGePoint3d up = shifted(offset, 0.5, h, 5), down = shifted(offset, 0.5, -h, 5);
    // The order of the two points is left open, so each may match either one. The distance check
    // below then rules out the same point twice, since the true points are about 1.73 apart.
    EXPECT_TRUE(p1.distanceTo(up) <= tol || p1.distanceTo(down) <= tol) << p1.z;
    EXPECT_TRUE(p2.distanceTo(up) <= tol || p2.distanceTo(down) <= tol) << p2.z;
    EXPECT_GT(p1.distanceTo(p2), 1.0);

    // Tilted, coplanar: the same figure in the plane with normal (1, 2, 3).
    KtGeVector3d u, v, n;
    frameAround(KtGeVector3d(1, 2, 3), u, v, n);
    const KtGePoint3d c = shifted(offset, 2, -1, 4);
    const KtGeCircArc3d ta(c, n, u, 1.0, 0.0, 2 * kSurveyPi);
    // u is a unit vector in the circle's plane, so this again places the centres 1 apart.
    const KtGeCircArc3d tb(c + u, n, u, 1.0, 0.0, 2 * kSurveyPi);
    ASSERT_TRUE(ta.intersectWith(tb, count, p1, p2));
    ASSERT_EQ(count, 2);
    for (const KtGePoint3d &p : {p1, p2}) {
        EXPECT_NEAR(p.distanceTo(c), 1.0, tol);
        EXPECT_NEAR(p.distanceTo(c + u), 1.0, tol);
    }

    // Crossing planes: the circle of radius 0.5 in XZ about (0.5, 0, 0) meets the unit circle
    // in XY at (1, 0, 0) only (its other point on z = 0 is the origin, inside the unit circle).
    const KtGeCircArc3d flat(shifted(offset, 0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    const KtGeCircArc3d upright(shifted(offset, 0.5, 0, 0), KtGeVector3d::kYAxis, 0.5);
    ASSERT_TRUE(flat.intersectWith(upright, count, p1, p2));
    ASSERT_EQ(count, 1);
    expectPointNear(p1, shifted(offset, 1, 0, 0), tol);
}

// A tilted circle and lines along its chords: both ends of every chord are found, as are the
// points where a plane through the chord meets the circle.
void arcLineAndPlaneChords(double offset)
{
    KtGeVector3d u, v, n;
    frameAround(KtGeVector3d(1, 2, 3), u, v, n);
    const KtGePoint3d c = shifted(offset, 1, 2, 3);
    const double r = 2.0;
    const KtGeCircArc3d circle(c, n, u, r, 0.0, 2 * kSurveyPi);
    // Angle 0 points along u and grows towards v, the same convention as the circle built from n
    // and u.
    auto on = [&](double t) { return c + u * (r * std::cos(t)) + v * (r * std::sin(t)); };
    const double tol = surveyTol(offset, 1e-9);

    std::mt19937 rng(5);
    std::uniform_real_distribution<double> angle(0.0, 2 * kSurveyPi);
    int lineLost = 0, planeLost = 0;
    for (int i = 0; i < 200; ++i) {
        const double t1 = angle(rng);
        double t2 = angle(rng);
        // Chords with nearly coincident ends are replaced by one spanning 1 radian. The remainder
        // measures the gap across the wrap: angles 0.01 and 6.28 differ by 6.27 but are only about
        // 0.013 apart on the circle.
        if (std::fabs(std::remainder(t1 - t2, 2 * kSurveyPi)) < 0.05)
            t2 = t1 + 1.0;
        const KtGePoint3d a = on(t1), b = on(t2);
        auto bothEnds = [&](int count, const KtGePoint3d &p1, const KtGePoint3d &p2) {
            if (count != 2)
                return false;
            return (p1.distanceTo(a) <= tol && p2.distanceTo(b) <= tol)
                   || (p1.distanceTo(b) <= tol && p2.distanceTo(a) <= tol);
        };
        int count = 0;
        KtGePoint3d p1, p2;
        circle.intersectWith(KtGeLine3d(a, b), count, p1, p2);
        lineLost += bothEnds(count, p1, p2) ? 0 : 1;
        // The normal is perpendicular to the chord, so the plane contains both a and b. It also
        // contains n + 0.3u, which leans the plane instead of standing it upright on the circle.
        // The chord lies in the circle's plane and n + 0.3u does not, so the cross product cannot
        // be zero.
        const KtGePlane plane(a, (b - a).crossProduct(n + u * 0.3));
        circle.intersectWith(plane, count, p1, p2);
        planeLost += bothEnds(count, p1, p2) ? 0 : 1;
    }
    EXPECT_EQ(lineLost, 0);
    EXPECT_EQ(planeLost, 0);

    // The 2D ellipse and lines along its chords.
    const double rot = 0.5;
    const KtGePoint2d ec(offset + 1.0, offset - 3.0);
    const KtGeVector2d ea(std::cos(rot), std::sin(rot)), eb(-std::sin(rot), std::cos(rot));
    const KtGeEllipArc2d ellipse(ec, ea, eb, 3.0, 1.5);
    auto onEllipse = [&](double t) {
        return ec + ea * (3.0 * std::cos(t)) + eb * (1.5 * std::sin(t));
    };
    int ellipseLost = 0;
    for (int i = 0; i < 200; ++i) {
        const double t1 = angle(rng);
        // The ends differ by 0.3 to 5.8 radians, so they are well separated whichever way round
        // the ellipse is taken.
        const double t2 = t1 + 0.3 + 5.5 * (angle(rng) / (2 * kSurveyPi));
        const KtGePoint2d a = onEllipse(t1), b = onEllipse(t2);
        int count = 0;
        KtGePoint2d p1, p2;
        ellipse.intersectWith(KtGeLine2d(a, b), count, p1, p2);
        // The ellipse is given a thousand times the circle's tolerance: 1e-6 where the floor
        // applies and about 1.4e-4 at an offset of 1e7.
        const bool found = count == 2
                           && ((p1.distanceTo(a) <= 1e3 * tol && p2.distanceTo(b) <= 1e3 * tol)
                               || (p1.distanceTo(b) <= 1e3 * tol && p2.distanceTo(a) <= 1e3 * tol));
        ellipseLost += found ? 0 : 1;
    }
    EXPECT_EQ(ellipseLost, 0);
}

// Implicit form of a full ellipse: negative inside, zero on it.
struct PlaneEllipse
{
    KtGePoint2d c;
    KtGeVector2d u, v;
    double a, b;

    // The result is relative to the centre, which keeps the large survey offset out of the
    // reference calculation.
    KtGeVector2d offsetAt(double t) const { return u * (a * std::cos(t)) + v * (b * std::sin(t)); }

    // d must be measured from this ellipse's centre, with u and v perpendicular unit vectors and a
    // and b nonzero. The centre itself gives -1, and d = u * a gives x = 1, y = 0 and so 0.
    double implicit(const KtGeVector2d &d) const
    {
        const double x = d.dotProduct(u) / a, y = d.dotProduct(v) / b;
        return x * x + y * y - 1.0;
    }
};

// Ellipse pairs: every transversal crossing is found once.
void ellipseEllipseCrossings(double offset)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int pairs = 0, wrongPairs = 0;
    // Up to 300 pairs are drawn to collect 150 usable ones, since some do not meet or only graze.
    for (int i = 0; i < 300 && pairs < 150; ++i) {
        PlaneEllipse e[2];
        for (PlaneEllipse &el : e) {
            const double rot = 2 * kSurveyPi * unit(rng);
            el.c = KtGePoint2d(offset + 2.0 * unit(rng), offset + 2.0 * unit(rng));
            el.u = KtGeVector2d(std::cos(rot), std::sin(rot));
            el.v = KtGeVector2d(-std::sin(rot), std::cos(rot));
            el.a = 1.0 + 2.0 * unit(rng);
            // The minor radius is 0.2 to 0.95 of the major one, so no ellipse degenerates to a
            // line or becomes a circle.
            el.b = el.a * (0.2 + 0.75 * unit(rng));
        }
        // The crossings of ellipse 0 with ellipse 1: sign changes of the implicit form along 0.
        const KtGeVector2d shift = e[0].c - e[1].c;
        auto f = [&](double t) { return e[1].implicit(shift + e[0].offsetAt(t)); };
        constexpr int kSteps = 4000;
        std::vector<KtGePoint2d> expected;
        bool nearTangent = false;
        double prev = f(0.0);
        for (int k = 1; k <= kSteps; ++k) {
            const double t = 2 * kSurveyPi * k / kSteps;
            const double cur = f(t);
            // A value close to zero that also hardly changes over one step of about 0.0016 radians
            // marks a touch, where sign changes cannot be relied on to count the crossings.
            if (std::fabs(cur) < 0.02 && std::fabs(cur - prev) < 1e-3)
                nearTangent = true; // grazing: leave such pairs to the tangency tests
            // Zero counts as not negative, so a sample that lands exactly on the other ellipse
            // gives one sign change, not two.
            if ((prev < 0.0) != (cur < 0.0)) {
                double lo = t - 2 * kSurveyPi / kSteps, hi = t;
                // Bisection: 80 halvings of a bracket 0.0016 wide go beyond what a double can
                // resolve, so the root is as exact as f allows.
                for (int it = 0; it < 80; ++it) {
                    // The conditional below yields a variable to assign to: lo moves up to mid if
                    // both have the same sign, otherwise hi moves down, so the sign change stays
                    // inside the bracket.
                    const double mid = (lo + hi) / 2.0;
                    ((f(lo) < 0.0) == (f(mid) < 0.0) ? lo : hi) = mid;
                }
                expected.push_back(e[0].c + e[0].offsetAt((lo + hi) / 2.0));
            }
            prev = cur;
        }
        if (nearTangent || expected.empty())
            continue;
        ++pairs;
        const KtGeEllipArc2d a(e[0].c, e[0].u, e[0].v, e[0].a, e[0].b);
        const KtGeEllipArc2d b(e[1].c, e[1].u, e[1].v, e[1].a, e[1].b);
        const KtGeCurveCurveInt2d meet(a, b);
        // The counts must agree first, so a lost or doubled crossing fails the pair; then each
        // reported point must lie close to an expected one.
        bool same = meet.numIntPoints() == static_cast<int>(expected.size());
        for (int k = 0; same && k < meet.numIntPoints(); ++k) {
            double best = std::numeric_limits<double>::max();
            for (const KtGePoint2d &x : expected)
                best = std::min(best, x.distanceTo(meet.intPoint(k)));
            same = best <= surveyTol(offset, 1e-6);
        }
        wrongPairs += same ? 0 : 1;
    }
    // Guards against passing with hardly any pairs tested, should the filter above reject nearly
    // all of them.
    EXPECT_GT(pairs, 100);
    EXPECT_EQ(wrongPairs, 0);
}

// A small arc in a tilted plane converted to NURBS stays on its circle.
void arcToNurbs(double offset)
{
    KtGeVector3d u, v, n;
    frameAround(KtGeVector3d(0.3, -0.7, 0.6), u, v, n);
    const KtGePoint3d c = shifted(offset, 4, 5, 6);
    for (double r : {0.1, 2.0}) {
        SCOPED_TRACE(r);
        // Equal radii make this elliptical arc circular, sweeping 4.5 radians, so its distance
        // from a true circle can be stated exactly.
        const KtGeEllipArc3d arc(c, u, v, r, r, 0.4, 4.9);
        const KtGeNurbCurve3d nurb(arc);
        KtGeInterval range;
        nurb.getInterval(range);
        double worst = 0.0;
        for (int i = 0; i <= 100; ++i) {
            const double t = range.lowerBound() + range.length() * i / 100.0;
            const KtGeVector3d d = nurb.evalPoint(t) - c;
            // h is the height above the circle's plane. Removing it leaves the in-plane part,
            // whose length minus r is the radial error; the hypotenuse of the two is the distance
            // to the circle. A height of 4e-10 and a radial error of 3e-10 give 5e-10.
            const double h = d.dotProduct(n);
            worst = std::max(worst, std::hypot(h, (d - n * h).length() - r));
        }
        // The floor scales with the radius: for r = 0.1 it is 1e-10, times 4 for the bound. A
        // small arc is therefore not judged by the tolerance of a large one.
        EXPECT_LE(worst, surveyTol(offset, 1e-9 * r) * 4.0);
    }
}

// A bulge chain answers paramOf for its own points.
void bulgeChainParamOf(double offset)
{
    KtArray<KtGePoint2d> vertices;
    for (int i = 0; i < 100; ++i)
        vertices.append(KtGePoint2d(offset + 1.3 * i, offset + (i % 2 == 0 ? 0.0 : 0.7)));
    KtGePolyline2dWithBulge chain(vertices);
    // The pattern repeats every three segments: straight, bent one way, bent the other way. Both
    // bulge signs and the joints between lines and arcs are thus exercised.
    for (int i = 0; i < 100; ++i)
        chain.mBulges.append(i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 0.4 : -0.25));
    KtGeInterval range;
    chain.getInterval(range);
    int failed = 0;
    for (int i = 0; i < 99; ++i) {
        // Samples the middle of each of 99 equal pieces of the range, one piece for each span
        // between the 100 vertices.
        const double t = range.length() * (i + 0.5) / 99.0;
        // The library can report failure by throwing a wide string. Catching it here counts the
        // point as failed and lets the rest of the chain be tested.
        try {
            if (std::fabs(chain.paramOf(chain.evalPoint(t)) - t) > surveyTol(offset, 1e-9))
                ++failed;
        } catch (const wchar_t *) {
            ++failed;
        }
    }
    EXPECT_EQ(failed, 0);
}

// Sphere and torus take their own points, and a line along the torus's equator meets it four
// times.
void sphereTorusOwnPoints(double offset)
{
    const KtGePoint3d c = shifted(offset, 7, -3, 2);
    const KtGeSphere sphere(2.0, c);
    const KtGeTorus torus(3.0, 1.0, c, KtGeVector3d(0.2, 0.1, 1.0).normal());
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int sphereMissed = 0, torusMissed = 0;
    for (int i = 0; i < 400; ++i) {
        // The first parameter covers a quarter turn either side of zero and the second a half turn
        // either side, which together reach the whole sphere. The torus below needs a full turn in
        // both.
        const KtGePoint2d sp(0.5 * kSurveyPi * unit(rng), kSurveyPi * unit(rng));
        sphereMissed += sphere.isOn(sphere.evalPoint(sp)) ? 0 : 1;
        const KtGePoint2d tp(kSurveyPi * unit(rng), kSurveyPi * unit(rng));
        torusMissed += torus.isOn(torus.evalPoint(tp)) ? 0 : 1;
    }
    EXPECT_EQ(sphereMissed, 0);
    EXPECT_EQ(torusMissed, 0);

    const KtGeVector3d axis = KtGeVector3d(0.2, 0.1, 1.0).normal();
    // Perpendicular to the axis, so a line through the centre in this direction runs in the
    // equatorial plane.
    const KtGeVector3d along = axis.perpVector().normal();
    int count = 0;
    KtGePoint3d p[4];
    torus.intersectWith(KtGeLine3d(c, along), count, p[0], p[1], p[2], p[3]);
    // A fatal check, because the four points are meaningful only if all were found.
    ASSERT_EQ(count, 4);
    std::vector<double> distances;
    for (const KtGePoint3d &q : p)
        distances.push_back((q - c).dotProduct(along));
    // The order in which the torus reports the points is not assumed. Measured from the centre,
    // the tube is crossed at 3 - 1 = 2 and 3 + 1 = 4 on both sides, which gives the four sorted
    // values below.
    std::sort(distances.begin(), distances.end());
    const double expected[4] = {-4.0, -2.0, 2.0, 4.0};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(distances[k], expected[k], surveyTol(offset, 1e-9));
}

// Mirroring across a leftward, nearly horizontal line far from the X axis.
void mirrorNearlyHorizontal(double offset)
{
    for (double slope : {1e-7, -3e-9, 0.25}) {
        SCOPED_TRACE(slope);
        const KtGePoint2d base(offset + 3.0, offset + 7.0);
        // Deliberately not of unit length, and with a negative x; the reference normalises it
        // separately below.
        const KtGeVector2d dir(-1.0, slope);
        const KtGeMatrix2d m = KtGeMatrix2d::mirroring(KtGeLine2d(base, dir));
        const KtGePoint2d q(offset + 5.0, offset + 11.0);
        // The reflection of q - base across dir, added back to base.
        const KtGeVector2d d = dir.normal();
        const KtGeVector2d w = q - base;
        // Doubles the part of w along d and subtracts w, which flips the part across the line. For
        // a slope near zero, w = (2, 4) and d is about (-1, 0), giving about (2, -4): the image
        // lies 4 below base instead of 4 above.
        const KtGePoint2d expected = base + (d * (2.0 * w.dotProduct(d)) - w);
        KtGePoint2d image = q;
        image.transformBy(m);
        EXPECT_LE(image.distanceTo(expected), surveyTol(offset, 1e-12));
    }
}

// Perimeter of the full ellipse by the arithmetic-geometric mean.
double ellipsePerimeter(double a, double b)
{
    // Expects a >= b > 0. The sum starts with half of a * a - b * b, and each round adds the
    // square of the next half difference at twice the previous weight. With a == b the loop does
    // not run and the result is 2 pi a.
    double an = a, bn = b, power = 0.5, sum = 0.5 * (a * a - b * b);
    // The two means converge very quickly; the cap of 30 rounds ends the loop even if rounding
    // keeps them from meeting the tiny threshold.
    for (int i = 0; i < 30 && std::fabs(an - bn) > 1e-17 * a; ++i) {
        const double cn = (an - bn) / 2.0;
        // Both cn and the geometric mean need the old an and bn, so they are computed before
        // either is overwritten.
        const double next = std::sqrt(an * bn);
        an = (an + bn) / 2.0;
        bn = next;
        power *= 2.0;
        sum += power * cn * cn;
    }
    return 2.0 * kSurveyPi * (a * a - sum) / an;
}

// Ellipse length, parameter at a length and closest point, and a composite point on an arc.
void ellipseMeasures(double offset)
{
    const double a = 3.0, b = 1.0;
    KtGeVector3d u, v, n;
    frameAround(KtGeVector3d(0.1, 0.2, 1.0), u, v, n);
    const KtGePoint3d c = shifted(offset, -2, 1, 0.5);
    const KtGeEllipArc3d ellipse(c, u, v, a, b, 0.0, 2 * kSurveyPi);
    const double perimeter = ellipsePerimeter(a, b);
    EXPECT_NEAR(ellipse.length(0.0, 2 * kSurveyPi), perimeter, 1e-9 * perimeter);
    // By symmetry a quarter of the perimeter ends at pi / 2. The call below measures backwards
    // from 2 pi, and half the perimeter leads back to pi.
    EXPECT_NEAR(ellipse.paramAtLength(0.0, perimeter / 4.0), kSurveyPi / 2.0, 1e-9);
    EXPECT_NEAR(ellipse.paramAtLength(2 * kSurveyPi, perimeter / 2.0, false), kSurveyPi, 1e-9);

    // Closest points against dense sampling refined by golden sections.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 20; ++i) {
        // Reaches beyond both radii and up to 1 off the plane, so queries fall inside, outside,
        // above and below the ellipse.
        const KtGeVector3d rel = u * (4.0 * unit(rng)) + v * (2.5 * unit(rng)) + n * unit(rng);
        const KtGePoint3d q = c + rel;
        // Works relative to the centre, so the reference distance carries no rounding from the
        // survey offset.
        auto dist = [&](double t) {
            return (u * (a * std::cos(t)) + v * (b * std::sin(t)) - rel).length();
        };
        constexpr int kSteps = 20000;
        // The distance around an ellipse can have more than one local minimum, so a scan of the
        // whole turn finds the right valley before the refinement starts.
        int bestK = 0;
        for (int k = 1; k < kSteps; ++k)
            if (dist(2 * kSurveyPi * k / kSteps) < dist(2 * kSurveyPi * bestK / kSteps))
                bestK = k;
        // One step either side of the best sample encloses the minimum. For bestK = 0 the lower
        // bound is negative, which is harmless because sine and cosine are periodic.
        double lo = 2 * kSurveyPi * (bestK - 1) / kSteps, hi = 2 * kSurveyPi * (bestK + 1) / kSteps;
        for (int it = 0; it < 200; ++it) {
            // Each round drops the outer 38.2 percent on the side of the worse probe: if m1 is
            // nearer, hi moves to m2, otherwise lo moves to m1.
            const double m1 = lo + (hi - lo) * 0.381966, m2 = hi - (hi - lo) * 0.381966;
            (dist(m1) < dist(m2) ? hi : lo) = dist(m1) < dist(m2) ? m2 : m1;
        }
        const double reference = dist((lo + hi) / 2.0);
        // Distances are compared rather than points: near a minimum the distance is flat, so a
        // parameter can shift noticeably while the distance barely changes.
        const double found = ellipse.closestPointTo(q).distanceTo(q);
        EXPECT_NEAR(found, reference, 1e-9 * std::max(1.0, reference) + surveyTol(offset, 0.0));
    }

    // A composite's point on an arc of radius 100 after a segment of length 10.
    const KtGePoint3d centre = shifted(offset, 0, 0, 0);
    KtArray<KtGeCurve3d *> curves;
    KtArray<int> owned;
    // The segment ends at (100, 0, 0) from the centre, exactly where the arc starts, so the chain
    // is continuous.
    curves.append(new KtGeLineSeg3d(centre + KtGeVector3d(100, -10, 0),
                                    centre + KtGeVector3d(100, 0, 0)));
    curves.append(new KtGeCircArc3d(centre, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, 100.0, 0.0,
                                    kSurveyPi / 2.0));
    // One flag per curve, in the same order as the curves. The test itself does not delete the two
    // curves it allocated.
    owned.append(1);
    owned.append(1);
    const KtGeCompositeCurve3d chain(curves, owned);
    for (double theta : {0.1, 0.7, 1.3}) {
        const KtGePoint3d expected =
                centre + KtGeVector3d(100 * std::cos(theta), 100 * std::sin(theta), 0);
        // The composite is expected to run by length: the first 10 units cover the segment and the
        // rest is arc length. For theta = 0.1 the parameter is 20, which is 10 units along the
        // arc, or 10 / 100 = 0.1 radian.
        expectPointNear(chain.evalPoint(10.0 + 100.0 * theta), expected,
                        surveyTol(offset, 1e-9 * 100.0));
    }
}

struct SurveyCase
{
    const char *name;
    void (*run)(double offset);
};

// Each row is run at every survey offset by the test below, so a new figure needs a function
// taking the offset and one row here.
const SurveyCase kSurveyCases[] = {
        {"arc paramOf of its own ends", arcParamOfOwnEnds},
        {"circular arcs meet in space", arcArcInSpace},
        {"tilted circle and ellipse against chord lines and planes", arcLineAndPlaneChords},
        {"ellipse pairs lose no crossing", ellipseEllipseCrossings},
        {"small tilted arc converted to NURBS", arcToNurbs},
        {"bulge chain paramOf of its own points", bulgeChainParamOf},
        {"sphere and torus own points, line along the equator", sphereTorusOwnPoints},
        {"mirroring across a nearly horizontal line", mirrorNearlyHorizontal},
        {"ellipse length, closest point and composite arc", ellipseMeasures},
};

} // namespace

TEST(KtGeSurveyArc, HoldsAtSurveyCoordinates)
{
    for (const SurveyCase &c : kSurveyCases) {
        for (double offset : kPvGeSurveyOffsets) {
            SCOPED_TRACE(std::string(c.name) + " at offset " + std::to_string(offset));
            // A fatal assertion inside a case returns from that case's function alone, so the
            // remaining offsets and cases still run.
            c.run(offset);
        }
    }
}

// Non-finite and absurd numbers get a refusal or a bounded answer: never a crash, a hang or
// undefined behaviour.
TEST(KtGeSurveyArc, HostileNumbersAreRefusedOrBounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    {
        SCOPED_TRACE("sampling with a NaN step angle");
        const KtGeCircArc3d arc(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, 2.0);
        KtArray<KtGePoint3d> points;
        KtArray<double> params;
        // Comparisons with NaN are false, so a point count derived from this step has no natural
        // limit. The test demands at least one point and fewer than 1000.
        arc.getSamplePoints(0.0, 1.0, nan, points, params);
        EXPECT_GT(points.length(), 0);
        EXPECT_LT(points.length(), 1000);
    }
    {
        SCOPED_TRACE("three-point arc through an infinite point");
        KtGeCircArc3d arc(KtGePoint3d(-9.5, 0, 0), KtGePoint3d(-10, -7, 0),
                          KtGePoint3d(inf, 1, -10));
        (void)arc.radius();
        KtGeCircArc3d kept(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
        KtGe::ErrorCondition error = KtGe::kOk;
        // A refused set must both report an error and leave the existing circle as it was, here
        // with radius 2.
        kept.set(KtGePoint3d(-9.5, 0, 0), KtGePoint3d(-10, -7, 0), KtGePoint3d(inf, 1, -10), error);
        EXPECT_NE(error, KtGe::kOk);
        EXPECT_DOUBLE_EQ(kept.radius(), 2.0);
    }
    {
        SCOPED_TRACE("closed bulge chain with a NaN vertex or bulge");
        KtArray<KtGePoint2d> vertices;
        vertices.append(KtGePoint2d(0, 0));
        vertices.append(KtGePoint2d(nan, 1));
        vertices.append(KtGePoint2d(1, 1));
        vertices.append(KtGePoint2d(0, 0));
        KtGePolyline2dWithBulge chain(vertices);
        // The chain is closed although its last vertex already repeats the first, and two bulges
        // are given for four vertices, so evaluation also meets a zero-length closing span and
        // missing bulges.
        chain.mClosed = true;
        chain.mBulges.append(0.5);
        chain.mBulges.append(nan);
        // One value near the start, one near the end and one far beyond any span. A returned point
        // and a thrown wide string are both accepted; what matters is that the call ends.
        for (double t : {0.5, 3.0, 1e6}) {
            try {
                (void)chain.evalPoint(t);
            } catch (const wchar_t *) {
            }
        }
    }
    {
        SCOPED_TRACE("huge start angles");
        // At 1e270 neighbouring doubles are much further apart than 2 pi, so subtracting one turn
        // changes nothing and a loop that reduces the angle turn by turn would not finish.
        const KtGeTorus torus(3.0, 1.0, KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis,
                              KtGeVector3d::kXAxis, -1.0e270, 1.0, -1.0e270, 2.0);
        const KtGePoint3d p = torus.evalPoint(KtGePoint2d(0.5, 0.5));
        (void)torus.isOn(p);
        const KtGeSphere sphere(2.0, KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis,
                                KtGeVector3d::kXAxis, -1.0e270, 1.0, 1.0e300, -2.0);
        (void)sphere.isOn(sphere.evalPoint(KtGePoint2d(0.5, 0.5)));
        const KtGeCircArc3d arc(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                1.0, -1.0e270, 1.0e270);
        (void)arc.paramOf(KtGePoint3d(1, 0, 0));
        // The requested sweep of 2e270 must have been cut down to at most one full turn.
        EXPECT_LE(arc.endAng() - arc.startAng(), 2 * kSurveyPi + 1e-9);
        // The start angle lies far above the end angle, so the closest point and length queries
        // also face a reversed range.
        const KtGeEllipArc3d ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis,
                                     KtGeVector3d::kYAxis, 2.0, 1.0, 1.0e300, -1.0e300);
        (void)ellipse.closestPointTo(KtGePoint3d(5, 5, 0));
        (void)ellipse.length(ellipse.startAng(), ellipse.endAng());
    }
}

// Every input the geometry fuzzer found is replayed through the same driver.
TEST(KtGeSurveyArc, FuzzFindingsReplay)
{
    const std::string dir = std::string(PV_TESTDATA_DIR) + "/fuzz-geometry";
    DIR *listing = opendir(dir.c_str());
    // Must be fatal, as a null listing cannot be passed to readdir.
    ASSERT_NE(listing, nullptr) << dir;
    std::vector<std::string> names;
    while (dirent *entry = readdir(listing)) {
        // Skips the entries for the directory itself and its parent, along with hidden files.
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    }
    closedir(listing);
    // readdir promises no particular order; sorting makes the replay order the same on every
    // machine.
    std::sort(names.begin(), names.end());
    // An empty directory would otherwise let the test pass without replaying anything.
    EXPECT_FALSE(names.empty());
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(dir + "/" + name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. The bytes are read unchanged because the stream is opened in
        // binary mode.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        // No result is compared here: a finding counts as handled when the driver returns, and the
        // trace above names the input if a check inside it fails.
        PvGeFuzz::drive(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}
