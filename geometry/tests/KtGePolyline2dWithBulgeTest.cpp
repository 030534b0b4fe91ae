/*
 * Checks a 2D polyline whose segments are straight or circular arcs, with arc length as its
 * parameter. Small chains with known geometry are built by writing the vertices, bulges and closed
 * flag directly, then evaluated, inverted, sampled, copied and transformed. A bulge is the tangent
 * of a quarter of the arc's sweep, and its sign gives the turning direction, so lengths and
 * midpoints can be worked out by hand. Invalid input is reported by throwing a wide string, which
 * a helper turns into a boolean.
 */
#include "KtGePolyline2dWithBulge.h"

#include "KtGeConvert.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The number of bulges may be smaller than the number of segments; a segment without an entry is
// straight.
KtGePolyline2dWithBulge chain(std::initializer_list<KtGePoint2d> pts,
                              std::initializer_list<double> bulges, bool closed)
{
    KtGePolyline2dWithBulge pl;
    for (const KtGePoint2d &p : pts)
        pl.mVertices.append(p);
    for (double b : bulges)
        pl.mBulges.append(b);
    pl.mClosed = closed;
    return pl;
}

double length(const KtGePolyline2dWithBulge &pl)
{
    KtGeInterval range;
    pl.getInterval(range);
    // The parameter starts at 0, which is what allows the upper bound to serve as the length.
    EXPECT_DOUBLE_EQ(range.lowerBound(), 0.0);
    return range.upperBound();
}

bool throwsInvalid(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const wchar_t *msg) {
        // The text is compared through std::wstring because comparing the pointers would not
        // compare the characters. An exception of another type passes through and fails the test.
        return std::wstring(msg) == L"eInvalidInput";
    }
    return false;
}

} // namespace

TEST(KtGePolyline2dWithBulge, BulgeArcsBothWays)
{
    // Bulge 1 means a sweep of 4 * atan(1) = pi, a half circle of radius 1 about (1,0). A positive
    // bulge turns counter-clockwise, so the way from (0,0) to (2,0) runs below the chord.
    KtGePolyline2dWithBulge down = chain({{0, 0}, {2, 0}}, {1.0}, false);
    EXPECT_NEAR(length(down), kPi, 1e-12);
    expectPointNear(down.evalPoint(kPi / 2), {1, -1});
    expectPointNear(down.evalPoint(kPi), {2, 0});
    EXPECT_NEAR(down.paramOf(KtGePoint2d(1, -1)), kPi / 2, 1e-9);
    EXPECT_TRUE(down.hasBulges());

    KtGePolyline2dWithBulge up = chain({{0, 0}, {2, 0}}, {-1.0}, false);
    expectPointNear(up.evalPoint(kPi / 2), {1, 1});
    EXPECT_NEAR(up.paramOf(KtGePoint2d(2, 0)), kPi, 1e-9);

    // Mixed chain: a straight leg then a quarter arc (bulge tan(pi/8)).
    KtGePolyline2dWithBulge mixed =
            chain({{0, 0}, {1, 0}, {2, 1}}, {0.0, std::tan(kPi / 8)}, false);
    // The second leg sweeps pi/2 about (1,1) with radius 1, so the total is 1 + pi/2. Parameters
    // past 1 are measured along that arc.
    EXPECT_NEAR(length(mixed), 1 + kPi / 2, 1e-12);
    expectPointNear(mixed.evalPoint(0.5), {0.5, 0});
    expectPointNear(mixed.evalPoint(1 + kPi / 4), {1 + std::sin(kPi / 4), 1 - std::cos(kPi / 4)});
    EXPECT_NEAR(mixed.paramOf(KtGePoint2d(0.5, 0)), 0.5, 1e-9);
    EXPECT_NEAR(mixed.paramOf(KtGePoint2d(2, 1)), 1 + kPi / 2, 1e-9);
    EXPECT_TRUE(mixed.hasBulges());
}

