// Circular and elliptical arc facades: circle-style arguments and the members they reach.
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeConvert.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeLine3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Relies on the curve parameter being the angle, so the mean of the two angles halves the sweep.
KtGePoint2d middle(const KtGeCircArc2d &arc)
{
    return arc.evalPoint((arc.startAng() + arc.endAng()) / 2);
}

} // namespace

TEST(KtGeCircArc, ClockwiseFlagTurnsAboutMinusZ)
{
    // With the flag set, angles are measured clockwise from the reference vector, so the end angle
    // pi / 2 lands on (0, -1) and not on (0, 1).
    KtGeCircArc2d cw(KtGePoint2d(0, 0), 1.0, 0.0, kPi / 2, KtGeVector2d::kXAxis, true);
    EXPECT_EQ(cw.type(), KtGe::kCircArc2d);
    EXPECT_TRUE(cw.isClockWise());
    expectPointNear(cw.startPoint(), {1, 0});
    expectPointNear(cw.endPoint(), {0, -1});
    KtGeCircArc2d ccw(KtGePoint2d(0, 0), 1.0, 0.0, kPi / 2, KtGeVector2d::kXAxis, false);
    EXPECT_FALSE(ccw.isClockWise());
    expectPointNear(ccw.endPoint(), {0, 1});
}

TEST(KtGeCircArc, BulgeConstructorAndSetter)
{
    struct Case
    {
        // Either the bulge or the height of the arc above its chord, as isHeight tells.
        double value;
        bool isHeight;
        double midY;
    };

    // The height is the bulge times half the chord. The chord here is 2 long, so bulge 1 gives a
    // half circle of height 1 and the height 0.5 is used as it is. A positive value puts the arc
    // to the right of the way from start to end, here below the chord.
    const Case cases[] = {{1.0, false, -1.0}, {0.5, true, -0.5}};
    for (const Case &c : cases) {
        KtGeCircArc2d arc(KtGePoint2d(0, 0), KtGePoint2d(2, 0), c.value, c.isHeight);
        expectPointNear(arc.startPoint(), {0, 0});
        expectPointNear(arc.endPoint(), {2, 0});
        expectPointNear(middle(arc), {1, c.midY});
    }
    KtGeCircArc2d arc;
    // The chord now runs towards -x, so its right side is +y and the middle is (0, 1).
    arc.set(KtGePoint2d(1, 0), KtGePoint2d(-1, 0), 1.0, false);
    expectPointNear(middle(arc), {0, 1});
    // Coincident end points give no chord to build on, and the setter reports this by throwing a
    // wide string.
    EXPECT_THROW(arc.set(KtGePoint2d(1, 0), KtGePoint2d(1, 0), 1.0, false), const wchar_t *);
}

TEST(KtGeCircArc, ComplementRadiusAndThreePoints)
{
    KtGeCircArc2d quarter(KtGePoint2d(0, 0), 1.0, 0.0, kPi / 2);
    // The sweep becomes 2 * pi - pi / 2 = 1.5 * pi.
    quarter.setToComplement();
    EXPECT_NEAR(quarter.endAng() - quarter.startAng(), 1.5 * kPi, 1e-12);
    // The rest of the circle: from (0, 1) round through (-1, 0) and (0, -1) to (1, 0).
    EXPECT_TRUE(quarter.isOn(KtGePoint2d(-1, 0)));
    EXPECT_TRUE(quarter.isOn(KtGePoint2d(0, -1)));
    // This is the middle of the old quarter, which the complement has given up.
    EXPECT_FALSE(quarter.isOn(KtGePoint2d(std::sqrt(0.5), std::sqrt(0.5))));

    KtGeCircArc2d arc(KtGePoint2d(1, 1), 1.0);
    arc.setRadius(3.0);
    EXPECT_DOUBLE_EQ(arc.radius(), 3.0);
    EXPECT_NEAR(arc.length(0.0, kPi), 3 * kPi, 1e-12);

    KtGe::ErrorCondition err;
    // The three points are collinear, so no circle passes through them. The setter reports this
    // through err and leaves the arc as it was, with radius 3.
    arc.set(KtGePoint2d(0, 0), KtGePoint2d(1, 1), KtGePoint2d(2, 2), err);
    EXPECT_EQ(err, KtGe::kLinearlyDependentArg1Arg2Arg3);
    EXPECT_DOUBLE_EQ(arc.radius(), 3.0);
}

TEST(KtGeCircArc, EllipseFromCircularArc)
{
    KtGeCircArc2d cw(KtGePoint2d(0, 0), 2.0, 0.0, kPi / 2, KtGeVector2d::kXAxis, true);
    KtGeEllipArc2d copy(cw);
    EXPECT_EQ(copy.type(), KtGe::kEllipArc2d);
    EXPECT_TRUE(copy.isClockWise());
    expectPointNear(copy.endPoint(), {0, -2});
    // The constructor keeps the clockwise sense, but set takes over the same angles
    // counterclockwise, so the end point moves from (0, -2) to (0, 2).
    copy.set(cw);
    EXPECT_FALSE(copy.isClockWise());
    expectPointNear(copy.endPoint(), {0, 2});

    KtGeCircArc3d circle(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), 2.0);
    EXPECT_TRUE(circle.normal().isParallelTo(KtGeVector3d(0, 1, 0)));
    KtGeEllipArc3d ellipse(circle);
    EXPECT_EQ(ellipse.type(), KtGe::kEllipArc3d);
    EXPECT_TRUE(ellipse.isCircular());
    EXPECT_TRUE(ellipse.center().isEqualTo(KtGePoint3d(1, 2, 3)));
}

TEST(KtGeCircArc, TiltedCircleClosestPointAndTangent)
{
    // The second axis is normal x reference = (0, -1, 0) x (1, 0, 0) = (0, 0, 1), so positive
    // angles turn from x towards z.
    KtGeCircArc3d arc(KtGePoint3d(0, 0, 0), KtGeVector3d(0, -1, 0), KtGeVector3d(1, 0, 0), 1.0, 0.0,
                      kPi / 2);
    // The arc runs from (1, 0, 0) to (0, 0, 1) in the XZ plane.
    EXPECT_TRUE(arc.endPoint().isEqualTo(KtGePoint3d(0, 0, 1)));
    // Dropping y gives (1, 0, 1), which lies at 45 degrees and within the arc's range.
    KtGePoint3d p = arc.closestPointTo(KtGePoint3d(1, 4, 1));
    EXPECT_TRUE(p.isEqualTo(KtGePoint3d(std::sqrt(0.5), 0, std::sqrt(0.5))));
    KtGeLine3d line;
    ASSERT_TRUE(arc.tangent(KtGePoint3d(0, 0, 1), line));
    EXPECT_TRUE(line.direction().isParallelTo(KtGeVector3d(1, 0, 0)));
}
