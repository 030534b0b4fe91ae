// Elliptical arc implementation: axis-aligned bounds and intersections.
#include "KtGeBoundBlock3dImp.h"
#include "KtGeConvert.h"
#include "KtGeCurveIntData.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlaneImp.h"
#include "KtHullIntersect.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// An arc in the plane z = centre.z with radius a along X and b along Y. Parameters are angles from
// the X axis, and the default range is a full turn.
KtGeEllipArc3dImp arcXY(double a, double b, double start = 0.0, double end = 2 * kPi,
                        KtGePoint3d centre = KtGePoint3d(0, 0, 0))
{
    return KtGeEllipArc3dImp(centre, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), a, b, start,
                             end);
}

// The unbounded 2D line through p along d.
KtGeLinearEnt3dImp line2d(double px, double py, double dx, double dy)
{
    // The two flags bound the line at its start and end. With both false the vector gives just a
    // direction; segments in these tests pass true twice, and the vector then reaches from start
    // to end.
    return KtGeLinearEnt3dImp(KtGePoint3d(px, py, 0), KtGeVector3d(dx, dy, 0), false, false);
}

} // namespace

TEST(KtGeEllipArc3dImpIntersect, QuadraticRootKinds)
{
    // The answer tells how to read the roots: 2 for two real roots, 1 for a double root, 0 for a
    // complex pair, -1 for a linear equation. For x^2 + 1 the pair is 0 and 1, the real and the
    // imaginary part, not two solutions.
    struct Case
    {
        double a, b, c;
        int answer;
        double r0, r1;
    };

    const Case cases[] = {
            {1, -3, 2, 2, 2, 1},  // two real roots (larger first by the stable scheme)
            {1, -2, 1, 1, 1, 1},  // double root
            {1, 0, 1, 0, 0, 1},   // complex: real part, imaginary part
            {0, 2, -4, -1, 2, 0}, // linear
    };
    for (const Case &c : cases) {
        double roots[2] = {0, 0};
        ASSERT_EQ(Quadratic(roots, c.a, c.b, c.c), c.answer) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(roots[0], c.r0, 1e-12);
        // The linear case has one solution, 4 / 2 = 2, so the second slot is not compared.
        if (c.answer >= 0) {
            EXPECT_NEAR(roots[1], c.r1, 1e-12);
        }
    }
    double roots[2] = {0, 0};
    // Without any x left, 1 = 0 has no solution and answers -2, while 0 = 0 holds for every x and
    // answers -3.
    EXPECT_EQ(Quadratic(roots, 0, 0, 1), -2);
    EXPECT_EQ(Quadratic(roots, 0, 0, 0), -3);
}

TEST(KtGeEllipArc3dImpIntersect, OrthoBoundBlock)
{
    // At 45 degrees both radii contribute to the reach along X: sqrt((2^2 + 1^2) / 2).
    const double r = std::sqrt(2.5); // half-extent of the 2×1 ellipse turned by 45°

    struct Case
    {
        KtGeEllipArc3dImp arc;
        KtGePoint3d lo, hi;
    };

    // An extreme of the full ellipse counts just when it lies on the arc: the arc from pi/2 to
    // 3pi/2 passes (-1, 0) but not (1, 0), so its upper x is 0, taken from the ends. The turned
    // ellipse is given axes of length sqrt(2), and the expected block still depends on the radii
    // alone.
    const Case cases[] = {
            {arcXY(1, 1), KtGePoint3d(-1, -1, 0), KtGePoint3d(1, 1, 0)},
            {arcXY(1, 1, 0, kPi / 2), KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)},
            {arcXY(1, 1, kPi / 2, 3 * kPi / 2), KtGePoint3d(-1, -1, 0), KtGePoint3d(0, 1, 0)},
            // tilted into the YZ plane: flat in x
            {KtGeEllipArc3dImp(KtGePoint3d(5, 0, 0), KtGeVector3d(0, 1, 0), KtGeVector3d(0, 0, 1),
                               2, 2, 0, 2 * kPi),
             KtGePoint3d(5, -2, -2), KtGePoint3d(5, 2, 2)},
            {KtGeEllipArc3dImp(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 1, 0), KtGeVector3d(-1, 1, 0),
                               2, 1, 0, 2 * kPi),
             KtGePoint3d(-r, -r, 0), KtGePoint3d(r, r, 0)},
            // collapsed onto its major axis (minor radius 0): the quarter covers x in [0, 3]
            {arcXY(3, 0, 0, kPi / 2), KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0)},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(i);
        // The block is allocated for the caller, who has to delete it.
        std::unique_ptr<KtGeBoundBlock3dImp> block(cases[i].arc.orthoBoundBlock());
        ASSERT_TRUE(block);
        KtGePoint3d lo;
        KtGePoint3d hi;
        block->getMinMaxPoints(lo, hi);
        expectPointNear(lo, {cases[i].lo.x, cases[i].lo.y, cases[i].lo.z});
        expectPointNear(hi, {cases[i].hi.x, cases[i].hi.y, cases[i].hi.z});
    }
}

