// Line segments: measures, relabelled intervals, membership, closest parameters, reversal.
#include "KtGeLineSeg3d.h"

#include "KtGeInterval.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearTestUtil.h"
#include "KtGePlane.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtHULLBOX.h"
#include "KtHullIntersect.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Braced values would be ambiguous between the point and the vector overloads.
} // namespace

TEST(KtGeLineSeg3d, Measures)
{
    // The ends are parameters 0 and 1 and a point is base + t·vector, so baryComb(0.25) lands at
    // 0.25·4 = 1 on the x axis.
    const KtGeLineSeg3d segment(P(0, 0, 0), P(4, 0, 0));
    expectPointNear(segment.midPoint(), {2, 0, 0}, kPvGeTestTol);
    expectPointNear(segment.baryComb(0.25), {1, 0, 0}, kPvGeTestTol);
    EXPECT_NEAR(segment.length(), 4.0, kPvGeTestTol);
    EXPECT_NEAR(segment.length(0, 0.5), 2.0, kPvGeTestTol);
    // The length between two parameters carries a sign: (0 - 0.5)·4 = -2. A caller that needs a
    // plain distance must order the limits or take the absolute value.
    EXPECT_NEAR(segment.length(0.5, 0), -2.0, kPvGeTestTol);
    KtGeInterval range;
    segment.getInterval(range);
    EXPECT_TRUE(range.isEqualAtLower(0.0));
    EXPECT_TRUE(range.isEqualAtUpper(1.0));
    EXPECT_EQ(segment.type(), KtGe::kLineSeg3d);
    EXPECT_EQ(KtGeLineSeg2d(P2(0, 0), P2(1, 0)).type(), KtGe::kLineSeg2d);
}

TEST(KtGeLineSeg3d, RelabelledIntervalKeepsBaseAndVector)
{
    KtGeLineSeg3d segment(P(0, 0, 0), P(4, 0, 0));
    // Setting an interval moves neither the base point nor the vector (4, 0, 0). The ends are
    // evaluated from them afresh: 0.25·4 = 1 and 0.75·4 = 3.
    ASSERT_TRUE(segment.setInterval(KtGeInterval(0.25, 0.75)));
    expectPointNear(segment.startPoint(), {1, 0, 0}, kPvGeTestTol);
    expectPointNear(segment.endPoint(), {3, 0, 0}, kPvGeTestTol);
    expectPointNear(segment.pointOnLine(), {0, 0, 0}, kPvGeTestTol);
    EXPECT_TRUE(segment.velocity().isEqualTo({4, 0, 0}));
    // Membership and distance follow the stretch the segment now reports.
    EXPECT_FALSE(segment.isOn({0.5, 0, 0}));
    EXPECT_TRUE(segment.isOn({2, 0, 0}));
    // The nearest point is the relabelled start (1, 0, 0), hence 1. Measured against the untouched
    // base point the answer would be 0.
    EXPECT_NEAR(segment.distanceTo(KtGePoint3d(0, 0, 0)), 1.0, kPvGeTestTol);
    // Called without an argument, setInterval restores the range whose upper end is 1, and the end
    // point returns to x = 4.
    segment.setInterval();
    expectPointNear(segment.endPoint(), {4, 0, 0}, kPvGeTestTol);
}

TEST(KtGeLineSeg3d, Membership)
{
    const KtGeLineSeg3d segment(P(0, 0, 0), P(4, 0, 0));

    // Both ends count as members. (4.5, 0, 0) and (-1, 0, 0) lie on the carrier line but outside
    // the interval, while (2, 1e-3, 0) has a valid parameter and fails because it is too far to
    // the side.
    const struct
    {
        KtGePoint3d point;
        bool on;
    } cases[] = {{{0, 0, 0}, true},    {{4, 0, 0}, true},   {{2, 0, 0}, true},
                 {{4.5, 0, 0}, false}, {{-1, 0, 0}, false}, {{2, 1e-3, 0}, false}};

    for (const auto &c : cases)
        EXPECT_EQ(segment.isOn(c.point), c.on) << c.point.x << " " << c.point.y;
}

