// Rules shared by lines, rays and segments: intersections, overlap, distances, offsets.
#include "KtGeCurveIntData.h"
#include "KtGeInterval.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearTestUtil.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGeRay3d.h"
#include "KtGeRay3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(KtGeLinearEnt3d, IntersectWithLinearEntities)
{
    struct Case
    {
        const char *name;
        KtGeLineSeg3d first;
        KtGeLineSeg3d second;
        bool meets;
        // Compared only when meets is true; the rows that do not meet carry (0, 0, 0) here.
        KtGePoint3d at;
    };

    // A meeting needs a parameter inside the interval on both entities: in the second row the
    // carriers cross at x = 2, parameter 2 of the first segment. Parallel carriers give no
    // intersection even when they share an end, which is a matter for overlap. An entity with a
    // zero vector acts as a point: (1, 1, 1) is met at parameter 0.5 of the diagonal.
    const Case cases[] = {
            {"crossing", KtGeLineSeg3d(P(0, 0, 0), P(2, 2, 0)),
             KtGeLineSeg3d(P(0, 2, 0), P(2, 0, 0)), true, P(1, 1, 0)},
            {"crossing outside [0, 1]", KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0)),
             KtGeLineSeg3d(P(2, -1, 0), P(2, 1, 0)), false, P(0, 0, 0)},
            {"touching at an end", KtGeLineSeg3d(P(0, 0, 0), P(2, 0, 0)),
             KtGeLineSeg3d(P(1, 0, 0), P(1, 5, 0)), true, P(1, 0, 0)},
            {"collinear sharing an end", KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0)),
             KtGeLineSeg3d(P(1, 0, 0), P(2, 0, 0)), false, P(0, 0, 0)},
            {"parallel", KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0)),
             KtGeLineSeg3d(P(0, 1, 0), P(1, 1, 0)), false, P(0, 0, 0)},
            {"skew, 1 apart", KtGeLineSeg3d(P(-1, 0, 0), P(1, 0, 0)),
             KtGeLineSeg3d(P(0, -1, 1), P(0, 1, 1)), false, P(0, 0, 0)},
            {"zero vector on the other", KtGeLineSeg3d(P(1, 1, 1), P(1, 1, 1)),
             KtGeLineSeg3d(P(0, 0, 0), P(2, 2, 2)), true, P(1, 1, 1)},
            {"zero vector off the other", KtGeLineSeg3d(P(1, 1, 2), P(1, 1, 2)),
             KtGeLineSeg3d(P(0, 0, 0), P(2, 2, 2)), false, P(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects (7, 7, 7), so a positive answer that leaves the result unwritten is
        // noticed.
        KtGePoint3d result(7, 7, 7);
        // After a negative answer the 3D result is not looked at, so these rows promise nothing
        // about its content.
        EXPECT_EQ(c.first.intersectWith(c.second, result), c.meets);
        if (c.meets)
            expectPointNear(result, c.at, kPvGeTestTol);
        // The answer must not depend on which entity asks.
        EXPECT_EQ(c.second.intersectWith(c.first, result), c.meets);
    }

    // Skew lines are not accepted as meeting even when the tolerance would cover the gap.
    KtGeTol loose;
    // The lines pass 0.01 apart, a tenth of this tolerance, and the answer is still no.
    loose.setPointTol(0.1);
    KtGePoint3d result;
    EXPECT_FALSE(KtGeLine3d(P(0, 0, 0), V(1, 0, 0))
                         .intersectWith(KtGeLine3d(P(0, 0, 0.01), V(0, 1, 0)), result, loose));

    // Unbounded lines that meet far away: beyond 1e8 on this line the answer is no.
    EXPECT_TRUE(KtGeLine3d(P(0, 0, 0), V(1, 0, 0))
                        .intersectWith(KtGeLine3d(P(5e7, 1, 0), V(0, 1, 0)), result));
    // The vector has length 1, so parameter and distance along the line are the same number: 5e7
    // above is within reach, 2e8 here is not.
    EXPECT_FALSE(KtGeLine3d(P(0, 0, 0), V(1, 0, 0))
                         .intersectWith(KtGeLine3d(P(2e8, 1, 0), V(0, 1, 0)), result));
    // A ray does not reach behind its base point.
    EXPECT_FALSE(KtGeRay3d(P(0, 0, 0), V(1, 0, 0))
                         .intersectWith(KtGeLine3d(P(-1, -1, 0), V(0, 1, 0)), result));

    // The 2D facade leaves its result alone when there is no intersection.
    KtGePoint2d at2d(9, 9);
    EXPECT_FALSE(KtGeLineSeg2d(P2(0, 0), P2(1, 0))
                         .intersectWith(KtGeLineSeg2d(P2(0, 1), P2(1, 1)), at2d));
    // The 9 set before the call is still there, so the failed call wrote nothing.
    EXPECT_EQ(at2d.x, 9.0);
    EXPECT_TRUE(
            KtGeLine2d(P2(0, 0), V2(1, 1)).intersectWith(KtGeLine2d(P2(0, 2), V2(1, -1)), at2d));
    // (t, t) equals (s, 2 - s) at t = s = 1.
    EXPECT_NEAR(at2d.x, 1.0, kPvGeTestTol);
    EXPECT_NEAR(at2d.y, 1.0, kPvGeTestTol);
}

