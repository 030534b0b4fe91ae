// The display coordinate system of a view and world extents converted into it.

#include "PvCsConverter.h"

#include "KtGeExtents3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-9;

void expectPoint(const KtGePoint3d &actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, kTol);
    EXPECT_NEAR(actual.y, y, kTol);
    EXPECT_NEAR(actual.z, z, kTol);
}

void expectVector(const KtGeVector3d &actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, kTol);
    EXPECT_NEAR(actual.y, y, kTol);
    EXPECT_NEAR(actual.z, z, kTol);
}

} // namespace

TEST(PvCsParam, AxesOfAViewFollowItsDirectionAndTwist)
{
    // A plan view keeps the world's x and y; the z axis points away from the viewer.
    const PvCsParam plan(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, 5), 0.0);
    expectPoint(plan.origin, 1, 2, 3);
    expectVector(plan.xAxis, 1, 0, 0);
    expectVector(plan.yAxis, 0, 1, 0);
    expectVector(plan.zAxis, 0, 0, -1);

    // A quarter turn about the direction turns the x axis onto the world's y.
    const PvCsParam turned(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), kPi / 2);
    expectVector(turned.xAxis, 0, 1, 0);
    expectVector(turned.yAxis, -1, 0, 0);

    // Any direction gives unit axes, x and y across it.
    const KtGeVector3d direction(1, -2, 3);
    const PvCsParam oblique(KtGePoint3d(0, 0, 0), direction, 0.7);
    EXPECT_NEAR(oblique.xAxis.length(), 1.0, kTol);
    EXPECT_NEAR(oblique.yAxis.length(), 1.0, kTol);
    EXPECT_NEAR(oblique.xAxis.dotProduct(direction), 0.0, kTol);
    EXPECT_NEAR(oblique.yAxis.dotProduct(direction), 0.0, kTol);
    EXPECT_NEAR(oblique.xAxis.dotProduct(oblique.yAxis), 0.0, kTol);
    const KtGeVector3d back = direction.normal();
    expectVector(oblique.zAxis, -back.x, -back.y, -back.z);
}

TEST(PvCsConverter, ExtentsBecomeTheFlatBoxOfTheirCornersInTheView)
{
    struct Case
    {
        const char *name;
        PvCsParam param;
        KtGeExtents3d extents;
        KtGePoint3d min;
        KtGePoint3d max;
    };

    const Case cases[] = {
            {"plan view onto a target", PvCsParam(KtGePoint3d(1, 1, 7), KtGeVector3d(0, 0, 1), 0.0),
             KtGeExtents3d(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 6, 5)), KtGePoint3d(0, 1, 0),
             KtGePoint3d(3, 5, 0)},
            // The view is turned by the angle, so the box turns the other way on screen.
            {"quarter turn", PvCsParam(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), kPi / 2),
             KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 2, 0)), KtGePoint3d(0, -4, 0),
             KtGePoint3d(2, 0, 0)},
            // A view along the y axis shows the box's depth in z upright.
            {"front view", PvCsParam(KtGePoint3d(0, 0, 0), KtGeVector3d(0, -1, 0), 0.0),
             KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 20, 30)), KtGePoint3d(0, 0, 0),
             KtGePoint3d(10, 30, 0)},
            {"one point", PvCsParam(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), 0.0),
             KtGeExtents3d(KtGePoint3d(2, 3, 4), KtGePoint3d(2, 3, 4)), KtGePoint3d(2, 3, 0),
             KtGePoint3d(2, 3, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeExtents3d extents = c.extents;
        PvCsConverter(c.param).wcs2dcs(extents);
        expectPoint(extents.minPoint(), c.min.x, c.min.y, c.min.z);
        expectPoint(extents.maxPoint(), c.max.x, c.max.y, c.max.z);
    }
}

TEST(PvCsConverter, InvalidExtentsAndTheDefaultConverter)
{
    const PvCsConverter converter(PvCsParam(KtGePoint3d(5, 5, 5), KtGeVector3d(1, 1, 1), 0.3));
    KtGeExtents3d empty;
    converter.wcs2dcs(empty);
    EXPECT_FALSE(empty.isValidExtents());
    expectPoint(empty.minPoint(), 1e20, 1e20, 1e20);
    expectPoint(empty.maxPoint(), -1e20, -1e20, -1e20);
    // Inverted on one axis only is invalid as well.
    KtGeExtents3d inverted(KtGePoint3d(0, 5, 0), KtGePoint3d(1, 4, 1));
    converter.wcs2dcs(inverted);
    expectPoint(inverted.minPoint(), 0, 5, 0);
    expectPoint(inverted.maxPoint(), 1, 4, 1);

    // Without a system the world is the display, and setup replaces the system.
    PvCsConverter world;
    KtGeExtents3d box(KtGePoint3d(-1, -2, -3), KtGePoint3d(1, 2, 3));
    world.wcs2dcs(box);
    expectPoint(box.minPoint(), -1, -2, 0);
    expectPoint(box.maxPoint(), 1, 2, 0);
    world.setup(PvCsParam(KtGePoint3d(1, 2, 0), KtGeVector3d(0, 0, 1), 0.0));
    world.wcs2dcs(box);
    expectPoint(box.minPoint(), -2, -4, 0);
    expectPoint(box.maxPoint(), 0, 0, 0);
}
