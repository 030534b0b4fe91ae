// Unbounded lines: kinds, interval, membership, closest parameters and the axis constants.
#include "KtGeLine3d.h"

#include "KtGeInterval.h"
#include "KtGeLine2d.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearTestUtil.h"
#include "KtGePointOnCurve3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Braced values would be ambiguous between the point and the vector overloads.
} // namespace

TEST(KtGeLine3d, KindsFollowTheDimension)
{
    const KtGeLine2d line2d;
    const KtGeLine3d line3d;
    EXPECT_EQ(line2d.type(), KtGe::kLine2d);
    EXPECT_EQ(line3d.type(), KtGe::kLine3d);
    // Every id in the 2D chain must be refused by the 3D line, and the other way round below.
    for (KtGe::EntityId id : {KtGe::kLine2d, KtGe::kLinearEnt2d, KtGe::kCurve2d, KtGe::kEntity2d}) {
        EXPECT_TRUE(line2d.isKindOf(id)) << id;
        EXPECT_FALSE(line3d.isKindOf(id)) << id;
    }
    for (KtGe::EntityId id : {KtGe::kLine3d, KtGe::kLinearEnt3d, KtGe::kCurve3d, KtGe::kEntity3d}) {
        EXPECT_FALSE(line2d.isKindOf(id)) << id;
        EXPECT_TRUE(line3d.isKindOf(id)) << id;
    }
    EXPECT_FALSE(line3d.isKindOf(KtGe::kLineSeg3d));
}

TEST(KtGeLine3d, ChangingTheKindResetsTheInterval)
{
    KtGeLineSeg3dImp segment(P(0, 0, 0), P(1, 0, 0));
    segment.setInterval(KtGeInterval(2.0, 3.0));
    // The type is given as a 3D id, yet the 2D root turns it into kLineSeg2d. The change of kind
    // also replaces the stored [2, 3] by the segment's natural range [0, 1].
    KtGeImpEntity3d::setEntityType(segment, KtGe::kEntity2d, KtGe::kLineSeg3d);
    EXPECT_EQ(segment.type(), KtGe::kLineSeg2d);
    EXPECT_FALSE(segment.is3d());
    EXPECT_TRUE(segment.storedInterval() == KtGeInterval(0.0, 1.0));

    KtGeLine3dImp line;
    line.setInterval(KtGeInterval(2.0, 3.0));
    // A ray is bounded only below, at 0, so the stored lower bound of 2 must not survive.
    KtGeImpEntity3d::setEntityType(line, KtGe::kEntity3d, KtGe::kRay3d);
    EXPECT_TRUE(line.storedInterval().isBoundedBelow());
    EXPECT_NEAR(line.storedInterval().lowerBound(), 0.0, kPvGeTestTol);
}

TEST(KtGeLine3d, AlwaysUnbounded)
{
    KtGeLine3d line(P(1, 1, 1), V(1, 0, 0));
    line.setInterval(KtGeInterval(0.0, 1.0));
    // Starts bounded, so the test notices if getInterval leaves it unwritten.
    KtGeInterval range(0.0, 1.0);
    line.getInterval(range);
    EXPECT_TRUE(range.isUnBounded());
    KtGePoint3d start;
    EXPECT_FALSE(line.hasStartPoint(start));
    EXPECT_FALSE(line.hasEndPoint(start));
    // Nor does a stored interval clamp the closest point.
    const KtGePoint3d far = line.closestPointTo({50, 3, 1});
    // Clamping to [0, 1] would have stopped at x = 2, one unit from the base point.
    EXPECT_NEAR(far.x, 50.0, kPvGeTestTol);
}

TEST(KtGeLine3d, Membership)
{
    EXPECT_TRUE(KtGeLine2d::kYAxis.isOn(KtGePoint2d(0, 7)));
    EXPECT_NEAR(KtGeLine2d::kYAxis.direction().y, 1.0, kPvGeTestTol);
    EXPECT_TRUE(KtGeLine3d::kZAxis.isOn({0, 0, -3}));
    EXPECT_FALSE(KtGeLine3d::kXAxis.isOn({0, 1e-6, 0}));

    // A zero direction falls back to the Z axis through the base point.
    const KtGeLine3d degenerate(P(1, 2, 3), V(0, 0, 0));
    EXPECT_TRUE(degenerate.isOn({1, 2, -40}));
    EXPECT_FALSE(degenerate.isOn({2, 2, 3}));
}

TEST(KtGeLine3d, ClosestParameters)
{
    // The direction has length 2 and is not normalised for the parameter, so x = -6 lies at
    // parameter -3.
    const KtGeLine3dImp xLine(P(0, 0, 0), V(2, 0, 0));
    // The parameter starts at a value that no check expects, so a missing write shows.
    KtGePointOnCurve3dImp onX(xLine, 99.0);
    xLine.getClosestPointTo(KtGePoint3d(-6, 4, 0), onX);
    EXPECT_NEAR(onX.parameter(), -3.0, kPvGeTestTol); // not clamped

    // Mutually closest parameters of two skew lines.
    KtGeLine3dImp yLine(P(2, -3, 1), V(0, 1, 0));
    KtGePointOnCurve3dImp onY(yLine, 99.0);
    xLine.getClosestPointTo(yLine, onX, onY);
    // The lines come closest at (2, 0, 0) and (2, 0, 1). That is one direction length along the
    // first and three units up from y = -3 on the second.
    EXPECT_NEAR(onX.parameter(), 1.0, kPvGeTestTol);
    EXPECT_NEAR(onY.parameter(), 3.0, kPvGeTestTol);

    // Parallel lines: parameter 0 here and the foot of this base point there.
    const KtGeLine3dImp parallel(P(5, 1, 0), V(1, 0, 0));
    KtGePointOnCurve3dImp onParallel(parallel, 99.0);
    xLine.getClosestPointTo(parallel, onX, onParallel);
    EXPECT_NEAR(onX.parameter(), 0.0, kPvGeTestTol);
    // The foot of the origin is (0, 1, 0), five units before the other line's base point at x = 5.
    EXPECT_NEAR(onParallel.parameter(), -5.0, kPvGeTestTol);
}

TEST(KtGeLine3d, SamplesAreTheTwoEnds)
{
    const KtGeLine3dImp line(P(0, 0, 0), V(1, 1, 0));
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    // A straight line needs no points in between, so the tolerance of 0.5 adds none. Only
    // parameters -1 and 2 are sampled, at (-1, -1, 0) and (2, 2, 0).
    line.appendSamplePoints(-1.0, 2.0, 0.5, points, &params);
    ASSERT_EQ(points.length(), 2);
    ASSERT_EQ(params.length(), 2);
    EXPECT_NEAR(points[0].x, -1.0, kPvGeTestTol);
    EXPECT_NEAR(points[1].y, 2.0, kPvGeTestTol);
    EXPECT_EQ(params[1], 2.0);
}