TEST(KtGeEllipArc3dImpIntersect, InverseTangentKeepsParametersOnTheArc)
{
    KtArray<double> params;
    // The tangent of a circle is parallel to X at the top and the bottom, that is at pi/2 and
    // 3pi/2.
    arcXY(1, 1).inverseTangent(KtGeVector3d(1, 0, 0), params);
    ASSERT_EQ(params.length(), 2);
    // The smaller and larger values are compared because the order of the two parameters is not
    // part of the test.
    EXPECT_NEAR(std::min(params[0], params[1]), kPi / 2, 1e-12);
    EXPECT_NEAR(std::max(params[0], params[1]), 3 * kPi / 2, 1e-12);

    // Emptied so that the count below covers this call alone. The quarter ends exactly at pi/2,
    // which must still count as on the arc, while 3pi/2 falls outside.
    params.setLogicalLength(0);
    arcXY(1, 1, 0, kPi / 2).inverseTangent(KtGeVector3d(1, 0, 0), params);
    ASSERT_EQ(params.length(), 1);
    EXPECT_NEAR(params[0], kPi / 2, 1e-12);
}

TEST(KtGeEllipArc3dImpIntersect, ArcWithLine2d)
{
    const double h = std::sqrt(0.5);

    struct Case
    {
        const char *name;
        KtGeEllipArc3dImp arc;
        KtGeLinearEnt3dImp line;
        int count;
        KtGePoint3d p1, p2;
    };

    // Points are found on the full ellipse and unbounded line and then have to lie on both pieces.
    // The diagonal meets the circle at (h, h) and (-h, -h), but the quarter holds just the first.
    // The short segment ends at x = 0.5 and never reaches radius 1. The off-centre circle covers x
    // from 1 to 5 and so misses the line x = 0.
    const Case cases[] = {
            {"secant", arcXY(1, 1), line2d(0, 0, 1, 0), 2, KtGePoint3d(1, 0, 0),
             KtGePoint3d(-1, 0, 0)},
            {"tangent", arcXY(1, 1), line2d(-3, 1, 1, 0), 1, KtGePoint3d(0, 1, 0), KtGePoint3d()},
            {"outside", arcXY(1, 1), line2d(0, 1.1, 1, 0), 0, KtGePoint3d(), KtGePoint3d()},
            {"quarter", arcXY(1, 1, 0, kPi / 2), line2d(0, 0, 1, 1), 1, KtGePoint3d(h, h, 0),
             KtGePoint3d()},
            {"short segment", arcXY(1, 1),
             KtGeLinearEnt3dImp(KtGePoint3d(0, 0, 0), KtGeVector3d(0.5, 0, 0), true, true), 0,
             KtGePoint3d(), KtGePoint3d()},
            {"off-centre circle", arcXY(2, 2, 0, 2 * kPi, KtGePoint3d(3, 1, 0)), line2d(0, 1, 0, 1),
             0, KtGePoint3d(), KtGePoint3d()},
            {"ellipse", arcXY(2, 1), line2d(0, 0, 1, 0), 2, KtGePoint3d(2, 0, 0),
             KtGePoint3d(-2, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Count and flag start with values that no case expects, so both must be written even when
        // nothing is found.
        int count = -1;
        bool flag = false;
        KtGePoint3d p1;
        KtGePoint3d p2;
        // Noted before the call, so that a change of the line's kind during the intersection would
        // show afterwards.
        const KtGe::EntityId lineType = c.line.type();
        const bool found = c.arc.intersectWithLine(c.line, count, p1, p2, flag, KtGeContext::gTol);
        EXPECT_TRUE(flag);
        EXPECT_EQ(found, c.count > 0);
        ASSERT_EQ(count, c.count);
        // Either order is a valid answer for two points.
        if (count == 2 && p1.distanceTo(c.p1) > 1e-6)
            std::swap(p1, p2);
        if (count >= 1)
            expectPointNear(p1, {c.p1.x, c.p1.y, c.p1.z}, 1e-6);
        if (count == 2)
            expectPointNear(p2, {c.p2.x, c.p2.y, c.p2.z}, 1e-6);
        // The caller's line keeps its kind.
        EXPECT_EQ(c.line.type(), lineType);
        EXPECT_TRUE(c.line.is3d());
    }
}

TEST(KtGeEllipArc3dImpIntersect, UnitCircleTouchesYEqualsOneExactlyAtTop)
{
    int count = 0;
    bool flag = false;
    KtGePoint3d p1;
    KtGePoint3d p2;
    ASSERT_TRUE(arcXY(1, 1).intersectWithLine(line2d(0, 1, 1, 0), count, p1, p2, flag));
    ASSERT_EQ(count, 1);
    // Compared exactly, without a tolerance: the touching point must come out as precisely (0, 1),
    // with no rounding left from solving the quadratic.
    EXPECT_EQ(p1.x, 0.0);
    EXPECT_EQ(p1.y, 1.0);
}

TEST(KtGeEllipArc3dImpIntersect, CircleWithCircle2d)
{
    int count = -1;
    bool flag = false;
    KtGePoint3d p1;
    KtGePoint3d p2;
    // Concentric circles with radii 1 and 2 have no common point. The flag is set all the same, so
    // it does not mean that an intersection was found.
    EXPECT_FALSE(arcXY(1, 1).intersectWithArc(arcXY(2, 2), count, p1, p2, flag));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(flag);

    ASSERT_TRUE(arcXY(1, 1).intersectWithArc(arcXY(1, 1, 0, 2 * kPi, KtGePoint3d(1, 0, 0)), count,
                                             p1, p2, flag));
    ASSERT_EQ(count, 2);
    // The centres are 1 apart, so the common points lie halfway at x = 0.5 with y = sqrt(1 - 0.25)
    // above and below. Either may come first.
    EXPECT_NEAR(p1.x, 0.5, 1e-9);
    EXPECT_NEAR(p2.x, 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(p1.y), std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(p1.y, -p2.y, 1e-9);

    // Only the upper half of the second circle is there: one point.
    ASSERT_TRUE(arcXY(1, 1).intersectWithArc(arcXY(1, 1, 0, kPi, KtGePoint3d(1, 0, 0)), count, p1,
                                             p2, flag));
    ASSERT_EQ(count, 1);
    expectPointNear(p1, {0.5, std::sqrt(0.75), 0});
}

TEST(KtGeEllipArc3dImpIntersect, ArcWithLine3d)
{
    // Circle of radius 2 in the XZ plane about (0, 1, 0).
    const KtGeEllipArc3dImp tilted(KtGePoint3d(0, 1, 0), KtGeVector3d(1, 0, 0),
                                   KtGeVector3d(0, 0, 1), 2, 2, 0, 2 * kPi);
    int count = -1;
    KtGePoint3d p1;
    KtGePoint3d p2;

    // Piercing the plane on the circle.
    KtGeLinearEnt3dImp pierce(KtGePoint3d(2, 0, 0), KtGeVector3d(0, 1, 0), false, false);
    // The line meets the plane y = 1 at (2, 1, 0), which is 2 from the centre and therefore on the
    // circle.
    ASSERT_TRUE(tilted.intersectWith(pierce, count, p1, p2));
    ASSERT_EQ(count, 1);
    expectPointNear(p1, {2, 1, 0});

    // In the plane through the centre.
    KtGeLinearEnt3dImp across(KtGePoint3d(-5, 1, 0), KtGeVector3d(1, 0, 0), false, false);
    ASSERT_TRUE(tilted.intersectWith(across, count, p1, p2));
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(p1.x), 2, 1e-9);
    EXPECT_NEAR(p1.x, -p2.x, 1e-9);

    // A segment that stops short keeps only the point within it.
    KtGeLinearEnt3dImp half(KtGePoint3d(0, 1, 0), KtGeVector3d(3, 0, 0), true, true);
    // The full line crosses at x = -2 and x = 2; the segment covers x from 0 to 3, which leaves
    // the second.
    ASSERT_TRUE(tilted.intersectWith(half, count, p1, p2));
    ASSERT_EQ(count, 1);
    expectPointNear(p1, {2, 1, 0});

    // Parallel to the plane but off it, and piercing inside the circle: nothing.
    KtGeLinearEnt3dImp off(KtGePoint3d(0, 2, 0), KtGeVector3d(1, 0, 0), false, false);
    EXPECT_FALSE(tilted.intersectWith(off, count, p1, p2));
    KtGeLinearEnt3dImp inside(KtGePoint3d(0.5, 0, 0), KtGeVector3d(0, 1, 0), false, false);
    // The plane is pierced at (0.5, 1, 0), only 0.5 from the centre, and the disc inside the
    // circle does not belong to the curve.
    EXPECT_FALSE(tilted.intersectWith(inside, count, p1, p2));
    EXPECT_EQ(count, 0);
}

TEST(KtGeEllipArc3dImpIntersect, ArcWithPlane)
{
    int count = -1;
    KtGePoint3d p1;
    KtGePoint3d p2;
    const KtGeEllipArc3dImp circle = arcXY(1, 1);

    // Through the centre at 45°: the points on the Y axis.
    ASSERT_TRUE(circle.intersectWith(KtGePlaneImp(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 1)),
                                     count, p1, p2));
    ASSERT_EQ(count, 2);
    // The plane x + z = 0 cuts the arc's plane z = 0 in the Y axis, which reduces the problem to a
    // line through the centre.
    EXPECT_NEAR(p1.x, 0, 1e-9);
    EXPECT_NEAR(std::fabs(p1.y), 1, 1e-9);
    EXPECT_NEAR(p1.y, -p2.y, 1e-9);

    ASSERT_TRUE(circle.intersectWith(KtGePlaneImp(KtGePoint3d(0.5, 0, 0), KtGeVector3d(1, 0, 0)),
                                     count, p1, p2));
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(p1.x, 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(p1.y), std::sqrt(0.75), 1e-9);

    // Half circle above the X axis keeps one of them.
    ASSERT_TRUE(arcXY(1, 1, 0, kPi)
                        .intersectWith(KtGePlaneImp(KtGePoint3d(0.5, 0, 0), KtGeVector3d(1, 0, 0)),
                                       count, p1, p2));
    ASSERT_EQ(count, 1);
    expectPointNear(p1, {0.5, std::sqrt(0.75), 0});

    // This plane is parallel to the circle and 1 above it. The next one, x = 2, does cut the
    // circle's plane, but in a line beyond its reach.
    EXPECT_FALSE(circle.intersectWith(KtGePlaneImp(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 0, 1)),
                                      count, p1, p2));
    EXPECT_FALSE(circle.intersectWith(KtGePlaneImp(KtGePoint3d(2, 0, 0), KtGeVector3d(1, 0, 0)),
                                      count, p1, p2));
    EXPECT_EQ(count, 0);
}

