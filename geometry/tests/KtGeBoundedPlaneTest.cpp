// Bounded planes: the [0, 1] envelope limits closest points, not the on test.
#include "KtGeBoundedPlane.h"

#include "KtGeBoundedPlaneImp.h"
#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlaneImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

TEST(KtGeBoundedPlane, PatchBoundsClosestPointNotOnTest)
{
    // The patch's parameters count in whole axis vectors, not in units of length: (1, 1) is the
    // corner (0, 0, 0) + (2, 0, 0) + (0, 3, 0) = (2, 3, 0).
    const KtGeBoundedPlane patch(KtGePoint3d(0, 0, 0), KtGeVector3d(2, 0, 0),
                                 KtGeVector3d(0, 3, 0));
    EXPECT_EQ(patch.type(), KtGe::kBoundedPlane);
    expectPointNear(patch.evalPoint(KtGePoint2d(1, 1)), KtGePoint3d(2, 3, 0), 1e-12);

    const auto &imp = static_cast<const KtGeBoundedPlaneImp &>(
            *KtGeImpEntity3d::getImpl(static_cast<const KtGeEntity3d *>(&patch)));
    // Here u = 3 / 2 = 1.5, which is past the envelope, while the point still lies in the plane.
    // So isOn accepts it and isWithinBounds refuses it.
    const KtGePoint3d outside(3, 1, 0);
    EXPECT_TRUE(patch.isOn(outside));
    EXPECT_FALSE(imp.isWithinBounds(outside));
    // The height of 5 above the plane plays no part; only u = 0.5 and v = 1/3 are judged.
    EXPECT_TRUE(imp.isWithinBounds(KtGePoint3d(1, 1, 5)));

    const struct
    {
        const char *name;
        KtGePoint3d query;
        KtGePoint3d expected;
    } cases[] = {
            {"inside, above", {1, 1, 4}, {1, 1, 0}},
            {"beyond the u edge", {3, 1, 0}, {2, 1, 0}},
            {"beyond a corner", {-1, -1, 2}, {0, 0, 0}},
            {"beyond the v edge", {1, 5, -1}, {1, 3, 0}},
    };

    // The query is dropped onto the plane and each parameter is held to [0, 1]. For (1, 5, -1), v
    // = 5/3 becomes 1, which gives y = 3. The axes are perpendicular, so limiting u and v
    // separately does give the nearest point.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(patch.closestPointTo(c.query), c.expected, 1e-12);
    }
}

TEST(KtGeBoundedPlane, ThreePointsAndSetKeepEnvelope)
{
    // The middle argument is the origin, and the axes run from it to the first and the third
    // point.
    const KtGeBoundedPlane fromPoints(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 0, 0),
                                      KtGePoint3d(0, 1, 0));
    const KtGeBoundedPlane fromAxes(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0),
                                    KtGeVector3d(0, 1, 0));
    EXPECT_TRUE(fromPoints.isEqualTo(fromAxes));

    KtGeBoundedPlane late;
    KtGeInterval u, v;
    late.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());
    // Setting an origin and axes changes the plane but not the envelope. A default patch starts
    // unbounded and so stays unbounded, unlike one built from the same arguments.
    late.set(KtGePoint3d(0, 0, 1), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0));
    late.getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());
    EXPECT_TRUE(v.isUnBounded());
    EXPECT_TRUE(late.normal().isEqualTo(KtGeVector3d(0, 0, 1)));
}

TEST(KtGeBoundedPlane, PatchesCrossingOutsideStillIntersect)
{
    const KtGeBoundedPlaneImp floor(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0),
                                    KtGeVector3d(0, 1, 0));
    const KtGeBoundedPlaneImp wall(KtGePoint3d(10, 0, -1), KtGeVector3d(0, 1, 0),
                                   KtGeVector3d(0, 0, 2));
    KtGeLinearEnt3dImp line;
    // The qualified call picks the base class version, which intersects the planes without regard
    // to the envelopes: the floor ends at x = 1 and the wall stands at x = 10, yet a line is
    // found.
    ASSERT_TRUE(floor.KtGePlanarEntImp::intersectWith(wall, line));
    // The line runs along y, so x and z are the same wherever on it the reported point lies; y is
    // left unchecked.
    EXPECT_NEAR(line.pointOnLine().x, 10.0, 1e-12);
    EXPECT_NEAR(line.pointOnLine().z, 0.0, 1e-12);
    KtGeInterval range;
    line.getInterval(range);
    EXPECT_TRUE(range.isUnBounded());

    const KtGeBoundedPlaneImp lid(KtGePoint3d(0, 0, 5), KtGeVector3d(1, 0, 0),
                                  KtGeVector3d(0, 1, 0));
    EXPECT_FALSE(floor.KtGePlanarEntImp::intersectWith(lid, line));
}
