/*
 * Table-driven checks of the angle, trigonometric-equation, arc and point-line helpers in
 * AUXI_GE_FUN. Each table row names its case, and SCOPED_TRACE puts that name into a failure
 * message. Outputs come back through references or pointers, so the loops preload several of them
 * with impossible values such as a count of -7 to show that the call wrote them. Return codes are
 * checked as closely as the geometry, because they separate degenerate input from a plain absence
 * of results.
 */
#include "AuxiGefun.h"

#include "KtGeConvert.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace AUXI_GE_FUN;

// The second angle is normalised relative to the first, not to [0, 2π): with -0.5 and 0.2 the
// first becomes about 5.783, and 0.2 is then raised by a turn to about 6.483 so that it still
// follows. Equal angles stay equal instead of opening into a full turn. An input of -1e-11 must
// give 0, where plain wrapping would leave it just under 2π.
TEST(AuxiGefun, NormAngBringsRangeCounterClockwiseFromFirst)
{
    struct Case
    {
        const char *name;
        double first, second;
        bool withSecond;
        double wantFirst, wantSecond;
    } const cases[] = {
            {"negative first wraps, second follows", -0.5, 0.2, true, kTwoPi - 0.5, 0.2 + kTwoPi},
            {"exactly a full turn becomes zero", kTwoPi, 0, false, 0.0, 0},
            {"equal on entry stay equal", 3.0, 3.0, true, 3.0, 3.0},
            {"above a turn wraps down", 7.0, 1.0, true, 7.0 - kTwoPi, 1.0},
            {"just below zero snaps to zero", -1e-11, 0, false, 0.0, 0},
            {"several turns down", -3 * kTwoPi + 1.0, 0, false, 1.0, 0},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double first = c.first;
        double second = c.second;
        // A null second pointer asks for the first angle alone to be normalised.
        NormAng(&first, c.withSecond ? &second : nullptr);
        EXPECT_NEAR(first, c.wantFirst, kPvGeTestTol);
        if (c.withSecond) {
            EXPECT_NEAR(second, c.wantSecond, kPvGeTestTol);
        }
    }
}

// The equation is a·cos x + b·sin x + c = 0. Status -1 means that a and b both vanish, so x has no
// influence; status 0 with a count of 0 means a proper equation without real roots, as in cos x =
// -2.
TEST(AuxiGefun, SolveTrigEquation)
{
    struct Case
    {
        const char *name;
        double a, b, c;
        int wantStatus, wantCount;
    } const cases[] = {
            {"a and b vanish", 0, 0, 1, -1, 0},
            {"cos x = 0", 1, 0, 0, 0, 2},
            {"no solution", 1, 0, 2, 0, 0},
            {"double root sin x = 1", 0, 1, -1, 0, 2},
            {"general", 3, 4, -2, 0, 2},
            {"huge coefficients rescaled", 3e6, 4e6, -2e6, 0, 2},
            {"tiny coefficients rescaled", 3e-7, 4e-7, -2e-7, 0, 2},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The -7 start value shows that the count is written even when the status is -1.
        int count = -7;
        double x1 = 0, x2 = 0;
        EXPECT_EQ(SolveTrigEquation(c.a, c.b, c.c, count, x1, x2), c.wantStatus);
        EXPECT_EQ(count, c.wantCount);
        if (count == 2) {
            // Dividing by the amplitude hypot(a, b) makes the residual relative. For 3, 4, -2 the
            // amplitude is 5, for the huge row 5e6 and for the tiny row 5e-7, so one tolerance
            // judges all three equally.
            const double scale = std::hypot(c.a, c.b);
            for (double x : {x1, x2})
                EXPECT_NEAR((c.a * std::cos(x) + c.b * std::sin(x) + c.c) / scale, 0.0,
                            kPvGeTestTol);
        }
    }
    // These calls fix what the table leaves open: the order of the roots, -π/2 before π/2 for cos
    // x = 0, and that a double root is reported as two equal values with a count of 2.
    int count = 0;
    double x1 = 0, x2 = 0;
    ASSERT_EQ(SolveTrigEquation(1, 0, 0, count, x1, x2), 0);
    EXPECT_NEAR(x1, -kPi / 2, kPvGeTestTol);
    EXPECT_NEAR(x2, kPi / 2, kPvGeTestTol);
    ASSERT_EQ(SolveTrigEquation(0, 1, -1, count, x1, x2), 0);
    EXPECT_NEAR(x1, x2, kPvGeTestTol);
}

