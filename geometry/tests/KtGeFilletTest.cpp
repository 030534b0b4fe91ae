// Fillet arcs between two curves, through the circular arc facades.
#include "KtGeCircArc3d.h"
#include "KtGeConvert.h"
#include "KtGeLine3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {} // namespace

TEST(KtGeFillet, RightAngleCornerGivesQuarterArcOnTheCornerSide)
{
    // Both lines start at the corner with unit directions, so a line parameter is the distance
    // from the corner.
    KtGeLine3d xAxis(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0));
    KtGeLine3d yAxis(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 1, 0));
    KtGeCircArc3d arc;
    // Both parameters are read and written: they go in as points near the wanted fillet and come
    // back as the tangent points.
    double t1 = 1.0;
    double t2 = 1.0;
    bool success = false;
    arc.set(xAxis, yAxis, 1.0, t1, t2, success);
    ASSERT_TRUE(success);
    expectPointNear(arc.center(), {1, 1, 0});
    EXPECT_NEAR(arc.radius(), 1.0, 1e-9);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), kPi / 2, 1e-9);
    EXPECT_NEAR(t1, 1.0, 1e-9);
    EXPECT_NEAR(t2, 1.0, 1e-9);
    expectPointNear(arc.startPoint(), {1, 0, 0});
    expectPointNear(arc.endPoint(), {0, 1, 0});
    // The middle of the arc must lie between the centre and the corner: 1 - 0.7071 = 0.2929 in x
    // and y. The complementary arc would pass through 1.7071 instead.
    const double s = 1.0 - std::sqrt(0.5);
    expectPointNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), {s, s, 0});
}

TEST(KtGeFillet, ObtuseCornerWithNegativeRadiusAndOffGivenPoints)
{
    // Lines y = 0 and y = x meeting at 45 degrees; the given points lie away from the tangent
    // points and the sign of the radius does not matter.
    KtGeLine3d line1(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0));
    KtGeLine3d line2(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 1, 0));
    KtGeCircArc3d arc;
    double t1 = 3.0;
    double t2 = 2.0;
    bool success = false;
    arc.set(line1, line2, -1.0, t1, t2, success);
    ASSERT_TRUE(success);
    // Centre on the bisector at distance 1 from both lines.
    const double cy = 1.0;
    // The bisector rises at 22.5 degrees, so it reaches height 1 at x = 1 / tan(22.5 degrees),
    // about 2.414.
    const double cx = 1.0 / std::tan(kPi / 8);
    expectPointNear(arc.center(), {cx, cy, 0});
    EXPECT_NEAR(arc.radius(), 1.0, 1e-9);
    expectPointNear(arc.startPoint(), {cx, 0, 0});
    EXPECT_NEAR(t1, cx, 1e-9);
    // The radii stand perpendicular to the lines, so the sweep is 180 degrees minus the corner
    // angle, here 135.
    EXPECT_NEAR(arc.endAng() - arc.startAng(), kPi - kPi / 4, 1e-9);
}

TEST(KtGeFillet, FailuresLeaveArcUnchanged)
{
    // Lies well away from the test lines, so a stray write to the arc would show in the
    // comparison.
    const KtGeCircArc3d original(KtGePoint3d(5, 5, 5), KtGeVector3d(0, 0, 1), 2.0);

    struct Case
    {
        const char *name;
        KtGeLine3d line1;
        KtGeLine3d line2;
    } cases[] = {
            {"parallel", KtGeLine3d(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0)),
             KtGeLine3d(KtGePoint3d(0, 1, 0), KtGeVector3d(1, 0, 0))},
            {"skew", KtGeLine3d(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0)),
             KtGeLine3d(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 1, 0))},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCircArc3d arc(original);
        double t1 = 0.5;
        double t2 = 0.25;
        // Starts as true, so a call that never writes the flag fails the test.
        bool success = true;
        arc.set(c.line1, c.line2, 1.0, t1, t2, success);
        EXPECT_FALSE(success);
        EXPECT_TRUE(arc.isEqualTo(original));
        EXPECT_EQ(t1, 0.5);
        EXPECT_EQ(t2, 0.25);
    }
}