TEST(KtGeLinearEnt3d, CurveIntersectionRecordsParametersOnBothEntities)
{
    const KtGeLineSeg3dImp first(P(0, 0, 0), P(4, 0, 0));
    const KtGeLineSeg3dImp second(P(3, -1, 0), P(3, 1, 0));
    KtGeCurveIntData data;
    // Passing kIdentity as the direction asks for a meeting in space; a real direction, as further
    // down, asks for one as seen along it.
    ASSERT_TRUE(first.intersectWith(second, KtGeVector3d::kIdentity, data));
    ASSERT_EQ(data.m_points.length(), 1);
    expectPointNear(data.m_points[0], {3, 0, 0}, kPvGeTestTol);
    double p1 = 0;
    double p2 = 0;
    data.getIntParams(0, p1, p2);
    // The parameters come in the order of the call, this entity first: 3 / 4 = 0.75 on first, and
    // halfway from y = -1 to y = 1 on second.
    EXPECT_NEAR(p1, 0.75, kPvGeTestTol);
    EXPECT_NEAR(p2, 0.5, kPvGeTestTol);

    // Along a viewing direction the entities need not meet in space; the point found lies on
    // this entity.
    const KtGeLinearEnt3dImp low(P(2, 0, 0), V(0, 2, 0), true, true);
    const KtGeLineSeg3dImp high(P(1, 1, 3), P(3, 1, 3));
    KtGeCurveIntData seen;
    ASSERT_TRUE(low.intersectWith(high, KtGeVector3d::kZAxis, seen));
    ASSERT_GE(seen.m_points.length(), 1);
    // Seen along z the two cross at (2, 1). The point keeps z = 0, the height of low, and not z =
    // 3, the height of high.
    expectPointNear(seen.m_points[0], {2, 1, 0}, kPvGeTestTol);
    KtGeCurveIntData apart;
    // The same pair without a viewing direction: the gap of 3 in z now counts, and there is no
    // meeting.
    EXPECT_FALSE(low.intersectWith(high, KtGeVector3d::kIdentity, apart));
}

TEST(KtGeLinearEnt3d, ClosestPointClampsToTheInterval)
{
    const KtGePoint3d q(5, 1, 0);
    // The foot at x = 5 has parameter 5 / 2 = 2.5, which the segment holds to 1, giving its end
    // (2, 0, 0).
    expectPointNear(KtGeLineSeg3d(P(0, 0, 0), P(2, 0, 0)).closestPointTo(q), {2, 0, 0},
                    kPvGeTestTol);
    // A line has no limits, so the parameter 2.5 stands and the point is the foot itself.
    expectPointNear(KtGeLine3d(P(0, 0, 0), V(2, 0, 0)).closestPointTo(q), {5, 0, 0}, kPvGeTestTol);
    // A ray is limited at its base alone: -3 / 2 = -1.5 is raised to 0.
    expectPointNear(KtGeRay3d(P(0, 0, 0), V(2, 0, 0)).closestPointTo({-3, 1, 0}), {0, 0, 0},
                    kPvGeTestTol);
}

TEST(KtGeLinearEnt3d, ParamAtLength)
{
    // The length is turned into a parameter step by dividing by the vector's length, 1 / 4 = 0.25.
    // The flag selects the side: true adds the step to the datum, false subtracts it.
    EXPECT_NEAR(KtGeLineSeg3d(P(0, 0, 0), P(4, 0, 0)).paramAtLength(0.5, 1, true), 0.75,
                kPvGeTestTol);
    EXPECT_NEAR(KtGeLineSeg3d(P(0, 0, 0), P(4, 0, 0)).paramAtLength(0.5, 1, false), 0.25,
                kPvGeTestTol);
    // A point has no length to walk: the datum stays (no division by zero).
    EXPECT_EQ(KtGeLineSeg3d(P(1, 1, 1), P(1, 1, 1)).paramAtLength(0.5, 1, true), 0.5);
}