TEST(KtGePolyline2dWithBulge, ClosedChainRepeats)
{
    // The second bulge belongs to the closing segment from (2,0) back to (0,0). Together the two
    // half circles form a full circle with period 2 * pi.
    KtGePolyline2dWithBulge circle = chain({{0, 0}, {2, 0}}, {1.0, 1.0}, true);
    EXPECT_NEAR(length(circle), 2 * kPi, 1e-12);
    // The parameter 2.5 * pi folds back to pi/2, the lowest point of the circle.
    expectPointNear(circle.evalPoint(2 * kPi + kPi / 2), {1, -1});
    expectPointNear(circle.evalPoint(3 * kPi / 2), {1, 1});
    // Many periods on: one remainder, not one walk per turn.
    const KtGePoint2d far = circle.evalPoint(2e10 * kPi + kPi / 2);
    // Near 6e10 neighbouring doubles are about 7.6e-6 apart, so the folded angle cannot be more
    // exact than that and the check has to be loose.
    EXPECT_NEAR(far.x, 1, 1e-4);
    EXPECT_NEAR(far.y, -1, 1e-4);
    EXPECT_TRUE(throwsInvalid([&] { circle.evalPoint(std::nan("")); }));

    // A duplicated closing vertex adds no closing segment.
    KtGePolyline2dWithBulge square = chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {}, true);
    // The last vertex repeats the first, so the four sides already return to the start and the
    // length stays 4.
    EXPECT_NEAR(length(square), 4.0, 1e-12);
}

TEST(KtGePolyline2dWithBulge, InvalidParametersThrow)
{
    KtGePolyline2dWithBulge pl = chain({{0, 0}, {2, 0}}, {1.0}, false);
    // An overshoot this small is accepted and lands on the end point, while the larger ones below
    // throw because an open chain does not repeat.
    expectPointNear(pl.evalPoint(kPi + 1e-11), {2, 0});
    EXPECT_TRUE(throwsInvalid([&] { pl.evalPoint(kPi + 1); }));
    EXPECT_TRUE(throwsInvalid([&] { pl.evalPoint(-0.5); }));
    // A point away from the chain has no parameter, so paramOf throws and does not answer the
    // nearest one.
    EXPECT_TRUE(throwsInvalid([&] { pl.paramOf(KtGePoint2d(5, 5)); }));
    KtGePolyline2dWithBulge empty;
    EXPECT_TRUE(throwsInvalid([&] { empty.evalPoint(0.0); }));
}

TEST(KtGePolyline2dWithBulge, TinyBulgeThresholdsDiffer)
{
    // 5e-11 is an arc for length and sampling, straight for evaluation and hasBulges.
    KtGePolyline2dWithBulge pl = chain({{0, 0}, {2, 0}}, {5e-11}, false);
    EXPECT_FALSE(pl.hasBulges());
    // The sweep is only about 2e-10 radians, so the arc length cannot be told apart from the chord
    // of 2.
    EXPECT_NEAR(length(pl), 2.0, 1e-9);
    expectPointNear(pl.evalPoint(1.0), {1, 0});
}

