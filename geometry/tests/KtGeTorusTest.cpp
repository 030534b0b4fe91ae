// Tori: shape classes, parameterisation and its inverse, patch membership, closedness, closest
// points, the quartic line intersection and transformation.
#include "KtGeTorus.h"

#include "KtGeInterval.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeSurfaceTestUtil.h"
#include "KtGeTorusImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KtGeSurfaceTest;

namespace {

// Distance from p to the torus as a point set: the tube circles of p's meridian half-plane.
double distanceToTorusSurface(const KtGeTorus &torus, const KtGePoint3d &p)
{
    const KtGeVector3d axis = torus.axisOfSymmetry();
    const KtGeVector3d q = p - torus.center();
    // The point is reduced to two numbers in its meridian half-plane: the height h along the axis
    // and the distance rho from it. The angle about the axis does not matter to a full torus.
    const double h = q.dotProduct(axis);
    const double rho = (q - axis * h).length();
    // Only sizes count for the point set: a lemon has a negative major radius and a reversed torus
    // a negative minor one.
    const double major = std::fabs(torus.majorRadius());
    const double minor = std::fabs(torus.minorRadius());
    // The second circle is centred across the axis and matters once the tube reaches over it. With
    // radii 0.6 and 1, a point at rho = 0.4 and h = 0 is 0.8 from the first circle but exactly on
    // the second.
    return std::min(std::fabs(std::hypot(rho - major, h) - minor),
                    std::fabs(std::hypot(rho + major, h) - minor));
}

} // namespace