// Reversal means something different for each kind. A segment moves its base to the other end and
// negates its vector, so it covers the same points. A line keeps its base and only negates the
// vector. A ray stays as it is, since negating its vector would make it cover the opposite half of
// the line.
TEST(KtGeLinearEnt3d, ReverseParam)
{
    KtGeLineSeg3d segment(P(0, 0, 0), P(1, 0, 0));
    segment.reverseParam();
    expectPointNear(segment.pointOnLine(), {1, 0, 0}, kPvGeTestTol);
    EXPECT_TRUE(segment.velocity().isEqualTo({-1, 0, 0}));

    KtGeLine3d line(P(1, 2, 3), V(0, 1, 0));
    line.reverseParam();
    expectPointNear(line.pointOnLine(), {1, 2, 3}, kPvGeTestTol);
    EXPECT_TRUE(line.velocity().isEqualTo({0, -1, 0}));

    KtGeRay3d ray(P(1, 2, 3), V(0, 1, 0));
    ray.reverseParam();
    expectPointNear(ray.pointOnLine(), {1, 2, 3}, kPvGeTestTol);
    EXPECT_TRUE(ray.velocity().isEqualTo({0, 1, 0}));
}

TEST(KtGeLinearEnt3d, Overlap)
{
    KtGeLine3d sentinel;
    KtGeLinearEnt3d *common = &sentinel; // the facade must reset it
    EXPECT_TRUE(KtGeLine3d(P(0, 0, 0), V(1, 0, 0))
                        .overlap(KtGeLine3d(P(5, 0, 0), V(-2, 0, 0)), common));
    // The pointer is null even though the answer was true. A caller must go by the return value
    // and cannot expect the shared stretch as an entity.
    EXPECT_EQ(common, nullptr);
    EXPECT_FALSE(
            KtGeLine3d(P(0, 0, 0), V(1, 0, 0)).overlap(KtGeLine3d(P(0, 1, 0), V(1, 0, 0)), common));
    // Segments on one carrier that share only an end point overlap.
    EXPECT_TRUE(KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0))
                        .overlap(KtGeLineSeg3d(P(1, 0, 0), P(3, 0, 0)), common));
    // Both lie on the x axis, but the gap from 1 to 2 leaves them no common point.
    EXPECT_FALSE(KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0))
                         .overlap(KtGeLineSeg3d(P(2, 0, 0), P(3, 0, 0)), common));
    // A segment whose ends coincide never overlaps.
    EXPECT_FALSE(KtGeLineSeg3d(P(0, 0, 0), P(0, 0, 0))
                         .overlap(KtGeLineSeg3d(P(-1, 0, 0), P(1, 0, 0)), common));
}

TEST(KtGeLinearEnt3d, DistanceBetweenParallelEntitiesSeesBothSetsOfEnds)
{
    const KtGeLineSeg3d longer(P(0, 0, 0), P(10, 0, 0));
    const KtGeLineSeg3d shorter(P(4, 1, 0), P(6, 1, 0));
    // The ends of shorter project inside longer, at distance 1. The ends of longer are sqrt(16 +
    // 1), about 4.12, from shorter, so looking only at the ends of the entity that is asked would
    // give a wrong answer for one of the two orders.
    EXPECT_NEAR(longer.distanceTo(shorter), 1.0, kPvGeTestTol);
    EXPECT_NEAR(shorter.distanceTo(longer), 1.0, kPvGeTestTol);
    // The vectors differ in length, 1 and 3, which has no effect on the distance between the
    // parallel carriers.
    EXPECT_NEAR(KtGeLine3d(P(0, 0, 0), V(1, 0, 0)).distanceTo(KtGeLine3d(P(0, 2, 0), V(3, 0, 0))),
                2.0, kPvGeTestTol);
    // The carriers are 3 apart, but the segment lies wholly behind the ray's base. The nearest
    // pair is (0, 0, 0) and (-4, 3, 0): sqrt(16 + 9) = 5.
    EXPECT_NEAR(
            KtGeRay3d(P(0, 0, 0), V(1, 0, 0)).distanceTo(KtGeLineSeg3d(P(-5, 3, 0), P(-4, 3, 0))),
            5.0, kPvGeTestTol);
}

