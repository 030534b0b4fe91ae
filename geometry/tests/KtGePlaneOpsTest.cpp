// Plane and line operations of matrices, points and vectors.
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

} // namespace

TEST(KtGePlaneOps, MirroringConstantsAndGeneralPathAgree)
{
    const KtGeMatrix3d fast = KtGeMatrix3d::mirroring(KtGePlane::kXYPlane);
    KtGeMatrix3d diag;
    diag(2, 2) = -1.0;
    EXPECT_TRUE(fast.isEqualTo(diag));
    const KtGePlane sameXY(KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0));
    EXPECT_TRUE(KtGeMatrix3d::mirroring(sameXY).isEqualTo(diag));

    const KtGePlane slanted(KtGePoint3d(1, 0, 0), KtGeVector3d(1, 1, 0));
    KtGePoint3d p(0, 0, 5);
    expectPoint(KtGeMatrix3d::mirroring(slanted) * p, KtGePoint3d(1, 1, 5));
    expectPoint(p.mirror(slanted), KtGePoint3d(1, 1, 5));

    // Half-turn about the Z axis through (1, 0, 0).
    const KtGeLine3d axis(KtGePoint3d(1, 0, 0), KtGeVector3d(0, 0, 1));
    expectPoint(KtGeMatrix3d::mirroring(axis) * KtGePoint3d(2, 0, 3), KtGePoint3d(0, 0, 3));
}

TEST(KtGePlaneOps, ProjectionAlongDirection)
{
    const KtGePlane floor(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 0, 1));
    const KtGePoint3d p(0, 0, 4);
    expectPoint(KtGeMatrix3d::projection(floor, KtGeVector3d(1, 0, -1)) * p, KtGePoint3d(3, 0, 1));
    expectPoint(p.project(floor, KtGeVector3d(1, 0, -1)), KtGePoint3d(3, 0, 1));
    expectPoint(p.orthoProject(floor), KtGePoint3d(0, 0, 1));
    // Parallel to the plane: the point stays where it is.
    expectPoint(p.project(floor, KtGeVector3d(1, 0, 0)), p);
}

TEST(KtGePlaneOps, PlaneCoordinatesRoundTrip)
{
    const KtGePlane plane(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), KtGeVector3d(0, 0, 1));
    const KtGePoint3d world(plane, KtGePoint2d(4, 5));
    expectPoint(world, KtGePoint3d(1, 6, 8));
    const KtGePoint2d back = world.convert2d(plane);
    EXPECT_NEAR(back.x, 4.0, 1e-12);
    EXPECT_NEAR(back.y, 5.0, 1e-12);

    expectPoint(KtGeMatrix3d::planeToWorld(plane) * KtGePoint3d(4, 5, 0), world);
    expectPoint(KtGeMatrix3d::worldToPlane(plane) * world, KtGePoint3d(4, 5, 0));

    const KtGeVector3d v(plane, KtGeVector2d(0, 2));
    EXPECT_TRUE(v.isEqualTo(KtGeVector3d(0, 0, 2)));
    EXPECT_NEAR(v.angleOnPlane(plane), 2.0 * std::atan(1.0), 1e-12);
}