// The angle is an in-out argument and is shifted even when the answer is false: 3π/2 tested
// against [0, π/2] comes back as -π/2. The tolerance widens the range without clamping the angle,
// so 1.05 against [0, 1] with 0.1 is accepted and stays 1.05.
TEST(AuxiGefun, CircularBetweenMovesAngleByWholeTurns)
{
    struct Case
    {
        const char *name;
        double start, end, angle, tol;
        bool want;
        double wantAngle;
    } const cases[] = {
            {"a turn above the range", 0, kPi / 2, kTwoPi + 0.1, 0, true, 0.1},
            {"a turn below the range", 1, 2, 1.5 - kTwoPi, 0, true, 1.5},
            {"outside the range", 0, kPi / 2, 3 * kPi / 2, 0, false, -kPi / 2},
            {"within the tolerance past the end", 0, 1, 1.05, 0.1, true, 1.05},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double angle = c.angle;
        EXPECT_EQ(KtGe_isCircularBetween(c.start, c.end, angle, c.tol), c.want);
        EXPECT_NEAR(angle, c.wantAngle, kPvGeTestTol);
    }
    // Must not loop forever on a non-finite angle.
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(KtGe_isCircularBetween(0, 1, inf, 0));
    // The tolerance is inclusive: a difference of exactly 0.25 passes and 0.375 fails. These
    // values are exact in binary, so rounding cannot blur the boundary.
    EXPECT_TRUE(KtaAngleEqual(0.5, 0.75, 0.25));
    EXPECT_FALSE(KtaAngleEqual(0.5, 0.875, 0.25));
}