TEST(KtGeLinearEnt3d, TrimmedOffsetIsANewLinearEntity)
{
    const KtGeLineSeg3dImp segment(P(0, 0, 0), P(10, 0, 0));
    KtArray<void *> pieces;
    // A positive distance moves to the side given by normal × direction. Here z × x = y, so 2
    // shifts the segment to y = 2.
    segment.getTrimmedOffset(2, KtGeVector3d::kZAxis, pieces);
    ASSERT_EQ(pieces.length(), 1);
    // The array holds untyped pointers, so the cast has to name the type that was stored. The
    // piece is a new object and passes into the caller's ownership.
    std::unique_ptr<KtGeLinearEnt3dImp> moved(static_cast<KtGeLinearEnt3dImp *>(pieces[0]));
    expectPointNear(moved->startPoint(), {0, 2, 0}, kPvGeTestTol);
    expectPointNear(moved->endPoint(), {10, 2, 0}, kPvGeTestTol);
    KtGeInterval range;
    // The shift changes where the segment lies and not how it is parametrised, so the interval is
    // still [0, 1].
    moved->getInterval(range);
    EXPECT_TRUE(range.isEqualAtLower(0.0));
    EXPECT_TRUE(range.isEqualAtUpper(1.0));
}

TEST(KtGeLinearEnt3d, DegenerateEntities)
{
    const KtGeLineSeg2d point2d(P2(3, 4), P2(3, 4));
    // Starts as a kind the call should not report, so the change to kPosition2d is visible.
    KtGe::EntityId kind = KtGe::kEntity3d;
    EXPECT_TRUE(point2d.isDegenerate(kind));
    EXPECT_EQ(kind, KtGe::kPosition2d);

    const KtGeLineSeg3dImp point3d(P(1, 2, 3), P(1, 2, 3));
    KtGeImpEntity3d *degenerate = nullptr;
    ASSERT_TRUE(point3d.isDegenerate(degenerate));
    // This overload returns a new entity through its argument. It is taken over here, before the
    // later checks, so an early return from a failed assertion still frees it.
    std::unique_ptr<KtGeImpEntity3d> owned(degenerate);
    ASSERT_EQ(degenerate->type(), KtGe::kPointOnCurve3d);
    expectPointNear(static_cast<KtGePointOnCurve3dImp *>(degenerate)->point(), {1, 2, 3},
                    kPvGeTestTol);

    EXPECT_FALSE(KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0)).isDegenerate(kind));
}

TEST(KtGeLinearEnt3d, EqualityComparesTheDescription)
{
    const KtGeLineSeg3d ab(P(0, 0, 0), P(1, 2, 3));
    EXPECT_TRUE(ab.isEqualTo(KtGeLineSeg3d(P(0, 0, 0), P(1, 2, 3))));
    // The same set of points with base and direction exchanged is not equal. Nor is the unbounded
    // line with the same base and vector, so equality is stricter than covering the same points or
    // lying on the same carrier.
    EXPECT_FALSE(ab.isEqualTo(KtGeLineSeg3d(P(1, 2, 3), P(0, 0, 0))));
    EXPECT_FALSE(ab.isEqualTo(KtGeLine3d(P(0, 0, 0), V(1, 2, 3))));
}