TEST(KtGeEllipArc3dImpIntersect, CurveDispatch2d)
{
    KtGeEllipArc3dImp circle = arcXY(1, 1);
    // Changes just the kind of the entity, not its geometry; is3d() then answers false and the
    // curve intersection treats the circle as a 2D curve.
    KtGeImpEntity3d::setEntityType(circle, KtGe::kEntity2d, KtGe::kEllipArc3d);
    ASSERT_FALSE(circle.is3d());

    // Circle and line: the recorded parameters lie on both curves.
    KtGeLinearEnt3dImp line = line2d(0, 0, 1, 0);
    KtGeCurveIntData data;
    ASSERT_TRUE(circle.intersectWith(line, KtGeVector3d(0, 0, 1), data));
    ASSERT_EQ(data.m_points.length(), 2);
    for (int i = 0; i < 2; ++i) {
        // The first parameter array belongs to the curve the call is made on, the second to its
        // argument. Evaluating each curve at its own parameter has to give the recorded point.
        EXPECT_NEAR(circle.evalPoint(data.m_params1[i]).distanceTo(data.m_points[i]), 0, 1e-9);
        EXPECT_NEAR(line.evalPoint(data.m_params2[i]).distanceTo(data.m_points[i]), 0, 1e-9);
    }

    // Ellipse and circle go through the ellipse solver.
    KtGeEllipArc3dImp ellipse = arcXY(2, 0.5);
    KtGeImpEntity3d::setEntityType(ellipse, KtGe::kEntity2d, KtGe::kEllipArc3d);
    KtGeCurveIntData data2;
    ASSERT_TRUE(ellipse.intersectWith(circle, KtGeVector3d(0, 0, 1), data2));
    // Putting x^2 + y^2 = 1 into x^2 / 4 + 4 y^2 = 1 gives x^2 = 0.8 and y^2 = 0.2, hence one
    // point in each quadrant.
    EXPECT_EQ(data2.m_points.length(), 4);
    for (int i = 0; i < data2.m_points.length(); ++i)
        EXPECT_NEAR(data2.m_points[i].distanceTo(KtGePoint3d(0, 0, 0)), 1, 1e-6);
}