// The status is a bit mask when points exist: bits 1 and 2 say that p1 lies on the first and
// second arc, bits 4 and 8 say the same for p2. The count covers just the points on both arcs.
// Status -1 with a count of 0 covers circles that do not meet, a zero radius, and overlapping arcs
// of one circle.
TEST(AuxiGefun, ArcxArc)
{
    // Unit circles one apart cross at x = 0.5, y = ±√3/2.
    const double s3 = std::sqrt(3.0) / 2;

    struct Case
    {
        const char *name;
        KtGePoint2d c1;
        double r1, s1, e1;
        KtGePoint2d c2;
        double r2, s2, e2;
        // Status 7 is 3 + 4: (0.5, -s3) lies on both arcs, while (0.5, s3) lies on the first arc
        // alone. The shared point is therefore given as p1, although the full circles report the
        // upper point first. Status 12 is the opposite layout, with the one shared point in p2 and
        // p1 unused.
        short wantStatus;
        int wantCount;
        KtGePoint2d wantP1, wantP2;
    } const cases[] = {
            {"two full circles one apart",
             {0, 0},
             1,
             0,
             kTwoPi,
             {1, 0},
             1,
             0,
             kTwoPi,
             15,
             2,
             {0.5, s3},
             {0.5, -s3}},
            {"quarter arcs of one circle meet at pi/2",
             {0, 0},
             1,
             0,
             kPi / 2,
             {0, 0},
             1,
             kPi / 2,
             kPi,
             12,
             1,
             {},
             {0, 1}},
            {"single common point becomes p1",
             {0, 0},
             1,
             -kPi / 2,
             kPi / 2,
             {1, 0},
             1,
             kPi,
             kTwoPi,
             7,
             1,
             {0.5, -s3},
             {0.5, s3}},
            {"tangent circles", {0, 0}, 1, 0, kTwoPi, {2, 0}, -1, 0, kTwoPi, 3, 1, {1, 0}, {}},
            {"concentric, different radii",
             {0, 0},
             1,
             0,
             kTwoPi,
             {0, 0},
             0.5,
             0,
             kTwoPi,
             -1,
             0,
             {},
             {}},
            {"too far apart", {0, 0}, 1, 0, kTwoPi, {3, 0}, 1, 0, kTwoPi, -1, 0, {}, {}},
            {"one inside the other", {0, 0}, 3, 0, kTwoPi, {0.5, 0}, 1, 0, kTwoPi, -1, 0, {}, {}},
            {"zero radius", {0, 0}, 0, 0, kTwoPi, {0.5, 0}, 1, 0, kTwoPi, -1, 0, {}, {}},
            {"same circle, full arc", {0, 0}, 1, 0, kTwoPi, {0, 0}, 1, 0, kPi, -1, 0, {}, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int count = -7;
        KtGePoint2d p1, p2;
        EXPECT_EQ(ArcxArc(c.c1, c.r1, c.s1, c.e1, c.c2, c.r2, c.s2, c.e2, count, p1, p2),
                  c.wantStatus);
        EXPECT_EQ(count, c.wantCount);
        // Any bit of a pair means that the point was computed, so p2 is compared for status 7 even
        // though it is not counted as an intersection.
        if (c.wantStatus & 3) {
            EXPECT_NEAR(p1.x, c.wantP1.x, kPvGeTestTol);
            EXPECT_NEAR(p1.y, c.wantP1.y, kPvGeTestTol);
        }
        if (c.wantStatus & 12) {
            EXPECT_NEAR(p2.x, c.wantP2.x, kPvGeTestTol);
            EXPECT_NEAR(p2.y, c.wantP2.y, kPvGeTestTol);
        }
    }
}

// The distance and foot refer to the infinite line, and the return value tells whether the foot
// falls between a and b, ends included. For (3, 1) the foot is (3, 0) at distance 1 with result 0,
// not the distance to the end b. Coincident line points give -1, with the foot at that point and
// the distance measured to it.
TEST(AuxiGefun, PtLineDist)
{
    struct Case
    {
        const char *name;
        KtGePoint2d p, a, b;
        // Explicitly signed because -1 is a valid result and plain char may be unsigned.
        signed char want;
        double wantDistance;
        KtGePoint2d wantFoot;
    } const cases[] = {
            {"foot within the segment", {1, 1}, {0, 0}, {2, 0}, 1, 1, {1, 0}},
            {"foot beyond b", {3, 1}, {0, 0}, {2, 0}, 0, 1, {3, 0}},
            {"foot at b counts as within", {2, -4}, {0, 0}, {2, 0}, 1, 4, {2, 0}},
            {"steep line tested on y", {1, 3}, {0, 0}, {0.001, 2}, 0, 0.9985, {0.0015, 3.0005}},
            {"coincident line points", {3, 4}, {0, 0}, {0, 0}, -1, 5, {0, 0}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double distance = -1;
        KtGePoint2d foot(9, 9);
        EXPECT_EQ(PtLineDist(c.p, c.a, c.b, &distance, foot), c.want);
        // The looser 1e-4 is needed because the steep row's expected values are rounded to four
        // decimals.
        EXPECT_NEAR(distance, c.wantDistance, 1e-4);
        EXPECT_NEAR(foot.x, c.wantFoot.x, 1e-4);
        EXPECT_NEAR(foot.y, c.wantFoot.y, 1e-4);
    }
    KtGePoint2d foot;
    EXPECT_EQ(PtLineDist({1, 1}, {0, 0}, {2, 0}, nullptr, foot), 1); // distance is optional
}

} // namespace