TEST(KtGeLineSeg3d, DistanceToAPoint)
{
    const KtGeLineSeg3d segment(P(0, 0, 0), P(4, 0, 0));
    // The foot of the perpendicular, x = 5, lies beyond the end, so the distance goes to (4, 0,
    // 0): sqrt(1 + 9). For x = 2 the foot lies inside and the plain perpendicular distance 3
    // remains.
    EXPECT_NEAR(segment.distanceTo(KtGePoint3d(5, 3, 0)), std::sqrt(10.0), kPvGeTestTol);
    EXPECT_NEAR(segment.distanceTo(KtGePoint3d(2, 3, 0)), 3.0, kPvGeTestTol);
    // With coinciding ends there is no direction to project on; the distance is the one to the
    // single point, 3 - 1 = 2.
    EXPECT_NEAR(KtGeLineSeg3d(P(1, 1, 1), P(1, 1, 1)).distanceTo(KtGePoint3d(1, 1, 3)), 2.0,
                kPvGeTestTol);
}

TEST(KtGeLineSeg3d, ClosestParameter)
{
    const KtGeLineSeg3dImp segment(P(0, 0, 0), P(4, 0, 0));

    const struct
    {
        KtGePoint3d point;
        // The expected value is x / 4 held to [0, 1]: -1 gives -0.25 and becomes 0, 9 gives 2.25
        // and becomes 1. A value just past an end is kept as computed, as in -2e-10 / 4 = -5e-11.
        double param;
    } cases[] = {{{-2e-10, 5, 0}, -5e-11}, // inside the 1e-10 margin: not clamped
                 {{-1, 5, 0}, 0.0},
                 {{9, 0, 0}, 1.0},
                 {{5e-11, 0, 0}, 0.0}, // within 1e-10 of the base point
                 {{3, 7, 0}, 0.75}};

    for (const auto &c : cases) {
        // The parameter starts at 99, a value no row expects, so a call that wrote nothing into
        // onCurve would fail in each row.
        KtGePointOnCurve3dImp onCurve(segment, 99.0);
        segment.getClosestPointTo(c.point, onCurve);
        // The tolerance has to stay far below 5e-11. A coarser one would accept 0 for the first
        // row and 1.25e-11 for the fourth, and the two margins would no longer be tested.
        EXPECT_NEAR(onCurve.parameter(), c.param, 1e-15) << c.point.x;
    }
}

TEST(KtGeLineSeg3d, ReverseParamSwapsTheEnds)
{
    KtGeLineSeg3d segment(P(1, 2, 3), P(4, 5, 6));
    segment.reverseParam();
    expectPointNear(segment.startPoint(), {4, 5, 6}, kPvGeTestTol);
    expectPointNear(segment.endPoint(), {1, 2, 3}, kPvGeTestTol);

    // Also for an interval other than [0, 1]; the interval itself stays.
    KtGeLineSeg3d relabelled(P(0, 0, 0), P(1, 0, 0));
    // The ends are now at x = 2 and x = 5. To swap them while the interval stays [2, 5], the base
    // has to move to 7 and the vector to turn to -1: 7 - 2 = 5 and 7 - 5 = 2.
    relabelled.setInterval(KtGeInterval(2.0, 5.0));
    // The ends are copied first because reverseParam changes the segment in place.
    const KtGePoint3d start = relabelled.startPoint();
    const KtGePoint3d end = relabelled.endPoint();
    relabelled.reverseParam();
    expectPointNear(relabelled.startPoint(), end, kPvGeTestTol);
    expectPointNear(relabelled.endPoint(), start, kPvGeTestTol);
    KtGeInterval range;
    relabelled.getInterval(range);
    EXPECT_TRUE(range.isEqualAtLower(2.0));
    EXPECT_TRUE(range.isEqualAtUpper(5.0));
}