TEST(KtGePolyline2dWithBulge, ConstructionAndCopies)
{
    KtArray<KtGePoint2d> none;
    KtGePolyline2dWithBulge empty(none);
    EXPECT_FALSE(empty.mClosed);
    KtGePoint2d p;
    EXPECT_FALSE(empty.hasStartPoint(p));
    EXPECT_FALSE(empty.hasEndPoint(p));
    EXPECT_NEAR(length(empty), 0.0, 0.0);

    KtArray<KtGePoint2d> ring;
    ring.append(KtGePoint2d(0, 0));
    ring.append(KtGePoint2d(3, 0));
    ring.append(KtGePoint2d(0, 0));
    KtGePolyline2dWithBulge closed(ring);
    // The array constructor sets the flag because the first and last points coincide. It keeps the
    // repeated point, hence three vertices.
    EXPECT_TRUE(closed.mClosed);
    EXPECT_EQ(closed.mVertices.length(), 3);
    EXPECT_TRUE(closed.hasEndPoint(p));
    expectPointNear(p, {0, 0});

    KtGePolyline2dWithBulge copy(closed);
    // Changing both arrays of the copy shows that neither is shared with the source.
    copy.mBulges.append(1.0);
    copy.mVertices[1].x = 9;
    EXPECT_EQ(closed.mBulges.length(), 0);
    EXPECT_DOUBLE_EQ(closed.mVertices[1].x, 3);
    closed = copy;
    EXPECT_DOUBLE_EQ(closed.mVertices[1].x, 9);
    EXPECT_EQ(closed.mBulges.length(), 1);
}

TEST(KtGePolyline2dWithBulge, MirrorNegatesBulges)
{
    KtGePolyline2dWithBulge pl = chain({{0, 0}, {2, 0}}, {1.0}, false);
    KtGeMatrix2d mirror;
    // Only x changes sign, which makes the determinant negative. This reverses the turning
    // direction, so the bulge must change sign for the arc to remain the mirror image.
    mirror(0, 0) = -1.0;
    pl.transformBy(mirror);
    expectPointNear(pl.mVertices[1], {-2, 0});
    EXPECT_DOUBLE_EQ(pl.mBulges[0], -1.0);
    // This is the mirror image of (1,-1), the arc's midpoint before the transform. With the old
    // bulge sign the arc would pass through (-1,1).
    expectPointNear(pl.evalPoint(kPi / 2), {-1, -1});

    // A 3D translation keeps the bulge and moves the vertices by its XY part.
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(1, 2, 7));
    pl.transformBy(move);
    expectPointNear(pl.mVertices[0], {1, 2});
    EXPECT_DOUBLE_EQ(pl.mBulges[0], -1.0);
}

TEST(KtGePolyline2dWithBulge, SamplesFollowArcsAndRanges)
{
    KtGePolyline2dWithBulge pl = chain({{0, 0}, {2, 0}, {2, 2}}, {1.0}, false);
    KtArray<KtGePoint2d> pts;
    KtArray<double> params;
    // Equal bounds of 0 ask for the whole chain, not for a single point.
    pl.getSamplePoints(0, 0, 0.01, pts, params);
    // The chain has only three vertices, so more than four points shows that the arc was
    // subdivided.
    ASSERT_GT(pts.length(), 4);
    expectPointNear(pts.first(), {0, 0});
    expectPointNear(pts.last(), {2, 2});
    for (int i = 0; i < pts.length(); ++i) {
        const KtGePoint2d &q = pts[i];
        // The arc is the lower half of the unit circle about (1,0). Checking the distance to the
        // centre proves that samples lie on the curve and not on its chords.
        const bool onArc = std::fabs(q.distanceTo(KtGePoint2d(1, 0)) - 1) < 1e-9 && q.y <= 1e-9;
        const bool onLine = std::fabs(q.x - 2) < 1e-9 && q.y >= -1e-9;
        EXPECT_TRUE(onArc || onLine) << q.x << ", " << q.y;
    }

    // A range starting on the straight leg; from > to appends nothing.
    pts.setLogicalLength(0);
    // The arc uses up the first pi of the parameter, so these bounds lie 0.5 and 1.5 along the
    // straight leg.
    pl.getSamplePoints(kPi + 0.5, kPi + 1.5, 0.01, pts, params);
    ASSERT_GE(pts.length(), 2);
    expectPointNear(pts.first(), {2, 0.5});
    expectPointNear(pts.last(), {2, 1.5});
    const int before = pts.length();
    pl.getSamplePoints(2, 1, 0.01, pts, params);
    EXPECT_EQ(pts.length(), before);
}
