/*
 * Checks tolerance-based equality and in-place moves of 3D and 2D points against values worked out
 * by hand. The equality tests run tables of point pairs around the limit, with the default
 * tolerance and with ones the caller supplies. The move tests carry one point through rotation,
 * scaling and matrix products, resetting it before most steps, so a step that relies on the
 * previous result must stay in order.
 */
#include "KtGePoint3d.h"

#include "KtGeConvert.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Tighter than the 1e-10 point tolerance that a plain isEqualTo applies, leaving room only for the
// rounding of sine and cosine.
constexpr double kPoint3dTol = 1e-12;
} // namespace

TEST(KtGePoint3d, EqualityUsesPointTolerance)
{
    struct Case
    {
        const char *name;
        KtGePoint3d a, b;
        bool equal;
    };

    // The diagonal case is 5e-11 * sqrt(3), about 8.7e-11 long, so it stays inside 1e-10. The
    // limit itself counts as equal.
    const Case cases[] = {
            {"exactly the tolerance", {0, 0, 0}, {1e-10, 0, 0}, true},
            {"just above", {0, 0, 0}, {1.0000001e-10, 0, 0}, false},
            {"diagonal within", {1, 1, 1}, {1 + 5e-11, 1 + 5e-11, 1 + 5e-11}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.isEqualTo(c.b), c.equal);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
    // A caller tolerance widens only the point test.
    KtGeTol loose;
    loose.setPointTol(0.1);
    EXPECT_TRUE(KtGePoint3d(0, 0, 0).isEqualTo(KtGePoint3d(0.05, 0.05, 0), loose));
}

TEST(KtGePoint3d, MovesAndProducts)
{
    KtGePoint3d p(2, 0, 0);
    // The offset from the centre, (1,0,0), turns into (0,1,0), which puts the point at (1,1,0).
    p.rotateBy(kPi / 2, KtGeVector3d(0, 0, 1), KtGePoint3d(1, 0, 0));
    EXPECT_NEAR(p.x, 1.0, kPoint3dTol);
    EXPECT_NEAR(p.y, 1.0, kPoint3dTol);
    EXPECT_NEAR(p.z, 0.0, kPoint3dTol);

    // set returns the point itself, so the move applies to p and not to a temporary. Each
    // coordinate becomes 1 + 2 * (3 - 1) = 5.
    p.set(3, 3, 3).scaleBy(2.0, KtGePoint3d(1, 1, 1));
    EXPECT_TRUE(p.isEqualTo(KtGePoint3d(5, 5, 5)));
    EXPECT_NEAR(KtGePoint3d(1, 2, 3).distanceTo(KtGePoint3d(1, 5, 7)), 5.0, kPoint3dTol);

    // The projective row divides the result.
    KtGeMatrix3d m;
    m.entry[3][3] = 2.0;
    p.set(2, 4, 6).transformBy(m);
    EXPECT_TRUE(p.isEqualTo(KtGePoint3d(1, 2, 3)));

    p.setToProduct(KtGeMatrix3d::translation(KtGeVector3d(1, 1, 1)), KtGePoint3d(1, 2, 3));
    EXPECT_TRUE(p.isEqualTo(KtGePoint3d(2, 3, 4)));
}

TEST(KtGePoint2d, EqualityAndMoves)
{
    EXPECT_TRUE(KtGePoint2d(0, 0).isEqualTo(KtGePoint2d(0, 1e-10)));
    // Both differences are below 1e-10, but the distance is about 1.08e-10. A test per coordinate
    // would wrongly accept this pair.
    EXPECT_FALSE(KtGePoint2d(0, 0).isEqualTo(KtGePoint2d(6e-11, 9e-11)));

    // Only the distance decides, at any size of the coordinates and of the tolerance.
    struct Case
    {
        KtGePoint2d a, b;
        double tolerance;
        bool equal;
    };

    const double inf = std::numeric_limits<double>::infinity();
    // The pair 0.375 and 0.5 gives exactly 0.625, so it probes the inclusive limit without
    // rounding. Equal infinities differ by NaN, which fails the comparison. Squaring 1e150 and
    // 1e151 still stays in the range of a double.
    const Case cases[] = {
            {{1e6, -3}, {1e6 + 0.5, -3}, 0.5, true}, {{0, 0}, {0.375, 0.5}, 0.625, true},
            {{0, 0}, {0.36, 0.36}, 0.5, false},      {{0, 0}, {1.5, 0}, 1.0, false},
            {{0, 0}, {0, 2.0000001}, 1.0, false},    {{inf, 0}, {inf, 0}, 1.0, false},
            {{0, 0}, {1e150, 0}, 1e151, true},       {{0, 0}, {-1e-9, 0}, 1e-9, true},
    };
    for (const Case &c : cases) {
        KtGeTol tol;
        tol.setPointTol(c.tolerance);
        EXPECT_EQ(c.a.isEqualTo(c.b, tol), c.equal) << c.b.x << " " << c.b.y;
    }

    KtGePoint2d p(2, 1);
    p.rotateBy(kPi, KtGePoint2d(1, 1));
    EXPECT_NEAR(p.x, 0.0, kPoint3dTol);
    EXPECT_NEAR(p.y, 1.0, kPoint3dTol);

    p.set(1, 1).scaleBy(3.0, KtGePoint2d(0, 1));
    EXPECT_TRUE(p.isEqualTo(KtGePoint2d(3, 1)));

    // The 2D product is affine: the last row is ignored.
    KtGeMatrix2d m = KtGeMatrix2d::translation(KtGeVector2d(1, 2));
    // Dividing by this entry would give (0.5, 0.75) instead of (2, 3).
    m.entry[2][2] = 4.0;
    p.set(1, 1).transformBy(m);
    EXPECT_TRUE(p.isEqualTo(KtGePoint2d(2, 3)));
}
