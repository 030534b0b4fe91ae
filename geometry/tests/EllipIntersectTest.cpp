/*
 * Checks the splitting of ellipse arcs into monotone pieces, the intersection of arcs and
 * segments, and the transformation of 2D point arrays. Two builders fill ELLIPSEDATA for arcs and
 * for segments, so both kinds pass through the same CurveSplit and EllipIntersect calls.
 * Intersections are compared as sets, by count and then by membership, so no test depends on the
 * order of the points. A return of 0 goes with a list of points, possibly empty, while 255 marks
 * arcs that share a whole stretch.
 */
#include "EllipIntersect.h"

#include "KtGeConvert.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The axes are perpendicular vectors carrying the radii as their lengths, turned by rot. Callers
// pass a no smaller than b, since a is stored as the major radius and the ratio is b / a. Angles
// are in radians, and the defaults give a full ellipse.
ELLIPSEDATA ellipse(double cx, double cy, double a, double b, double start = 0.0,
                    double end = 2 * kPi, double rot = 0.0)
{
    ELLIPSEDATA e;
    e.center.set(cx, cy);
    e.axis1.set(a * std::cos(rot), a * std::sin(rot));
    e.axis2.set(-b * std::sin(rot), b * std::cos(rot));
    e.radiusRatio = b / a;
    e.startParam = start;
    e.endParam = end;
    e.majorRadius = a;
    e.minorRadius = b;
    e.isArc = 1;
    return e;
}

// With isArc at 0 the center field holds the start point and axis1 the whole displacement, so
// parameters 0 and 1 are the two ends.
ELLIPSEDATA segment(double x1, double y1, double x2, double y2)
{
    ELLIPSEDATA s;
    s.center.set(x1, y1);
    s.axis1.set(x2 - x1, y2 - y1);
    s.startParam = 0.0;
    s.endParam = 1.0;
    s.isArc = 0;
    return s;
}

// Compares x and y separately. The default 1e-6 is wider than the 1e-9 passed to the intersection,
// leaving room for rounding in the computed points.
bool contains(const KtArray<KtGePoint2d> &pts, double x, double y, double tol = 1e-6)
{
    for (int i = 0; i < pts.length(); ++i)
        if (std::fabs(pts[i].x - x) <= tol && std::fabs(pts[i].y - y) <= tol)
            return true;
    return false;
}

} // namespace

TEST(EllipIntersect, SplitGivesMonotonePieces)
{
    int count = 0;
    // An ellipse has two turning points in x and two in y. With both ends that makes at most six
    // boundaries, and count pieces use entries b[0] to b[count]. Here the turns fall near 0.87,
    // 2.93, 4.01 and 6.08, all inside the range from 0.3 to about 6.58.
    double b[6];
    // A tilted full ellipse: pieces chain from start to end, each monotone in x and in y.
    const ELLIPSEDATA e = ellipse(1, 2, 2, 1, 0.3, 0.3 + 2 * kPi, 0.4);
    CurveSplit(e, count, b);
    ASSERT_GE(count, 4);
    EXPECT_NEAR(b[0], 0.3, 1e-12);
    EXPECT_NEAR(b[count], 0.3 + 2 * kPi, 1e-9);
    for (int k = 0; k < count; ++k) {
        double prevX = e.pointAt(b[k]).x, prevY = e.pointAt(b[k]).y;
        const double sx = e.pointAt(b[k + 1]).x - prevX, sy = e.pointAt(b[k + 1]).y - prevY;
        // Each small step must have the same sign as the whole piece's displacement, so their
        // product may not be negative beyond rounding.
        for (int i = 1; i <= 20; ++i) {
            const KtGePoint2d p = e.pointAt(b[k] + (b[k + 1] - b[k]) * i / 20);
            EXPECT_GE((p.x - prevX) * sx, -1e-12);
            EXPECT_GE((p.y - prevY) * sy, -1e-12);
            prevX = p.x;
            prevY = p.y;
        }
    }

    // An unrotated ellipse turns at multiples of π/2, and none lies between 0.2 and 1.0, so the
    // arc stays whole. An empty range gives no pieces, and a segment is one piece.
    CurveSplit(ellipse(0, 0, 2, 1, 0.2, 1.0), count, b);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(b[1], 1.0, 1e-12);
    CurveSplit(ellipse(0, 0, 2, 1, 1.0, 1.0), count, b);
    EXPECT_EQ(count, 0);
    CurveSplit(segment(0, 0, 1, 1), count, b);
    EXPECT_EQ(count, 1);
}