namespace {

// Every sampled point of the arc over [t0, t1] lies in the hull's padded XY box.
void expectBoxHolds(const KtHULLBOX &hull, const KtGeEllipArc3dImp &arc, double t0, double t1)
{
    // Takes 33 samples, both ends included. The slack of 1e-9 absorbs rounding where the arc
    // touches its box.
    for (int i = 0; i <= 32; ++i) {
        const KtGePoint3d p = arc.evalPoint(t0 + (t1 - t0) * i / 32.0);
        EXPECT_GE(p.x, hull.m_xMin - 1e-9) << i;
        EXPECT_LE(p.x, hull.m_xMax + 1e-9) << i;
        EXPECT_GE(p.y, hull.m_yMin - 1e-9) << i;
        EXPECT_LE(p.y, hull.m_yMax + 1e-9) << i;
    }
}

} // namespace

TEST(KtGeEllipArc3dImpHull, ControlPolygonOfAQuarter)
{
    KtArray<KtGePoint2d> points;
    // A result of 0 means success. The four points are the arc's start, the two corners where the
    // middle tangent meets the end tangents, and the arc's end.
    ASSERT_EQ(arcXY(1, 1).MakeEllipHullOrg(points, 0, kPi / 2), 0);
    ASSERT_EQ(points.length(), 4);
    // The middle tangent x + y = sqrt(2) meets the end tangent x = 1 at y = sqrt(2) - 1, which
    // equals tan(pi/8), about 0.414. By symmetry it meets y = 1 at the same x.
    const double t = std::tan(kPi / 8);
    EXPECT_NEAR(points[0].x, 1, 1e-12);
    EXPECT_NEAR(points[1].x, 1, 1e-12);
    EXPECT_NEAR(points[1].y, t, 1e-12);
    EXPECT_NEAR(points[2].x, t, 1e-12);
    EXPECT_NEAR(points[2].y, 1, 1e-12);
    EXPECT_NEAR(points[3].y, 1, 1e-12);

    // Over a full turn the end and middle tangents are parallel.
    EXPECT_EQ(arcXY(1, 1).MakeEllipHullOrg(points, 0, 2 * kPi), 14);
}