TEST(KtGeLinearEnt3d, DirectionAndCarrierTests)
{
    const KtGeLine3d xLine(P(0, 0, 0), V(2, 0, 0));
    EXPECT_TRUE(xLine.isColinearTo(KtGeLineSeg3d(P(5, 0, 0), P(7, 0, 0))));
    EXPECT_FALSE(xLine.isColinearTo(KtGeLineSeg3d(P(5, 1, 0), P(7, 1, 0))));
    // The segment runs towards -x, and an opposite direction still counts as parallel.
    EXPECT_TRUE(xLine.isParallelTo(KtGeLineSeg3d(P(5, 1, 0), P(3, 1, 0))));
    // Only the directions are compared; these two lines pass 4 apart and never meet.
    EXPECT_TRUE(xLine.isPerpendicularTo(KtGeLine3d(P(4, 4, 4), V(0, 0, 3))));
    // A zero vector has no direction and is not reported as parallel.
    EXPECT_FALSE(xLine.isParallelTo(KtGeLine3d(P(0, 0, 0), V(0, 0, 0))));

    const KtGePlane xy;
    // A line is on a plane when its base is on it and its direction stays in it. The next two
    // lines each break one of these conditions: the first starts at z = 1, the second starts in
    // the plane and climbs out of it.
    EXPECT_TRUE(xLine.isOn(xy));
    EXPECT_FALSE(KtGeLine3d(P(0, 0, 1), V(1, 0, 0)).isOn(xy));
    EXPECT_FALSE(KtGeLine3d(P(0, 0, 0), V(1, 0, 1)).isOn(xy));
    EXPECT_TRUE(KtGeLine3d(P(1, 1, 1), V(0, 0, 5)).isPerpendicularTo(xy));
    EXPECT_FALSE(xLine.isPerpendicularTo(xy));
    // A line lying in the plane counts as parallel to it too.
    EXPECT_TRUE(xLine.isParallelTo(xy));

    const KtGeLine2d a(P2(0, 0), V2(1, 1));
    EXPECT_TRUE(a.isColinearTo(KtGeLine2d(P2(3, 3), V2(-2, -2))));
    // (3, 4) is off the line y = x, so parallel directions alone do not make the lines colinear.
    EXPECT_FALSE(a.isColinearTo(KtGeLine2d(P2(3, 4), V2(1, 1))));
}

TEST(KtGeLinearEnt3d, ProjectedIntersection)
{
    // Seen from above, the x-axis segment and the raised y segment cross at (1, 0).
    const KtGeLineSeg3d low(P(0, 0, 0), P(2, 0, 0));
    const KtGeLineSeg3d high(P(1, -1, 5), P(1, 1, 3));
    KtGePoint3d onLow;
    KtGePoint3d onHigh;
    ASSERT_TRUE(low.projIntersectWith(high, KtGeVector3d::kZAxis, onLow, onHigh));
    // Each point is on its own entity, with its own height. At the middle of high z is (5 + 3) / 2
    // = 4, while low stays at 0.
    expectPointNear(onLow, {1, 0, 0}, kPvGeTestTol);
    expectPointNear(onHigh, {1, 0, 4}, kPvGeTestTol);
    // A segment that passes beside the other's end, seen from above, does not meet it.
    EXPECT_FALSE(low.projIntersectWith(KtGeLineSeg3d(P(1, 1, 5), P(1, 2, 3)), KtGeVector3d::kZAxis,
                                       onLow, onHigh));
    // Without a viewing direction the same pair gives no meeting; high passes 4 above low.
    EXPECT_FALSE(low.projIntersectWith(high, KtGeVector3d::kIdentity, onLow, onHigh));
}

TEST(KtGeLinearEnt3d, PlaneOperations)
{
    const KtGePlane xy;
    KtGePoint3d hit;
    // The plane is met at parameter -3, against the direction of the vector, which a line allows.
    EXPECT_TRUE(KtGeLine3d(P(1, 2, 3), V(0, 0, 1)).intersectWith(xy, hit));
    expectPointNear(hit, {1, 2, 0}, kPvGeTestTol);

    KtGePlane perp;
    // The plane passes through the given point, not through the segment's base: normal along y and
    // y = 1.
    KtGeLineSeg3d(P(0, 0, 0), P(0, 3, 0)).getPerpPlane({1, 1, 1}, perp);
    EXPECT_TRUE(perp.normal().isParallelTo(KtGeVector3d::kYAxis));
    EXPECT_TRUE(perp.isOn({5, 1, -5}));

    std::unique_ptr<KtGeEntity3d> flat(
            KtGeLine3d(P(0, 0, 7), V(1, 1, 1)).project(xy, KtGeVector3d::kZAxis));
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->type(), KtGe::kLine3d);
    const auto *line = static_cast<KtGeLine3d *>(flat.get());
    expectPointNear(line->pointOnLine(), {0, 0, 0}, kPvGeTestTol);
    // The vector is projected and not rescaled: (1, 1, 1) loses its z part and keeps length
    // sqrt(2).
    EXPECT_TRUE(line->velocity().isEqualTo({1, 1, 0}));
    // The x axis lies in the plane, so a projection along it never reaches the plane and the
    // result is null.
    EXPECT_EQ(KtGeLine3d(P(0, 0, 7), V(1, 1, 1)).project(xy, KtGeVector3d::kXAxis), nullptr);
}
