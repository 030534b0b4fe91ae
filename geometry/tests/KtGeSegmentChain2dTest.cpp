/*
 * Samples chains of straight and arc segments and checks the points against known geometry.
 * Parameters run along the chain by arc length, so the upper bound of the interval is the total
 * length, and a range may start or end inside a segment. A sampling call appends to the array it
 * is given, so the tests empty the array before reusing it. The last tests cover zero-length
 * segments, copies and the empty chain.
 */
#include "KtGeSegmentChain2d.h"

#include "KtGeConvert.h"
#include "KtGeInterval.h"
#include "KtGePolyline2dDrawer.h"
#include "KtGeSegmentChain3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a chain from its vertices, then adds bulges, then sets the closed flag. The bulge list
// may be shorter than the segment list; segments without an entry are straight.
KtGeSegmentChain2d chain(std::initializer_list<KtGePoint3d> pts,
                         std::initializer_list<double> bulges, bool closed)
{
    KtArray<KtGePoint3d> vertices;
    for (const KtGePoint3d &p : pts)
        vertices.append(p);
    KtGeSegmentChain2d c(vertices);
    for (double b : bulges)
        c.bulges().append(b);
    c.setClosed(closed);
    return c;
}

} // namespace

TEST(KtGeSegmentChain2d, IntervalAndWholeSampling)
{
    // Bulge 1 makes a half circle: a chord of 2 gives radius 1 and length pi.
    KtGeSegmentChain2d open = chain({{0, 0, 0}, {2, 0, 0}}, {1.0}, false);
    KtGeInterval range;
    open.getInterval(range);
    EXPECT_NEAR(range.upperBound(), kPi, 1e-12);
    EXPECT_TRUE(open.hasBulges());

    KtArray<KtGePoint2d> pts;
    // An empty range of 0 to 0 asks for the whole chain. The half circle is cut into 16 steps, and
    // its middle point 8 lies below the chord because a positive bulge turns counterclockwise.
    open.appendSamplePoints(0, 0, 0.0, pts);
    ASSERT_EQ(pts.length(), 17);
    expectPointNear(pts.first(), {0, 0});
    expectPointNear(pts[8], {1, -1});
    expectPointNear(pts.last(), {2, 0});

    KtGeSegmentChain2d closed = chain({{0, 0, 0}, {2, 0, 0}}, {1.0, 1.0}, true);
    closed.getInterval(range);
    EXPECT_NEAR(range.upperBound(), 2 * kPi, 1e-12);
    pts.setLogicalLength(0);
    closed.appendSamplePoints(0, 0, 0.0, pts);
    // Two arcs of 16 steps share the vertex at index 16, hence 33 points and not 34. The last one
    // repeats the start.
    ASSERT_EQ(pts.length(), 33);
    expectPointNear(pts[16], {2, 0});
    expectPointNear(pts[24], {1, 1});
    expectPointNear(pts.last(), {0, 0});
}

TEST(KtGeSegmentChain2d, PartialRanges)
{
    KtGeSegmentChain2d c = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, false);
    KtArray<KtGePoint2d> pts;
    // The corner at parameter 1 is added between the two cut ends, so no sample step skips it.
    c.appendSamplePoints(0.5, 1.5, 0.01, pts);
    ASSERT_EQ(pts.length(), 3);
    expectPointNear(pts[0], {0.5, 0});
    expectPointNear(pts[1], {1, 0});
    expectPointNear(pts[2], {1, 0.5});

    pts.setLogicalLength(0);
    c.appendSamplePoints(0.5, 1.0, 0.01, pts);
    ASSERT_GE(pts.length(), 2);
    expectPointNear(pts.last(), {1, 0});

    // Backwards or outside the interval: nothing.
    pts.setLogicalLength(0);
    // The chain is 2 long, so a range ending at 3 is refused as a whole and not cut to fit.
    c.appendSamplePoints(1.5, 0.5, 0.01, pts);
    c.appendSamplePoints(1.0, 3.0, 0.01, pts);
    EXPECT_EQ(pts.length(), 0);

    // A range across an arc: every point on the arc's circle, ending at the range end.
    KtGeSegmentChain2d arc = chain({{0, 0, 0}, {2, 0, 0}}, {1.0}, false);
    // With radius 1 the arc length equals the angle: the range covers 45 to 90 degrees and ends at
    // the lowest point.
    arc.appendSamplePoints(kPi / 4, kPi / 2, 0.001, pts);
    ASSERT_GE(pts.length(), 2);
    for (int i = 0; i < pts.length(); ++i)
        EXPECT_NEAR(pts[i].distanceTo(KtGePoint2d(1, 0)), 1.0, 1e-9);
    expectPointNear(pts.last(), {1, -1});
}