TEST(KtGeEllipArc3dImpHull, GroupAndHalving)
{
    const KtGeEllipArc3dImp ellipse = arcXY(2, 1, 0, 2 * kPi, KtGePoint3d(1, -1, 0));
    std::vector<KtHULLBOX> group;
    // The full turn arrives as two boxes of half a turn each, in parameter order.
    ellipse.SetupHullGroup(group, kSmartHull, 1e-6);
    ASSERT_EQ(group.size(), 2u);
    expectBoxHolds(group[0], ellipse, 0, kPi);
    expectBoxHolds(group[1], ellipse, kPi, 2 * kPi);
    EXPECT_GT(group[0].m_nSplitLimit, 0);

    // Halving the first box gives two boxes that each hold their quarter.
    KtHULLBOX left;
    KtHULLBOX right;
    ASSERT_TRUE(ellipse.UnitPlt(group[0], left, right, kSmartHull));
    expectBoxHolds(left, ellipse, 0, kPi / 2);
    expectBoxHolds(right, ellipse, kPi / 2, kPi);
    // The halves must join without a gap: the last control point of the left one and the first of
    // the right one are both the ellipse point at pi/2.
    EXPECT_NEAR((*left.m_pCtrlPoints)[3].x, ellipse.evalPoint(kPi / 2).x, 1e-12);
    EXPECT_NEAR((*right.m_pCtrlPoints)[0].y, ellipse.evalPoint(kPi / 2).y, 1e-12);
    // These two boxes were never added to the group, so clearing the group would not release their
    // control points.
    FreeHullArrays(left);
    FreeHullArrays(right);

    const KtGeEllipArc3dImp half = arcXY(1, 1, 0, kPi);
    // Appends to the group, which still holds the two boxes of the ellipse; the new box is
    // therefore at index 2.
    half.SetupHullGroup(group, kConvexHull, 1e-6);
    ASSERT_EQ(group.size(), 3u);
    expectBoxHolds(group[2], half, 0, kPi);
    // Releases what the boxes of the group hold; it has to come after the last use of group[2].
    ClearHullGroup(group);
}

namespace {

// The point p moved along d onto the plane through o with normal n.
KtGePoint3d alongOnto(const KtGePoint3d &p, const KtGeVector3d &d, const KtGePoint3d &o,
                      const KtGeVector3d &n)
{
    // Solves (p - s * d - o) . n = 0 for s. From p = (0, 0, 0) with o = (0, 0, 3) and d = n = (0,
    // 0, 1), s is -3 and the result (0, 0, 3). The direction must not be parallel to the plane,
    // because d . n is the divisor.
    return p - d * ((p - o).dotProduct(n) / d.dotProduct(n));
}

// The cast is unchecked, so the entity passed in has to be an elliptical arc. The reference stays
// valid only as long as the entity lives.
const KtGeEllipArc3dImp &arcImpOf(const KtGeEntity3d &entity)
{
    return static_cast<const KtGeEllipArc3dImp &>(*KtGeImpEntity3d::getImpl(&entity));
}

} // namespace

TEST(KtGeEllipArc3dImpProject, EdgeOnGivesTheSpanningSegment)
{
    // The view direction lies in the circle's own plane, so the image collapses to a segment. It
    // spans y from -1 to 1 at x = 5, which gives length 2. The returned entity belongs to the
    // caller.
    std::unique_ptr<KtGeEntity3d> image(arcXY(1, 1).project(
            KtGePlaneImp(KtGePoint3d(5, 0, 0), KtGeVector3d(1, 0, 0)), KtGeVector3d(1, 0, 0)));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->isKindOf(KtGe::kLineSeg3d));
    const auto &seg = static_cast<const KtGeLineSeg3d &>(*image);
    EXPECT_NEAR(seg.length(), 2, 1e-9);
    expectPointNear(seg.midPoint(), {5, 0, 0});

    // A quarter seen along X spans from its start (y = 0) to its top (y = 1).
    image.reset(arcXY(1, 1, -kPi / 4, kPi / 2)
                        .project(KtGePlaneImp(KtGePoint3d(5, 0, 0), KtGeVector3d(1, 0, 0)),
                                 KtGeVector3d(1, 0, 0)));
    ASSERT_TRUE(image);
    // The range from -pi/4 to pi/2 covers y from -sqrt(0.5) to 1. The length needs the extreme of
    // the arc as well as its ends wherever the two differ.
    EXPECT_NEAR(static_cast<const KtGeLineSeg3d &>(*image).length(), 1 + std::sqrt(0.5), 1e-9);
}