TEST(EllipIntersect, CurvePairs)
{
    // Serves two kinds of row: unit circles one apart cross at y = ±√3/2, and the ellipse x²/4 +
    // y² = 1 has the same heights at x = 1.
    const double h = std::sqrt(3.0) / 2.0;

    struct Case
    {
        const char *name;
        ELLIPSEDATA c1, c2;
        std::vector<std::pair<double, double>> expected;
    };

    const Case cases[] = {
            {"crossing circles", ellipse(0, 0, 1, 1), ellipse(1, 0, 1, 1), {{0.5, h}, {0.5, -h}}},
            {"touching circles", ellipse(0, 0, 1, 1), ellipse(2, 0, 1, 1), {{1, 0}}},
            {"ellipses",
             ellipse(0, 0, 2, 1),
             ellipse(0, 0, 2, 1, 0, 2 * kPi, kPi / 2),
             {{2 / std::sqrt(5.0), 2 / std::sqrt(5.0)},
              {-2 / std::sqrt(5.0), 2 / std::sqrt(5.0)},
              {2 / std::sqrt(5.0), -2 / std::sqrt(5.0)},
              {-2 / std::sqrt(5.0), -2 / std::sqrt(5.0)}}},
            {"segment through centre",
             ellipse(0, 0, 1, 1),
             segment(-2, 0.5, 2, -0.5),
             {{4 / std::sqrt(17.0), -1 / std::sqrt(17.0)},
              {-4 / std::sqrt(17.0), 1 / std::sqrt(17.0)}}},
            {"segment ending on circle",
             ellipse(0, 0, 1, 1),
             segment(3, 0.3, 0.6, 0.8),
             {{0.6, 0.8}}},
            {"vertical segment", ellipse(0, 0, 2, 1), segment(1, -3, 1, 3), {{1, h}, {1, -h}}},
            {"vertical segment first",
             segment(1, -3, 1, 3),
             ellipse(0, 0, 2, 1),
             {{1, h}, {1, -h}}},
            {"half arc", ellipse(0, 0, 1, 1, 0, kPi), ellipse(1, 0, 1, 1), {{0.5, h}}},
            {"disjoint", ellipse(0, 0, 1, 1), ellipse(5, 5, 1, 1), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ELLIPSEDATA a = c.c1, b = c.c2;
        KtArray<KtGePoint2d> pts;
        // A leftover point that must be gone after the call, since the length is compared with the
        // expected count alone.
        pts.append(KtGePoint2d(99, 99));
        EXPECT_EQ(EllipIntersect(a, b, pts, 1e-9), 0);
        // Together with the membership checks this rules out duplicates: touching circles must
        // give (1, 0) once, not as two merged roots.
        EXPECT_EQ(pts.length(), int(c.expected.size()));
        for (const auto &p : c.expected)
            EXPECT_TRUE(contains(pts, p.first, p.second)) << p.first << ", " << p.second;
    }
}

// Arcs on the same ellipse have no isolated crossings, so their parameter ranges decide. Ranges
// that only meet at π/2 give the single point (0, 1) and status 0.
TEST(EllipIntersect, ArcsOfOneEllipse)
{
    KtArray<KtGePoint2d> pts;
    ELLIPSEDATA a = ellipse(0, 0, 2, 1, 0, kPi / 2);
    ELLIPSEDATA b = ellipse(0, 0, 2, 1, kPi / 2, kPi);
    EXPECT_EQ(EllipIntersect(a, b, pts, 1e-9), 0);
    ASSERT_EQ(pts.length(), 1);
    EXPECT_TRUE(contains(pts, 0, 1));

    // The ranges share 1.0 to π/2, a whole stretch, so the result is 255 and the point left by the
    // previous call is cleared. An arc contained in the full ellipse is treated alike.
    ELLIPSEDATA overlap = ellipse(0, 0, 2, 1, 1.0, 2.0);
    EXPECT_EQ(EllipIntersect(a, overlap, pts, 1e-9), 255);
    EXPECT_EQ(pts.length(), 0);

    ELLIPSEDATA full = ellipse(0, 0, 2, 1);
    EXPECT_EQ(EllipIntersect(full, a, pts, 1e-9), 255);
    EXPECT_EQ(pts.length(), 0);
}

TEST(EllipIntersect, PointArrayTransformAndUnknownState)
{
    KtArray<KtGePoint2d> pts;
    pts.append(KtGePoint2d(1, 0));
    pts.append(KtGePoint2d(2, 3));
    // A quarter turn about (1, 1) with a lift along z: the lift must not leak into x or y.
    KtGeMatrix3d xform =
            KtGeMatrix3d::rotation(kPi / 2, KtGeVector3d::kZAxis, KtGePoint3d(1, 1, 0));
    KtGeMatrix3d lift;
    lift.setToTranslation(KtGeVector3d(0, 0, 7));
    // The product applies xform first and the lift second. The turn maps (x, y) to (2 - y, x), so
    // (1, 0) becomes (2, 1) and (2, 3) becomes (-1, 2).
    transformByPtarr(pts, lift * xform);
    ASSERT_EQ(pts.length(), 2);
    EXPECT_TRUE(pts[0].isEqualTo(KtGePoint2d(2, 1)));
    EXPECT_TRUE(pts[1].isEqualTo(KtGePoint2d(-1, 2)));

    EXPECT_EQ(UNKNOW_INT_STATE().GetIntCont(), 1);
}
