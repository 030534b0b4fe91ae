// Plane and line operations of matrices, points and vectors.
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KtGePlaneOps, MirroringConstantsAndGeneralPathAgree)
{
    const KtGeMatrix3d fast = KtGeMatrix3d::mirroring(KtGePlane::kXYPlane);
    KtGeMatrix3d diag;
    diag(2, 2) = -1.0;
    EXPECT_TRUE(fast.isEqualTo(diag));
    // Describes the same plane as the constant but is a separate object, so the result must not
    // depend on which of the two is passed.
    const KtGePlane sameXY(KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0));
    EXPECT_TRUE(KtGeMatrix3d::mirroring(sameXY).isEqualTo(diag));

    // The normal is not unit length. The point lies 1 / sqrt(2) behind the plane, and moving it by
    // twice that along the unit normal adds (1, 1, 0).
    const KtGePlane slanted(KtGePoint3d(1, 0, 0), KtGeVector3d(1, 1, 0));
    KtGePoint3d p(0, 0, 5);
    expectPointNear(KtGeMatrix3d::mirroring(slanted) * p, KtGePoint3d(1, 1, 5), 1e-12);
    expectPointNear(p.mirror(slanted), KtGePoint3d(1, 1, 5), 1e-12);

    // Half-turn about the Z axis through (1, 0, 0).
    const KtGeLine3d axis(KtGePoint3d(1, 0, 0), KtGeVector3d(0, 0, 1));
    expectPointNear(KtGeMatrix3d::mirroring(axis) * KtGePoint3d(2, 0, 3), KtGePoint3d(0, 0, 3),
                    1e-12);
}

TEST(KtGePlaneOps, ProjectionAlongDirection)
{
    const KtGePlane floor(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 0, 1));
    const KtGePoint3d p(0, 0, 4);
    // The point is 3 above the floor and the direction drops 1 per step, so three steps shift x by
    // 3.
    expectPointNear(KtGeMatrix3d::projection(floor, KtGeVector3d(1, 0, -1)) * p,
                    KtGePoint3d(3, 0, 1), 1e-12);
    expectPointNear(p.project(floor, KtGeVector3d(1, 0, -1)), KtGePoint3d(3, 0, 1), 1e-12);
    expectPointNear(p.orthoProject(floor), KtGePoint3d(0, 0, 1), 1e-12);
    // Parallel to the plane: the point stays where it is.
    expectPointNear(p.project(floor, KtGeVector3d(1, 0, 0)), p, 1e-12);
}

TEST(KtGePlaneOps, PlaneCoordinatesRoundTrip)
{
    const KtGePlane plane(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), KtGeVector3d(0, 0, 1));
    const KtGePoint3d world(plane, KtGePoint2d(4, 5));
    // The plane's u axis is world Y and its v axis world Z: (1, 2 + 4, 3 + 5) = (1, 6, 8).
    expectPointNear(world, KtGePoint3d(1, 6, 8), 1e-12);
    const KtGePoint2d back = world.convert2d(plane);
    EXPECT_NEAR(back.x, 4.0, 1e-12);
    EXPECT_NEAR(back.y, 5.0, 1e-12);

    expectPointNear(KtGeMatrix3d::planeToWorld(plane) * KtGePoint3d(4, 5, 0), world, 1e-12);
    // The two matrices are inverses, and a point on the plane gets a third coordinate of 0.
    expectPointNear(KtGeMatrix3d::worldToPlane(plane) * world, KtGePoint3d(4, 5, 0), 1e-12);

    // A vector uses the axes without the plane's origin, so (0, 2) becomes (0, 0, 2). Its angle is
    // measured from the u axis, which gives pi / 2.
    const KtGeVector3d v(plane, KtGeVector2d(0, 2));
    EXPECT_TRUE(v.isEqualTo(KtGeVector3d(0, 0, 2)));
    EXPECT_NEAR(v.angleOnPlane(plane), 2.0 * std::atan(1.0), 1e-12);
}