TEST(KtGeEllipArc3dImpProject, OntoTiltedPlaneStretchesTheCircle)
{
    const double tilt = kPi / 3;
    const KtGePlaneImp plane(KtGePoint3d(0, 0, 0),
                             KtGeVector3d(0, -std::sin(tilt), std::cos(tilt)));
    std::unique_ptr<KtGeEntity3d> image(arcXY(1, 1).project(plane, KtGeVector3d(0, 0, 1)));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->isKindOf(KtGe::kEllipArc3d));
    const KtGeEllipArc3dImp &imp = arcImpOf(*image);
    // The slope of 60 degrees stretches the direction along it by 1 / cos(60) = 2, while the X
    // direction lies in the plane and keeps radius 1.
    EXPECT_NEAR(imp.majorRadius(), 2, 1e-9);
    EXPECT_NEAR(imp.minorRadius(), 1, 1e-9);
    EXPECT_TRUE(imp.isClosed());

    // The direction (1, 0, 0) is perpendicular to the plane's normal, so a projecting line never
    // reaches the plane and there is no image.
    EXPECT_FALSE(std::unique_ptr<KtGeEntity3d>(arcXY(1, 1).project(plane, KtGeVector3d(1, 0, 0))));
}

TEST(KtGeEllipArc3dImpProject, ObliqueImageHoldsEveryProjectedPoint)
{
    const KtGeEllipArc3dImp arc(KtGePoint3d(1, 2, 0), KtGeVector3d(std::cos(0.5), std::sin(0.5), 0),
                                KtGeVector3d(-std::sin(0.5), std::cos(0.5), 0), 2, 1, 0.3, 2.5);
    const KtGePoint3d origin(0, 0, 3);
    const KtGeVector3d n(0.2, 0.3, 1);
    const KtGeVector3d d(0.5, -0.4, 1);
    std::unique_ptr<KtGeEntity3d> image(arc.project(KtGePlaneImp(origin, n), d));
    ASSERT_TRUE(image);
    const KtGeEllipArc3dImp &imp = arcImpOf(*image);
    // An oblique projection generally turns the arc's axes into two directions that are no longer
    // perpendicular. The image must be described afresh by perpendicular axes with the larger
    // radius first.
    EXPECT_GE(imp.majorRadius(), imp.minorRadius());
    EXPECT_NEAR(imp.majorAxis().dotProduct(imp.minorAxis()), 0, 1e-9);
    // New axes also mean new angles, so the ends are compared as points in space. Start must map
    // to start and end to end, not the other way round.
    EXPECT_NEAR(imp.startPoint().distanceTo(alongOnto(arc.startPoint(), d, origin, n)), 0, 1e-7);
    EXPECT_NEAR(imp.endPoint().distanceTo(alongOnto(arc.endPoint(), d, origin, n)), 0, 1e-7);
    for (int i = 0; i <= 10; ++i) {
        // Steps of 0.22 from 0.3 end exactly at 0.3 + 10 * 0.22 = 2.5, the end of the arc.
        const KtGePoint3d p = alongOnto(arc.evalPoint(0.3 + 0.22 * i), d, origin, n);
        EXPECT_TRUE(imp.isOn(p)) << i;
    }
}

TEST(KtGeEllipArc3dImpIntersect, ClosestPointToPlane)
{
    KtGePoint3d onPlane;
    // A plane x = 3 misses the unit circle: the nearest point is (1, 0, 0).
    const KtGePlaneImp side(KtGePoint3d(3, 0, 0), KtGeVector3d(1, 0, 0));
    expectPointNear(arcXY(1, 1).closestPointToPlane(side, onPlane), {1, 0, 0});
    expectPointNear(onPlane, {3, 0, 0});
    // The upper half of a circle about (0, 2) has its lowest point at an end.
    const KtGePlaneImp floor(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 1, 0));
    const KtGePoint3d p =
            arcXY(1, 1, 0, kPi, KtGePoint3d(0, 2, 0)).closestPointToPlane(floor, onPlane);
    // The lowest point of the full circle, (0, 1), is not on the upper half. The ends (-1, 2) and
    // (1, 2) are equally near, hence the absolute value of x below.
    EXPECT_NEAR(p.y, 2, 1e-9);
    EXPECT_NEAR(std::fabs(p.x), 1, 1e-9);
    // A cutting plane answers a crossing point, which is its own partner.
    const KtGePlaneImp cut(KtGePoint3d(0.5, 0, 0), KtGeVector3d(1, 0, 0));
    const KtGePoint3d q = arcXY(1, 1).closestPointToPlane(cut, onPlane);
    EXPECT_NEAR(q.x, 0.5, 1e-9);
    EXPECT_NEAR(q.distanceTo(onPlane), 0, 1e-12);
    // Parallel: a point of the arc, not its centre.
    const KtGePlaneImp above(KtGePoint3d(0, 0, 2), KtGeVector3d(0, 0, 1));
    // Every point of the arc is equally far from this plane; the answer is the start of the arc,
    // with its partner straight above it at z = 2.
    expectPointNear(arcXY(1, 1).closestPointToPlane(above, onPlane), {1, 0, 0});
    expectPointNear(onPlane, {1, 0, 2});
}

