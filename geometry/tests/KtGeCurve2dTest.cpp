/*
 * Tests the 2D and 3D curve classes as thin fronts over an implementation object, using a fake
 * straight curve in place of a real kind. The 2D class passes calls on and drops the z value from
 * the results, while the 3D class keeps it. The tests also pin down which output arguments are
 * written, appended to or left alone.
 */
#include "KtGeCurve2d.h"

#include "KtGeCurve3d.h"
#include "KtGeFakeCurveImp.h"
#include "KtGeInterval.h"

#include <gtest/gtest.h>

namespace {

// Runs from (1, 2, 5) to (2, 2, 5) over parameters 0 to 1. The height 5 is there to show whether z
// is dropped or kept. The new object is handed to a curve, and the tests never delete it
// themselves.
KtGeFakeCurveImp *fakeLine(bool bounded = true)
{
    return new KtGeFakeCurveImp(KtGePoint3d(1, 2, 5), KtGeVector3d(1, 0, 0), 0.0, 1.0, bounded);
}

} // namespace

TEST(KtGeCurve2d, GetIntervalWritesPointsOnlyOnBoundedSides)
{
    const KtGeCurve2d unbounded(fakeLine(false));
    KtGeInterval range;
    KtGePoint2d start(-7, -7), end(-8, -8);
    unbounded.getInterval(range, start, end);
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(-7, -7)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint2d(-8, -8)));

    const KtGeCurve2d bounded(fakeLine());
    bounded.getInterval(range, start, end);
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(1, 2)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint2d(2, 2)));
}

TEST(KtGeCurve2d, SamplingBetweenParametersAppendsAndByCountClears)
{
    const KtGeCurve2d curve(fakeLine());
    KtArray<KtGePoint2d> points;
    KtArray<double> params;
    // The two arrays behave differently: after two equal calls the points hold both runs, 2 + 2 =
    // 4, while the parameters hold just the last run's 2.
    curve.getSamplePoints(0.0, 1.0, 0.1, points, params);
    curve.getSamplePoints(0.0, 1.0, 0.1, points, params);
    ASSERT_EQ(points.length(), 4);
    EXPECT_EQ(params.length(), 2);
    EXPECT_TRUE(points[2].isEqualTo(KtGePoint2d(1, 2)));
    EXPECT_TRUE(points[3].isEqualTo(KtGePoint2d(2, 2)));
}

TEST(KtGeCurve2d, DegenerateAndBoundBlockAnswersWithoutAResult)
{
    const KtGeCurve2d curve2d(fakeLine());
    // The pointer starts with its own address, a non-null value that must never be followed. The
    // null check then proves that the call wrote it.
    KtGeEntity2d *entity2d = reinterpret_cast<KtGeEntity2d *>(&entity2d);
    EXPECT_FALSE(curve2d.isDegenerate(entity2d));
    EXPECT_EQ(entity2d, nullptr);

    const KtGeCurve3d curve3d(fakeLine());
    KtGeEntity3d *entity3d = reinterpret_cast<KtGeEntity3d *>(&entity3d);
    EXPECT_FALSE(curve3d.isDegenerate(entity3d));
    EXPECT_EQ(entity3d, nullptr);

    // The implementation makes no block: the default one comes back.
    const KtGeBoundBlock3d block3d = curve3d.boundBlock();
    const KtGeBoundBlock3d empty3d;
    EXPECT_TRUE(block3d.isEqualTo(empty3d));
    const KtGeBoundBlock2d block2d = curve2d.boundBlock();
    EXPECT_EQ(block2d.type(), KtGe::kBoundBlock2d);
}

TEST(KtGeCurve3d, ForwardsEvaluationAndKeepsZ)
{
    const KtGeCurve3d curve(fakeLine());
    EXPECT_TRUE(curve.evalPoint(0.5).isEqualTo(KtGePoint3d(1.5, 2, 5)));
    KtArray<KtGeVector3d> derivs;
    curve.evalPoint(0.5, 1, derivs);
    ASSERT_EQ(derivs.length(), 1);
    EXPECT_TRUE(derivs[0].isEqualTo(KtGeVector3d(1, 0, 0)));

    const KtGeCurve2d curve2d(fakeLine());
    KtArray<KtGeVector2d> derivs2d;
    EXPECT_TRUE(curve2d.evalPoint(1.0, 2, derivs2d).isEqualTo(KtGePoint2d(2, 2)));
    EXPECT_EQ(derivs2d.length(), 2);
    KtGePoint2d start(-1, -1);
    EXPECT_TRUE(curve2d.hasStartPoint(start));
    EXPECT_TRUE(start.isEqualTo(KtGePoint2d(1, 2)));
}