TEST(KtGeSegmentChain2d, DrawerParametersFollowArcLength)
{
    KtArray<KtGePoint3d> v;
    v.append(KtGePoint3d(0, 0, 0));
    v.append(KtGePoint3d(2, 0, 0));
    v.append(KtGePoint3d(2, 3, 0));
    KtGeSegmentChain3dImp imp(v);
    imp.bulges().append(1.0);
    KtGePolyline2dDrawer drawer(&imp, true);
    KtArray<KtGePoint3d> pts;
    KtArray<double> params;
    drawer.appendSamplePoints(0, 0, 0.01, pts, &params);
    ASSERT_EQ(pts.length(), params.length());
    ASSERT_GT(pts.length(), 3);
    EXPECT_NEAR(params.first(), 0.0, 1e-12);
    // The half circle contributes pi and the straight segment 3.
    EXPECT_NEAR(params.last(), kPi + 3, 1e-9);
    for (int i = 1; i < params.length(); ++i)
        EXPECT_GE(params[i], params[i - 1]);
    expectPointNear(KtGePoint2d(pts.last().x, pts.last().y), {2, 3});
}

TEST(KtGeSegmentChain2d, CoincidentVerticesDrawAsZeroLength)
{
    // A bulge on a segment whose two vertices coincide must not break drawing.
    KtGeSegmentChain2d c = chain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1.0, 0}, false);
    KtGeInterval range;
    c.getInterval(range);
    // The middle segment adds nothing despite its bulge: 1 + 0 + 1 = 2.
    EXPECT_NEAR(range.upperBound(), 2.0, 1e-12);
    KtArray<KtGePoint2d> pts;
    EXPECT_NO_THROW(c.appendSamplePoints(0, 0, 0.01, pts));
    ASSERT_GE(pts.length(), 3);
    expectPointNear(pts.last(), {1, 1});
    pts.setLogicalLength(0);
    EXPECT_NO_THROW(c.appendSamplePoints(0.5, 1.5, 0.01, pts));
    expectPointNear(pts.first(), {0.5, 0});
    expectPointNear(pts.last(), {1, 0.5});
}

TEST(KtGeSegmentChain2d, CopiesAndEquality)
{
    KtGeSegmentChain2d a = chain({{0, 0, 0}, {2, 0, 0}}, {1.0}, true);
    KtGeSegmentChain2d b = chain({{0, 0, 0}, {2, 0, 0}}, {-0.5}, true);
    // Equality ignores the bulges, here 1.0 against -0.5, but not the closed flag.
    EXPECT_TRUE(a.isEqualTo(b));
    b.setClosed(false);
    EXPECT_FALSE(a.isEqualTo(b));

    KtGeSegmentChain2d copy(a);
    // Writing to the copy must not reach the bulges of the source.
    copy.bulges()[0] = 3.0;
    EXPECT_DOUBLE_EQ(a.getBulges()[0], 1.0);
    EXPECT_TRUE(copy.isClosed());
    b = a;
    EXPECT_DOUBLE_EQ(b.getBulges()[0], 1.0);
    EXPECT_TRUE(b.isClosed());

    KtGeSegmentChain2d empty;
    EXPECT_FALSE(empty.isClosed());
    KtArray<KtGePoint2d> pts;
    empty.appendSamplePoints(0, 0, 0.01, pts);
    EXPECT_EQ(pts.length(), 0);
}
