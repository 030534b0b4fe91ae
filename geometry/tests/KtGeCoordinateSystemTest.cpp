/*
 * Checks a coordinate frame, given by an origin and two axes, through the two matrices it
 * produces, which must undo each other. Further tests cover deriving the axes from a Z direction
 * and comparing frames within a tolerance. The last test turns to clipping against a 2D boundary,
 * where the calls return 0 and the caller's output must stay as it was.
 */
#include "KtGeCoordinateSystem.h"

#include "KtGeClipBoundary2d.h"

#include <gtest/gtest.h>

TEST(KtGeCoordinateSystem, MapsItsOriginToTheWorldAndBack)
{
    KtGeCoordinateSystem cs;
    EXPECT_TRUE(cs.isWCS());

    cs.set(KtGePoint3d(1, 2, 3), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    EXPECT_FALSE(cs.isWCS());
    EXPECT_TRUE((cs.meToWcs() * KtGePoint3d(0, 0, 0)).isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE((cs.wcsToMe() * KtGePoint3d(1, 2, 3)).isEqualTo(KtGePoint3d(0, 0, 0)));

    // A rotated frame: its x axis is world Y, so local (1, 0, 0) lands one unit along Y.
    cs.set(KtGePoint3d(1, 2, 3), KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis);
    EXPECT_TRUE((cs.meToWcs() * KtGePoint3d(1, 0, 0)).isEqualTo(KtGePoint3d(1, 3, 3)));
    EXPECT_TRUE((cs.wcsToMe() * KtGePoint3d(1, 3, 3)).isEqualTo(KtGePoint3d(1, 0, 0)));

    cs.setWCS();
    EXPECT_TRUE(cs.isWCS());
}

TEST(KtGeCoordinateSystem, SetZAxisGivesUnitRightHandedAxesAndKeepsTheOrigin)
{
    // Neither the Z directions nor the starting axes have unit length, so the results must be
    // normalized. Just the cross product is fixed, which leaves the turn of X and Y about Z open.
    for (const KtGeVector3d &z : {KtGeVector3d(0, 0, 2), KtGeVector3d(1, -2, 0.5)}) {
        KtGeCoordinateSystem cs(KtGePoint3d(4, 5, 6), KtGeVector3d(3, 0, 0), KtGeVector3d(0, 7, 0));
        cs.setZAxis(z);
        KtGePoint3d origin;
        KtGeVector3d x, y;
        cs.get(origin, x, y);
        EXPECT_TRUE(origin.isEqualTo(KtGePoint3d(4, 5, 6)));
        EXPECT_NEAR(x.length(), 1.0, 1e-12);
        EXPECT_NEAR(y.length(), 1.0, 1e-12);
        EXPECT_TRUE(x.crossProduct(y).isEqualTo(z.normal()));
    }
}

TEST(KtGeCoordinateSystem, EqualityUsesTheGlobalTolerance)
{
    const KtGeCoordinateSystem a(KtGePoint3d(1, 1, 1), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    // An origin 1e-11 away counts as equal and one 1e-6 away does not, so the global point
    // tolerance must lie between the two.
    const KtGeCoordinateSystem near(KtGePoint3d(1 + 1e-11, 1, 1), KtGeVector3d::kXAxis,
                                    KtGeVector3d::kYAxis);
    const KtGeCoordinateSystem far(KtGePoint3d(1 + 1e-6, 1, 1), KtGeVector3d::kXAxis,
                                   KtGeVector3d::kYAxis);
    EXPECT_TRUE(a == near);
    EXPECT_FALSE(a == far);
    EXPECT_TRUE(KtGeCoordinateSystem::kWCS.isWCS());
}

TEST(KtGeClipBoundary2d, ClippingLeavesTheOutputAlone)
{
    KtGeClipBoundary2d clip(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
    KtArray<KtGePoint2d> raw;
    raw.append(KtGePoint2d(-1, -1));
    raw.append(KtGePoint2d(2, 2));
    KtArray<KtGePoint2d> clipped;
    // The entry (9, 9) and the preset condition are markers: a call that cleared, extended or set
    // either of them would fail the checks below.
    clipped.append(KtGePoint2d(9, 9));
    KtGe::ClipCondition condition = KtGe::kSegmentsIntersect;
    EXPECT_EQ(clip.clipPolygon(raw, clipped, condition), 0);
    EXPECT_EQ(clip.clipPolyline(raw, clipped, condition), 0);
    ASSERT_EQ(clipped.length(), 1);
    EXPECT_TRUE(clipped[0].isEqualTo(KtGePoint2d(9, 9)));
    EXPECT_EQ(condition, KtGe::kSegmentsIntersect);
    EXPECT_EQ(clip.set(raw), 0);
}