TEST(KtGeTorus, EvaluatesTheDefaultTorus)
{
    const KtGeTorus torus;
    EXPECT_EQ(torus.type(), KtGe::kTorus);

    struct Case
    {
        const char *name;
        double u, v;
        KtGePoint3d expected;
    };

    // The default radii are 1 and 0.5. The first parameter turns around the tube and the second
    // about the axis, so u = π gives 1 - 0.5 = 0.5 on the inner side.
    const Case cases[] = {
            {"outer equator", 0.0, 0.0, {1.5, 0, 0}},
            {"top of the tube", kPi / 2, 0.0, {1, 0, 0.5}},
            {"inner equator", kPi, 0.0, {0.5, 0, 0}},
            {"quarter turn about the axis", 0.0, kPi / 2, {0, 1.5, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(torus.evalPoint(KtGePoint2d(c.u, c.v)), c.expected, kPvGeTestTol);
    }
    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    torus.evalPoint(KtGePoint2d(0, 0), 1, derivs, normal);
    // The normal is added to the origin because the helper compares points. The comparison fixes
    // its unit length and its outward direction at once.
    expectPointNear(KtGePoint3d::kOrigin + normal, KtGePoint3d(1, 0, 0), kPvGeTestTol);

    KtGeTorus bigger;
    bigger.setMajorRadius(2.0);
    expectPointNear(bigger.evalPoint(KtGePoint2d(0, kPi / 2)), KtGePoint3d(0, 2.5, 0),
                    kPvGeTestTol);

    const KtGeTorus turned(1.0, 0.5, KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0),
                           KtGeVector3d(0, 0, 1), -kPi, kPi, -kPi, kPi);
    expectPointNear(KtGePoint3d::kOrigin + turned.refAxis(), KtGePoint3d(0, 0, 1), kPvGeTestTol);
    expectPointNear(KtGePoint3d::kOrigin + turned.axisOfSymmetry(), KtGePoint3d(1, 0, 0),
                    kPvGeTestTol);
}

TEST(KtGeTorus, ClassifiesItsShape)
{
    // The rows below fill these fields by position, so the order of the six flags must not change
    // without them.
    struct Case
    {
        const char *name;
        double major, minor;
        bool doughnut, hollow, vortex, apple, lemon, degenerate;
    };

    // The major radius is weighed against the tube. Beyond it in size is a doughnut, equal a
    // vortex, smaller a lemon or an apple depending on the sign. Only a positive major radius
    // beyond a real tube is not degenerate, so a shape can be a doughnut and degenerate together.
    const Case cases[] = {
            {"doughnut", 1.0, 0.5, true, true, false, false, false, false},
            {"vortex", 0.5, 0.5, false, false, true, false, false, true},
            {"apple", 0.3, 0.5, false, false, false, true, false, true},
            {"lemon", -0.3, 0.5, false, false, false, false, true, true},
            {"negative major radius beyond the tube", -1.0, 0.5, true, true, false, false, false,
             true},
            {"no tube", 1.0, 0.0, true, true, false, false, false, true},
            {"tube below the margin", 1.0, 1e-11, true, true, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeTorus torus(c.major, c.minor, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);
        EXPECT_EQ(torus.isDoughnut(), c.doughnut);
        EXPECT_EQ(torus.isHollow(), c.hollow);
        EXPECT_EQ(torus.isVortex(), c.vortex);
        EXPECT_EQ(torus.isApple(), c.apple);
        EXPECT_EQ(torus.isLemon(), c.lemon);
        EXPECT_EQ(torus.isDegenerate(), c.degenerate);
    }

    KtGeTorus reversed;
    // Reversing turns the sign of the minor radius, 0.5 to -0.5. The shape class goes by size and
    // stays, while equality does tell the two apart.
    reversed.reverseNormal();
    EXPECT_DOUBLE_EQ(reversed.minorRadius(), -0.5);
    EXPECT_FALSE(reversed.isOuterNormal());
    EXPECT_TRUE(reversed.isDoughnut());
    EXPECT_FALSE(reversed.isDegenerate());
    EXPECT_FALSE(reversed.isEqualTo(KtGeTorus()));
}

TEST(KtGeTorus, ParamOfInvertsEvalPointForEveryShape)
{
    struct Shape
    {
        const char *name;
        double major, minor;
    };

    // The apple and the lemon carry points whose tube circle is centred across the axis.
    const Shape shapes[] = {{"doughnut", 3.0, 1.0}, {"apple", 0.6, 1.0}, {"lemon", -0.6, 1.0}};
    // All angles lie strictly between -π and π, so they can be compared with the answer of
    // paramOf() without adding full turns.
    const KtGePoint2d params[] = {{0.0, 0.0}, {1.0, 2.0}, {-2.5, -1.0}, {2.8, 3.0}, {-0.3, -3.0}};
    const KtGeVector3d axis = KtGeVector3d(0.2, -0.4, 1.0).normal();
    for (const Shape &s : shapes) {
        const KtGeTorus torus(s.major, s.minor, KtGePoint3d(1, 2, -1), axis);
        for (const KtGePoint2d &q : params) {
            SCOPED_TRACE(testing::Message() << s.name << " at " << q.x << ", " << q.y);
            const KtGePoint3d p = torus.evalPoint(q);
            // The point is first checked against the independent distance above. Otherwise
            // evalPoint() and paramOf() could agree with each other on a wrong surface.
            ASSERT_NEAR(distanceToTorusSurface(torus, p), 0.0, kPvGeTestTol);
            expectPointNear(torus.evalPoint(torus.paramOf(p)), p, kPvGeTestTol);
            EXPECT_TRUE(torus.isOn(p));
            // The step of 1e-6 has to leave the surface at each parameter used here. Where the
            // normal is perpendicular to x it would change the distance only to second order, so
            // check this when adding parameters.
            const KtGePoint3d off = p + KtGeVector3d(1e-6, 0, 0);
            EXPECT_FALSE(torus.isOn(off));
        }
        SCOPED_TRACE(s.name);
        const KtGePoint2d q(1.0, 2.0);
        // On the lemon, -0.6 + cos(1) is about -0.06, so the point lies across the axis from the
        // direction v = 2. The answer must still be v = 2 and not the angle at which the point is
        // seen.
        const KtGePoint2d param = torus.paramOf(torus.evalPoint(q));
        EXPECT_NEAR(param.x, q.x, kPvGeTestTol);
        EXPECT_NEAR(param.y, q.y, kPvGeTestTol);
    }
}

TEST(KtGeTorus, IsOnRespectsThePatch)
{
    // The outer half of the tube, a quarter turn about the axis.
    const KtGeTorus patch(2.0, 0.5, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis,
                          KtGeVector3d::kXAxis, -kPi / 2, kPi / 2, 0.0, kPi / 2);
    KtGePoint2d param;
    ASSERT_TRUE(patch.isOn(patch.evalPoint(KtGePoint2d(0.3, 1.0)), param));
    EXPECT_NEAR(param.x, 0.3, kPvGeTestTol);
    EXPECT_NEAR(param.y, 1.0, kPvGeTestTol);
    // The corner with both angles at their upper limits belongs to the patch.
    EXPECT_TRUE(patch.isOn(patch.evalPoint(KtGePoint2d(kPi / 2, kPi / 2))));
    EXPECT_FALSE(patch.isOn(patch.evalPoint(KtGePoint2d(2.0, 1.0))));  // inner half
    EXPECT_FALSE(patch.isOn(patch.evalPoint(KtGePoint2d(0.3, -1.0)))); // other quarter
}

TEST(KtGeTorus, ClosedWhenARangeSpansAFullTurn)
{
    // Closedness is asked for one direction at a time, and each case starts from a new default
    // torus, so the other range keeps its default.
    struct Case
    {
        const char *name;
        double start, end;
        bool closed;
    };

    // Tube angles close at a full turn like the angle about the axis; a range just over half
    // a turn leaves the tube open.
    const Case uCases[] = {
            {"full turn", -kPi, kPi, true},
            {"over half a turn", 0.0, 4.0, false},
            {"under half a turn", 0.0, 3.0, false},
    };
    for (const Case &c : uCases) {
        SCOPED_TRACE(c.name);
        KtGeTorus torus;
        torus.setAnglesInU(c.start, c.end);
        EXPECT_EQ(torus.isClosedInU(), c.closed);
    }
    // The range up to 6.0 is about 0.28 short of 2π, and that gap is enough to leave the torus
    // open.
    const Case vCases[] = {
            {"full turn", -kPi, kPi, true},
            {"short of a turn", 0.0, 6.0, false},
    };
    for (const Case &c : vCases) {
        SCOPED_TRACE(c.name);
        KtGeTorus torus;
        torus.setAnglesInV(c.start, c.end);
        EXPECT_EQ(torus.isClosedInV(), c.closed);
    }
}

TEST(KtGeTorus, IntersectsLinesAndSegments)
{
    const KtGeTorus torus;

    struct Case
    {
        const char *name;
        KtGeLinearEnt3d line;
        int count;
    };

    // The line along x meets the tubes at -1.5, -0.5, 0.5 and 1.5. The segment from 0 to 2 reaches
    // only the last two, and the axis runs through the hole, which has radius 0.5.
    const Case cases[] = {
            {"line across both tubes", KtGeLine3d(KtGePoint3d(-3, 0, 0), KtGeVector3d(1, 0, 0)), 4},
            {"segment through one tube", KtGeLineSeg3d(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)),
             2},
            {"line along the axis", KtGeLine3d(KtGePoint3d(0, 0, -3), KtGeVector3d(0, 0, 1)), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count and the points start at values no answer has, so the checks show that the call
        // writes all of them. Points beyond the count must be exactly the origin.
        int count = -1;
        KtGePoint3d p[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        EXPECT_EQ(torus.intersectWith(c.line, count, p[0], p[1], p[2], p[3]), c.count > 0);
        ASSERT_EQ(count, c.count);
        for (int i = 0; i < 4; ++i) {
            if (i < count) {
                EXPECT_NEAR(distanceToTorusSurface(torus, p[i]), 0.0, kPvGeTestTol);
                EXPECT_TRUE(c.line.isOn(p[i]));
            } else {
                expectPointNear(p[i], KtGePoint3d::kOrigin, 0.0);
            }
        }
    }

    // Only the crossings inside the patch count: v from 0 to pi/2 keeps the positive-x tube.
    const KtGeTorus quarter(1.0, 0.5, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis,
                            KtGeVector3d::kXAxis, -kPi, kPi, 0.0, kPi / 2);
    int count = 0;
    KtGePoint3d p1, p2, p3, p4;
    EXPECT_TRUE(quarter.intersectWith(KtGeLine3d(KtGePoint3d(-3, 0, 0), KtGeVector3d(1, 0, 0)),
                                      count, p1, p2, p3, p4));
    // The line's crossings at negative x have v = π, outside the patch. The count must hold before
    // p1 and p2 are read as answers.
    ASSERT_EQ(count, 2);
    EXPECT_GT(p1.x, 0.0);
    EXPECT_GT(p2.x, 0.0);
}

TEST(KtGeTorus, GrazingLineReportsNoPointOffTheTorus)
{
    // The line starts on the outer equator (a zero root), crosses the near tube and passes just
    // over the far one. The far tube gives the quartic a complex pair with a small imaginary
    // part, which the closed-form cubic reports as a real root: its point misses the torus by
    // about 3.5e-3.
    const KtGeTorus torus;
    const KtGePoint3d start(1.5, 0, 0);
    // At the far tube's centre x = -1 the line is 0.514 high, but its slope brings it nearer:
    // 0.514 / √(1 + (0.514 / 2.5)²) is about 0.5035. With a tube radius of 0.5 it misses by about
    // 0.0035.
    const KtGeLine3d line(start, KtGePoint3d(-1.0, 0.0, 0.514) - start);
    int count = 0;
    KtGePoint3d p[4];
    EXPECT_TRUE(torus.intersectWith(line, count, p[0], p[1], p[2], p[3]));
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(distanceToTorusSurface(torus, p[i]), 0.0, kPvGeTestTol);
        EXPECT_TRUE(torus.isOn(p[i]));
    }
}

TEST(KtGeTorus, ClosestPointIsTheNearestOfThePatch)
{
    const KtGeTorus whole;
    expectPointNear(whole.closestPointTo(KtGePoint3d(0, 4, 0)), KtGePoint3d(0, 1.5, 0),
                    kPvGeTestTol);
    // The query is straight above the centre of the tube's circle, so the distance is 2 - 0.5 =
    // 1.5.
    EXPECT_NEAR(whole.distanceTo(KtGePoint3d(1, 0, 2)), 1.5, kPvGeTestTol);

    // Both ranges are partial, so the nearest point of the patch may lie on its border and not at
    // the foot of a perpendicular to the full torus.
    const KtGeTorus patch(2.0, 0.7, KtGePoint3d(0, 0, 1), KtGeVector3d(0, 1, 1),
                          KtGeVector3d(1, 0, 0), -1.0, 2.0, 0.5, 2.5);
    const KtGePoint3d queries[] = {{3, 0, 1},   {0, 0, 5},    {-2, -2, 0},
                                   {0, 0.1, 1}, {0.5, 3, -2}, {-1, 4, 1.5}};
    for (const KtGePoint3d &q : queries) {
        SCOPED_TRACE(testing::Message() << "query " << q.x << ", " << q.y << ", " << q.z);
        expectNearestOfPatch(patch, q, bruteForceDistance(patch, q));
    }
}

TEST(KtGeTorus, TransformByMovesTheSurfaceWithItsParameters)
{
    // The rightmost factor acts first: scaling about the origin, then rotation, then translation.
    // In another order the translation would be scaled or turned too.
    const KtGeMatrix3d motion = KtGeMatrix3d::translation(KtGeVector3d(-4, 1, 2))
                                * KtGeMatrix3d::rotation(0.7, KtGeVector3d(1, 1, 0))
                                * KtGeMatrix3d::scaling(2.0);
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d(0, 1, 0), KtGeVector3d(1, 1, 0)));
    const KtGePoint2d params[] = {{0.0, 0.5}, {1.0, 1.1}, {-0.5, 2.0}};

    struct Shape
    {
        const char *name;
        double major, minor;
    };

    const Shape shapes[] = {{"doughnut", 2.0, 0.5}, {"lemon", -0.3, 0.5}};
    for (const Shape &s : shapes) {
        SCOPED_TRACE(s.name);
        // The tube range from -0.5 to 1.0 is uneven. A mirrored tube angle turns the limit 1.0
        // into -1.0, which the range would not hold if it were left as it was.
        const KtGeTorus original(s.major, s.minor, KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, 1),
                                 KtGeVector3d(1, 0, 0), -0.5, 1.0, 0.0, 2.5);
        KtGeTorus moved(original);
        moved.transformBy(motion);
        // The factor 2 applies to the signed radii, so the lemon's -0.3 becomes -0.6 and it stays
        // a lemon.
        EXPECT_NEAR(moved.majorRadius(), 2.0 * s.major, kPvGeTestTol);
        EXPECT_NEAR(moved.minorRadius(), 2.0 * s.minor, kPvGeTestTol);
        for (const KtGePoint2d &q : params)
            expectPointNear(moved.evalPoint(q), motion * original.evalPoint(q), kPvGeTestTol);

        // A reflection keeps the shape and the patch, with tube angles mirrored.
        KtGeTorus mirrored(original);
        mirrored.transformBy(mirror);
        EXPECT_EQ(mirrored.isLemon(), original.isLemon());
        for (const KtGePoint2d &q : params)
            EXPECT_TRUE(mirrored.isOn(mirror * original.evalPoint(q)));
        // The tube angle -1.5 lies outside the patch, so its mirror image must lie outside as
        // well. Without this check a patch widened to the full tube would pass.
        EXPECT_FALSE(mirrored.isOn(mirror * original.evalPoint(KtGePoint2d(-1.5, 1.0))));
    }

    KtGeTorus stretched;
    KtGeMatrix3d stretch;
    // Changing this one entry stretches along z only, which would turn the tube's circles into
    // ellipses that no torus can describe. The torus is expected to stay as it was.
    stretch(2, 2) = 3.0;
    stretched.transformBy(stretch);
    EXPECT_TRUE(stretched.isEqualTo(KtGeTorus()));
}
