// Rays: membership from the base point on, fixed interval, projection.
#include "KtGeRay3d.h"

#include "KtGeInterval.h"
#include "KtGeLinearTestUtil.h"
#include "KtGePlane.h"
#include "KtGeRay2d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KtGeRay3d, Membership)
{
    // The origin lies on the carrier line at parameter -0.5, so it is rejected only for being
    // behind the base point. The base point itself belongs to the ray.
    const KtGeRay3d ray(P(1, 0, 0), V(2, 0, 0));
    EXPECT_TRUE(ray.isOn({5, 0, 0}));
    EXPECT_FALSE(ray.isOn({0, 0, 0}));
    EXPECT_TRUE(ray.isOn({1, 0, 0}));
    EXPECT_FALSE(ray.isOn({5, 1, 0}));
    EXPECT_TRUE(KtGeRay2d(P2(0, 0), V2(0, 1)).isOn(KtGePoint2d(0, 100)));
}

TEST(KtGeRay3d, KeepsItsVectorAndInterval)
{
    // The two-point form takes the difference as velocity without normalising it, so parameter 1
    // lands on the second point.
    KtGeRay3d ray(P(0, 0, 0), P(0, 0, 3));
    EXPECT_EQ(ray.type(), KtGe::kRay3d);
    EXPECT_TRUE(ray.velocity().isEqualTo({0, 0, 3}));
    EXPECT_NEAR(ray.evalPoint(1.0).z, 3.0, kPvGeTestTol);

    // The ray keeps its own range: after this call the lower bound is still 0 and there is still
    // no upper one.
    ray.setInterval(KtGeInterval(-4.0, 4.0));
    KtGeInterval range;
    ray.getInterval(range);
    EXPECT_TRUE(range.isBoundedBelow());
    EXPECT_FALSE(range.isBoundedAbove());
    EXPECT_NEAR(range.lowerBound(), 0.0, kPvGeTestTol);
    KtGePoint3d end(9, 9, 9);
    EXPECT_FALSE(ray.hasEndPoint(end));
    EXPECT_TRUE(ray.hasStartPoint(end));
    EXPECT_NEAR(end.z, 0.0, kPvGeTestTol);
}

TEST(KtGeRay3d, Project)
{
    const KtGePlane xy;
    const KtGeRay3d ray(P(1, 2, 3), V(1, 0, 1));
    std::unique_ptr<KtGeEntity3d> flat(ray.project(xy, KtGeVector3d::kZAxis));
    ASSERT_NE(flat, nullptr);
    // This check has to stop the test before the unchecked downcast below.
    ASSERT_EQ(flat->type(), KtGe::kRay3d);
    const auto *projected = static_cast<KtGeRay3d *>(flat.get());
    EXPECT_NEAR(projected->pointOnLine().z, 0.0, kPvGeTestTol);
    EXPECT_NEAR(projected->pointOnLine().x, 1.0, kPvGeTestTol);
    EXPECT_TRUE(projected->velocity().isEqualTo({1, 0, 0}));
    // The X axis runs parallel to the plane, so there is no projection and the result is null.
    EXPECT_EQ(ray.project(xy, KtGeVector3d::kXAxis), nullptr);
}
