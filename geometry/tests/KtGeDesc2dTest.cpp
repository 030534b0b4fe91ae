/*
 * Checks the plain 2D line and circle descriptions: implicit coefficients, crossings, nearest
 * points, equality and construction through three points. Operations that can fail answer through
 * their result, and the tests preset the outputs to see what a failure does to them: a failed line
 * intersection or circle construction leaves the target alone, whereas a circle intersection
 * replaces the contents of its array even when it finds nothing.
 */
#include "KtGeCircle2dDesc.h"
#include "KtGeLine2dDesc.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KtGeLine2dDesc, ImplicitCoefficients)
{
    const double a[] = {1.0, 2.0};
    const double b[] = {4.0, 6.0};
    KtGeLine2dDesc line(a, b);
    // The coefficients are differences of the end points: 6 - 2 = 4 and 1 - 4 = -3. The constant
    // that makes (1, 2) satisfy the equation is then 2, and (4, 6) gives 16 - 18 + 2 = 0 as well.
    EXPECT_DOUBLE_EQ(line.deltaYI(), 4.0);
    EXPECT_DOUBLE_EQ(line.deltaXI(), -3.0);
    // Both points satisfy deltaYI*x + deltaXI*y + factorI = 0.
    EXPECT_NEAR(line.deltaYI() * 1 + line.deltaXI() * 2 + line.factorI(), 0.0, 1e-12);
    EXPECT_NEAR(line.deltaYI() * 4 + line.deltaXI() * 6 + line.factorI(), 0.0, 1e-12);
}

TEST(KtGeLine2dDesc, IntersectCrossingAndParallel)
{
    KtGePoint2d p;
    EXPECT_TRUE(KtGeLine2dDesc(0, 1, 3, 1).intersect(KtGeLine2dDesc(1, -5, 1, 7), p));
    expectPointNear(p, {1.0, 1.0});
    EXPECT_TRUE(KtGeLine2dDesc(0, 0, 2, 2).intersect(KtGeLine2dDesc(0, 2, 2, 0), p));
    expectPointNear(p, {1.0, 1.0});

    // A marker value: after two failed intersections the point must still be (42, 42).
    p.set(42, 42);
    EXPECT_FALSE(KtGeLine2dDesc(0, 0, 1, 0).intersect(KtGeLine2dDesc(0, 1, 5, 1), p));
    // Directions differing by about 1e-9 rad count as parallel, though the cross is large.
    EXPECT_FALSE(KtGeLine2dDesc(0, 0, 1000, 0).intersect(KtGeLine2dDesc(0, 1, 1000, 1 + 1e-6), p));
    expectPointNear(p, {42, 42});
}

TEST(KtGeLine2dDesc, NearestPointOnSegmentAndLine)
{
    KtGeLine2dDesc line(KtGePoint2d(0, 0), KtGePoint2d(2, 0));
    KtGePoint2d r;
    line.nearPt(KtGePoint2d(1, 3), r, 1e-10);
    expectPointNear(r, {1, 0});
    line.nearPtOnLine(KtGePoint2d(1, 3), r, 1e-10);
    expectPointNear(r, {1, 0});
    // Beyond the second end: the segment form clamps, the line form does not.
    line.nearPtOnLine(KtGePoint2d(5, 1), r, 1e-10);
    expectPointNear(r, {2, 0});
    line.nearPt(KtGePoint2d(5, 1), r, 1e-10);
    expectPointNear(r, {5, 0});
    line.nearPtOnLine(KtGePoint2d(-3, 1), r, 1e-10);
    expectPointNear(r, {0, 0});

    // A degenerate line answers its first point; so does a tolerance above the squared length.
    KtGeLine2dDesc dot(3, 4, 3, 4);
    dot.nearPtOnLine(KtGePoint2d(9, 9), r, 1e-12);
    expectPointNear(r, {3, 4});
    // The squared length is 4, less than the tolerance of 5, so the line is treated as a point and
    // answers its start.
    line.nearPt(KtGePoint2d(1, 3), r, 5.0);
    expectPointNear(r, {0, 0});
}

TEST(KtGeCircle2dDesc, IntersectCases)
{
    KtArray<KtGePoint2d> pts;
    // A leftover entry that the first intersection must drop, or the length below would be 3.
    pts.append(KtGePoint2d(9, 9));
    // Half the common chord of two unit circles whose centres are 1 apart: at x = 0.5, y is sqrt(1
    // - 0.25).
    const double h = std::sqrt(3.0) / 2.0;

    EXPECT_EQ(KtGeCircle2dDesc(KtGePoint2d(0, 0), 1)
                      .intersect(KtGeCircle2dDesc(KtGePoint2d(1, 0), 1), pts),
              2);
    ASSERT_EQ(pts.length(), 2);
    EXPECT_NEAR(pts[0].x, 0.5, 1e-12);
    EXPECT_NEAR(pts[1].x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(pts[0].y), h, 1e-12);
    EXPECT_NEAR(pts[0].y + pts[1].y, 0.0, 1e-12);

    // Vertical offset uses the other dominant axis; different radii.
    EXPECT_EQ(KtGeCircle2dDesc(KtGePoint2d(5, 5), 2)
                      .intersect(KtGeCircle2dDesc(KtGePoint2d(5, 7), 2), pts),
              2);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_NEAR(pts[i].distanceTo(KtGePoint2d(5, 5)), 2.0, 1e-9);

    EXPECT_EQ(KtGeCircle2dDesc(KtGePoint2d(0, 0), 1)
                      .intersect(KtGeCircle2dDesc(KtGePoint2d(2, 0), 1), pts),
              1);
    // The centre distance 2 equals the sum of the radii, so the circles touch and the two
    // solutions merge into one.
    ASSERT_EQ(pts.length(), 1);
    expectPointNear(pts[0], {1, 0}, 1e-9);

    // Concentric, apart, and two null circles.
    EXPECT_EQ(KtGeCircle2dDesc(KtGePoint2d(1, 1), 1)
                      .intersect(KtGeCircle2dDesc(KtGePoint2d(1, 1), 2), pts),
              0);
    EXPECT_EQ(pts.length(), 0);
    EXPECT_EQ(KtGeCircle2dDesc(KtGePoint2d(0, 0), 1)
                      .intersect(KtGeCircle2dDesc(KtGePoint2d(5, 0), 1), pts),
              0);
    EXPECT_EQ(KtGeCircle2dDesc().intersect(KtGeCircle2dDesc(KtGePoint2d(1, 0), 0), pts), 0);
}

TEST(KtGeCircle2dDesc, EqualityAndConstruction)
{
    KtGeCircle2dDesc c;
    EXPECT_TRUE(c.canConstruct(KtGePoint2d(2, 0), KtGePoint2d(0, 2), KtGePoint2d(-2, 0)));
    EXPECT_TRUE(c == KtGeCircle2dDesc(KtGePoint2d(0, 0), 2));
    EXPECT_FALSE(c == KtGeCircle2dDesc(KtGePoint2d(0, 0), 2 + 1e-8));

    // Collinear points and repeated points define no circle. Both attempts must fail and leave the
    // previous circle in place, which the comparison with this copy shows.
    const KtGeCircle2dDesc before = c;
    EXPECT_FALSE(c.canConstruct(KtGePoint2d(0, 0), KtGePoint2d(1, 1), KtGePoint2d(3, 3)));
    EXPECT_FALSE(c.canConstruct(KtGePoint2d(1, 1), KtGePoint2d(1, 1), KtGePoint2d(3, 0)));
    EXPECT_TRUE(c == before);
}