TEST(KtGeEllipArc3dImpIntersect, BoundBlockOfAnIntervalHoldsItsArc)
{
    struct Case
    {
        KtGeEllipArc3dImp arc;
        double t0, t1;
    };

    // The second range covers 3.5 + 0.5 = 4 radians, more than pi, so the arc bulges past its own
    // ends in the chord direction and the chord alone would give too short a block.
    const Case cases[] = {
            {arcXY(1, 1), 0, kPi / 2}, // quarter: chord and apex
            {arcXY(2, 1), -0.5, 3.5},  // more than half: the ends do not bound it along the chord
            {arcXY(1, 1), 0, 2 * kPi}, // closed
            {arcXY(3, 0, 0, 2 * kPi), 0, 1.0}, // collapsed onto its major axis
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(i);
        const KtGeEllipArc3dImp &arc = cases[i].arc;
        std::unique_ptr<KtGeBoundBlock3dImp> block(
                arc.boundBlock(KtGeInterval(cases[i].t0, cases[i].t1)));
        ASSERT_TRUE(block);
        for (int k = 0; k <= 20; ++k) {
            const double t = cases[i].t0 + (cases[i].t1 - cases[i].t0) * k / 20.0;
            EXPECT_TRUE(block->contains(arc.evalPoint(t))) << k;
        }
        // The arc itself keeps its own interval.
        EXPECT_TRUE(arc.isClosed());
    }
    // The quarter's block is no wider than the quarter needs.
    std::unique_ptr<KtGeBoundBlock3dImp> quarter(
            arcXY(1, 1).boundBlock(KtGeInterval(0.0, kPi / 2)));
    // This point lies across the centre from the quarter. Any box around the full circle would
    // hold it, so it shows that the interval was used.
    EXPECT_FALSE(quarter->contains(KtGePoint3d(-0.1, -0.1, 0)));
}

TEST(KtGeEllipArc3dImpExtents, EmptyUntilTheFirstPoint)
{
    KtGeExtents3d ext;
    // New extents have no meaningful corners until a point arrives; the first point then becomes
    // both the minimum and the maximum.
    EXPECT_FALSE(ext.isValidExtents());
    ext.addPoint(KtGePoint3d(1, 2, 3));
    ASSERT_TRUE(ext.isValidExtents());
    expectPointNear(ext.minPoint(), {1, 2, 3});
    expectPointNear(ext.maxPoint(), {1, 2, 3});
    ext.addPoint(KtGePoint3d(-1, 5, 3));
    expectPointNear(ext.minPoint(), {-1, 2, 3});
    expectPointNear(ext.maxPoint(), {1, 5, 3});
}