TEST(KtGeLineSeg3d, Bisectors)
{
    KtGeLine2d bisector;
    // The bisector passes through the midpoint (1, 0), and its direction is the segment's turned a
    // quarter turn counterclockwise: +y, not -y.
    KtGeLineSeg2d(P2(0, 0), P2(2, 0)).getBisector(bisector);
    EXPECT_TRUE(bisector.isOn(KtGePoint2d(1, 0)));
    EXPECT_NEAR(bisector.direction().x, 0.0, kPvGeTestTol);
    EXPECT_NEAR(bisector.direction().y, 1.0, kPvGeTestTol);

    KtGePlane plane;
    // The plane is z = 2, through the midpoint and normal to the segment. (0, 0, 1) belongs to the
    // segment but lies 1 below the plane.
    KtGeLineSeg3d(P(0, 0, 0), P(0, 0, 4)).getBisector(plane);
    EXPECT_TRUE(plane.isOn({3, -3, 2}));
    EXPECT_FALSE(plane.isOn({0, 0, 1}));
}

TEST(KtGeLineSeg3d, ProjectGivesASegment)
{
    const KtGePlane xy;
    // project hands back a new entity that the caller must delete, hence the unique_ptr.
    std::unique_ptr<KtGeEntity3d> flat(
            KtGeLineSeg3d(P(1, 1, 4), P(3, 1, 9)).project(xy, KtGeVector3d::kZAxis));
    ASSERT_NE(flat, nullptr);
    // The type has to be confirmed before the static_cast below, which makes no check at run time.
    ASSERT_EQ(flat->type(), KtGe::kLineSeg3d);
    const auto *segment = static_cast<KtGeLineSeg3d *>(flat.get());
    expectPointNear(segment->startPoint(), {1, 1, 0}, kPvGeTestTol);
    expectPointNear(segment->endPoint(), {3, 1, 0}, kPvGeTestTol);
    // The y axis runs inside the xy plane, so moving along it can never bring the points down from
    // z = 4 and z = 9. The result is null, and there is nothing to own.
    EXPECT_EQ(KtGeLineSeg3d(P(1, 1, 4), P(3, 1, 9)).project(xy, KtGeVector3d::kYAxis), nullptr);
}

TEST(KtGeLineSeg3d, TangentSettersLeaveEverythingUnchanged)
{
    KtGeLineSeg3d segment(P(0, 0, 0), P(1, 0, 0));
    const KtGeLineSeg3d other(P(5, 5, 5), P(6, 6, 6));
    double p1 = 3;
    double p2 = 4;
    bool ok = true;
    // p1, p2 and ok go in as 3, 4 and true and must come out the same, so a caller cannot take ok
    // as news about the outcome.
    segment.set(other, other, p1, p2, ok);
    EXPECT_TRUE(segment.isEqualTo(KtGeLineSeg3d(P(0, 0, 0), P(1, 0, 0))));
    EXPECT_EQ(p1, 3.0);
    EXPECT_EQ(p2, 4.0);
    EXPECT_TRUE(ok);
}

TEST(KtGeLineSeg3d, HullGroupIsOneBoxOverTheEndsSeenInXY)
{
    const KtGeLineSeg3dImp seg(P(0, 0, 5), P(2, 1, -3));
    for (HULLTYPE kind : {kSimpleHull, kConvexHull}) {
        SCOPED_TRACE(kind);
        std::vector<KtHULLBOX> hulls;
        seg.SetupHullGroup(hulls, kind, 1e-6);
        ASSERT_EQ(hulls.size(), 1u);
        ASSERT_NE(hulls[0].m_pCtrlPoints, nullptr);
        ASSERT_EQ(hulls[0].m_pCtrlPoints->length(), 2);
        // The control points are the two ends in order with z dropped; the heights 5 and -3 leave
        // no trace in the hull.
        EXPECT_TRUE(hulls[0].m_pCtrlPoints->at(0).isEqualTo(P2(0, 0)));
        EXPECT_TRUE(hulls[0].m_pCtrlPoints->at(1).isEqualTo(P2(2, 1)));
        // The box limits are checked for kConvexHull alone. They must match the end coordinates to
        // 1e-8, although the call passes the coarser 1e-6.
        if (kind != kSimpleHull) {
            EXPECT_NEAR(hulls[0].m_xMin, 0, 1e-8);
            EXPECT_NEAR(hulls[0].m_xMax, 2, 1e-8);
            EXPECT_NEAR(hulls[0].m_yMax, 1, 1e-8);
        }
        // The group is cleared last, after the checks that read the control points through the
        // pointer in the box.
        ClearHullGroup(hulls);
    }
}