TEST(KtGeEllipArc3dImpExtents, GeomExtentsOfArcs)
{
    const double h = std::sqrt(0.5);

    struct Case
    {
        const char *name;
        KtGeEllipArc3dImp arc;
        KtGePoint3d lo, hi;
    };

    // The tilted circle has radius 2 along X and along (0, h, h), so it reaches 2 in x but only
    // 2h, about 1.41, in y and z. The flat arc and the single point must still give valid extents
    // instead of failing on a missing ellipse.
    const Case cases[] = {
            {"full unit circle", arcXY(1, 1), {-1, -1, 0}, {1, 1, 0}},
            {"quarter", arcXY(1, 1, 0, kPi / 2), {0, 0, 0}, {1, 1, 0}},
            {"ellipse off centre", arcXY(3, 2, 0, 2 * kPi, {1, 1, 1}), {-2, -1, 1}, {4, 3, 1}},
            {"tilted circle",
             KtGeEllipArc3dImp({0, 0, 0}, {1, 0, 0}, {0, h, h}, 2, 2, 0, 2 * kPi),
             {-2, -2 * h, -2 * h},
             {2, 2 * h, 2 * h}},
            // A minor radius below 1e-10 leaves a diameter along the major axis.
            {"flat", arcXY(2, 1e-11), {-2, 0, 0}, {2, 0, 0}},
            {"point", arcXY(0, 0, 0, 2 * kPi, {3, 4, 5}), {3, 4, 5}, {3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeExtents3d ext;
        c.arc.getGeomExtents(ext);
        ASSERT_TRUE(ext.isValidExtents());
        expectPointNear(ext.minPoint(), {c.lo.x, c.lo.y, c.lo.z}, 1e-7);
        expectPointNear(ext.maxPoint(), {c.hi.x, c.hi.y, c.hi.z}, 1e-7);
    }

    // Extents that already hold points are extended, not replaced.
    KtGeExtents3d ext(KtGePoint3d(0, 0, -1), KtGePoint3d(5, 0.5, 0));
    arcXY(1, 1).getGeomExtents(ext);
    // A merge of both sources: x and y of the lower corner come from the circle and z = -1 from
    // the old extents. In the upper corner x = 5 is the old value and y = 1 the circle's.
    expectPointNear(ext.minPoint(), {-1, -1, -1});
    expectPointNear(ext.maxPoint(), {5, 1, 0});
}

TEST(KtGeEllipArc3dImpIntersect, ProjIntersectWithLine)
{
    const double r = std::sqrt(0.75);

    struct Case
    {
        const char *name;
        KtGeEllipArc3dImp arc;
        KtGeLinearEnt3dImp line;
        KtGeVector3d view;
        int count;
        // Expected pairs (arc point, line point), sorted by the arc point's x.
        KtGePoint3d arc1, line1, arc2, line2;
    };

    KtGeLinearEnt3dImp segment;
    // Set from two points, unlike the lines in the cases, which are given by a point and a
    // direction. It covers x from 2 to 5, outside the unit circle.
    segment.set(KtGePoint3d(2, 0, 3), KtGePoint3d(5, 0, 3), true, true);
    // In a pair, the arc point and the line point lie on a common line along the view. In the
    // oblique case the line at y = 1.5, z = 1 slides back by (0, 1, 1) to y = 0.5, z = 0, where
    // the circle has x = -r and x = r. A line along the view shrinks to the single point (0.6,
    // 0.8), which lies on the circle since 0.36 + 0.64 = 1.
    const Case cases[] = {
            {"line above, seen from above",
             arcXY(1, 1),
             {{-5, 0, 3}, {1, 0, 0}, false, false},
             {0, 0, 1},
             2,
             {-1, 0, 0},
             {-1, 0, 3},
             {1, 0, 0},
             {1, 0, 3}},
            // Seen obliquely the line's shadow crosses the circle at y = 0.5, not where the line
            // stands over the plane.
            {"oblique view",
             arcXY(1, 1),
             {{-5, 1.5, 1}, {1, 0, 0}, false, false},
             {0, 1, 1},
             2,
             {-r, 0.5, 0},
             {-r, 1.5, 1},
             {r, 0.5, 0},
             {r, 1.5, 1}},
            {"line along the view",
             arcXY(1, 1),
             {{0.6, 0.8, 5}, {0, 0, 1}, false, false},
             {0, 0, -1},
             1,
             {0.6, 0.8, 0},
             {0.6, 0.8, 5},
             {},
             {}},
            {"quarter keeps its own point",
             arcXY(1, 1, 0, kPi / 2),
             {{-5, 0, 3}, {1, 0, 0}, false, false},
             {0, 0, 1},
             1,
             {1, 0, 0},
             {1, 0, 3},
             {},
             {}},
            {"tangent",
             arcXY(2, 1),
             {{-5, 1, -2}, {1, 0, 0}, false, false},
             {0, 0, 1},
             1,
             {0, 1, 0},
             {0, 1, -2},
             {},
             {}},
            {"passes by", arcXY(1, 1), {{-5, 2, 3}, {1, 0, 0}, false, false}, {0, 0, 1}, 0},
            {"segment ends short", arcXY(1, 1), segment, {0, 0, 1}, 0},
            {"arc seen edge-on", arcXY(1, 1), {{0, -5, 3}, {0, 1, -1}, false, false}, {1, 0, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int n = -1;
        // Preset to a point that no case expects, so stale outputs are noticed.
        KtGePoint3d a1(9, 9, 9), a2(9, 9, 9), l1(9, 9, 9), l2(9, 9, 9);
        const bool found = c.arc.projIntersectWith(c.line, c.view, n, a1, a2, l1, l2);
        ASSERT_EQ(n, c.count);
        EXPECT_EQ(found, c.count > 0);
        // The order of two answers is free, so they are sorted by the arc point's x. Both arrays
        // of points have to be swapped together, or an arc point would be compared with the line
        // point of the other pair.
        if (n == 2 && a1.x > a2.x) {
            std::swap(a1, a2);
            std::swap(l1, l2);
        }
        if (n >= 1) {
            expectPointNear(a1, {c.arc1.x, c.arc1.y, c.arc1.z}, 1e-7);
            expectPointNear(l1, {c.line1.x, c.line1.y, c.line1.z}, 1e-7);
        }
        if (n == 2) {
            expectPointNear(a2, {c.arc2.x, c.arc2.y, c.arc2.z}, 1e-7);
            expectPointNear(l2, {c.line2.x, c.line2.y, c.line2.z}, 1e-7);
        } else {
            // Unused outputs are cleared, not left as they came in.
            expectPointNear(a2, {0, 0, 0});
            expectPointNear(l2, {0, 0, 0});
        }
    }
}
