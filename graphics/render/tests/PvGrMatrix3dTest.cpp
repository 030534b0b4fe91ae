// Class bits, fast paths, products and planar boundaries of the graphics matrix.

#include "PvGrMatrix3d.h"

#include "KtGeMatrix3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Starts from a default-constructed matrix, which these tests use as the identity, and overwrites
// the listed entries. Each entry is {{row, column}, value}, so {{0, 3}, 5.0} sets the x
// translation. If a position is listed twice, the later value stays.
KtGeMatrix3d matrixWith(std::initializer_list<std::pair<std::pair<int, int>, double>> entries)
{
    KtGeMatrix3d m;
    for (const auto &e : entries)
        m(e.first.first, e.first.second) = e.second;
    return m;
}

// Sends (x, y) to (-y, x). The entries are written as exact 0 and 1 values instead of a computed
// sine and cosine, and the two diagonal zeros must be listed because the starting matrix has ones
// there.
KtGeMatrix3d rotationZ90()
{
    return matrixWith({{{0, 0}, 0.0}, {{0, 1}, -1.0}, {{1, 0}, 1.0}, {{1, 1}, 0.0}});
}

} // namespace

// The bits add up by region of the matrix: 1 for the translation column, 2 for the diagonal, 4 for
// off-diagonal entries and 8 for the bottom row. A quarter turn is 2 + 4 = 6 because its zero
// diagonal also differs from 1. Bottom row x sets 4 as well as 8, while bottom row z sets 8 alone.
TEST(PvGrMatrix3d, ClassBitsFollowTheEntries)
{
    // An entry that is off by exactly this amount still counts as equal, so the comparison has to
    // let the limit itself through.
    const double eps = PvGrMatrix3d::kTolerance;

    struct Case
    {
        const char *name;
        KtGeMatrix3d m;
        unsigned int bits;
    } const cases[] = {
            {"identity", KtGeMatrix3d(), 0},
            {"entries exactly 2^-52 off",
             matrixWith({{{0, 0}, 1.0 + eps}, {{0, 3}, eps}, {{1, 2}, -eps}, {{3, 3}, 1.0 - eps}}),
             0},
            {"translation", matrixWith({{{2, 3}, 5.0}}), 1},
            {"scale x", matrixWith({{{0, 0}, 2.0}}), 2},
            {"mirror", matrixWith({{{1, 1}, -1.0}}), 2},
            {"rotation about z", rotationZ90(), 6},
            {"shear of z by x", matrixWith({{{2, 0}, 0.5}}), 4},
            {"bottom row x", matrixWith({{{3, 0}, 0.5}}), 4 | 8},
            {"bottom row z", matrixWith({{{3, 2}, 0.5}}), 8},
            {"w not 1", matrixWith({{{3, 3}, 2.0}}), 8},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGrMatrix3d m(c.m);
        // The constructor has already classified the entries; the explicit analysis after it must
        // reach the same bits.
        EXPECT_EQ(m.classBits(), c.bits);
        EXPECT_EQ(m.analyse(), c.bits);
    }
    EXPECT_EQ(PvGrMatrix3d().classBits(), 0u);
}

TEST(PvGrMatrix3d, PointTransformTakesThePathOfTheClass)
{
    // With the full arithmetic, x = 0.1 would gain about 2.2e-16, many times its last bit, so the
    // exact comparisons below notice if the identity path is not taken.
    const double eps = PvGrMatrix3d::kTolerance;
    // Below the tolerance the matrix is the identity and the point comes back bit for bit.
    PvGrMatrix3d nearIdentity(matrixWith({{{0, 0}, 1.0 + eps}, {{0, 3}, eps}}));
    const KtGePoint3d odd(0.1, 1e-300, -7.3);
    const KtGePoint3d same = nearIdentity * odd;
    EXPECT_EQ(same.x, odd.x);
    EXPECT_EQ(same.y, odd.y);
    EXPECT_EQ(same.z, odd.z);

    const KtGePoint3d moved =
            PvGrMatrix3d(matrixWith({{{0, 3}, 1.0}, {{1, 3}, 2.0}, {{2, 3}, 3.0}}))
            * KtGePoint3d(1, 2, 3);
    EXPECT_EQ(moved.x, 2.0);
    EXPECT_EQ(moved.y, 4.0);
    EXPECT_EQ(moved.z, 6.0);

    const KtGePoint3d scaled = PvGrMatrix3d(matrixWith({{{0, 0}, 2.0}})) * KtGePoint3d(1, 1, 1);
    EXPECT_EQ(scaled.x, 2.0);
    EXPECT_EQ(scaled.y, 1.0);
    EXPECT_EQ(scaled.z, 1.0);

    // The scale path reads no off-diagonal entry: one below the tolerance stays unread.
    PvGrMatrix3d scaleWithDust(matrixWith({{{0, 0}, 2.0}, {{0, 1}, eps}}));
    // Stops here if the class is not pure scale, since the next check would then say nothing about
    // the scale path.
    ASSERT_EQ(scaleWithDust.classBits(), 2u);
    // Reading the dust would add 2^-52 * 1e20, about 22204, to x.
    EXPECT_EQ((scaleWithDust * KtGePoint3d(1, 1e20, 0)).x, 2.0);

    const KtGePoint3d turned = PvGrMatrix3d(rotationZ90()) * KtGePoint3d(1, 0, 0);
    EXPECT_NEAR(turned.x, 0.0, 1e-15);
    EXPECT_NEAR(turned.y, 1.0, 1e-15);

    // z = 0.5 * 2 + 1 = 2.
    const KtGePoint3d sheared = PvGrMatrix3d(matrixWith({{{2, 0}, 0.5}})) * KtGePoint3d(2, 0, 1);
    EXPECT_EQ(sheared.z, 2.0);
}

TEST(PvGrMatrix3d, ProjectivePointsDivideUnlessWIsZero)
{
    // w = x - 1: zero at x = 1.
    PvGrMatrix3d m(matrixWith({{{3, 0}, 1.0}, {{3, 3}, -1.0}, {{0, 3}, 4.0}}));
    // A mask instead of an equality, because the bottom row x entry sets the off-diagonal bit too.
    ASSERT_TRUE(m.classBits() & PvGrMatrix3d::kProjective);
    // With w = 1 - 1 = 0 the input comes back untouched: not even the x translation of 4 is
    // applied, which would have given 5.
    const KtGePoint3d atZero = m * KtGePoint3d(1, 5, 6);
    EXPECT_EQ(atZero.x, 1.0);
    EXPECT_EQ(atZero.y, 5.0);
    EXPECT_EQ(atZero.z, 6.0);
    // x = (3 + 4) / 2, y = 4 / 2, z = 6 / 2.
    const KtGePoint3d divided = m * KtGePoint3d(3, 4, 6); // w = 2
    EXPECT_DOUBLE_EQ(divided.x, 3.5);
    EXPECT_DOUBLE_EQ(divided.y, 2.0);
    EXPECT_DOUBLE_EQ(divided.z, 3.0);

    // The 2D product does no division: under a projective matrix it answers the origin, even here
    // where w would be 2.
    const PvGrPoint2d<double> flat = m * PvGrPoint2d<double>{3, 4};
    EXPECT_EQ(flat.x, 0.0);
    EXPECT_EQ(flat.y, 0.0);
}

TEST(PvGrMatrix3d, ArrayTransformMatchesThePointTransformOnEveryPath)
{
    const double eps = PvGrMatrix3d::kTolerance;

    // The scale matrix carries off-diagonal dust below the tolerance, which its path must not
    // read; the projective one has w = 0 at its second point.
    struct Case
    {
        const char *name;
        KtGeMatrix3d m;
    } const cases[] = {
            {"identity", KtGeMatrix3d()},
            {"translation", matrixWith({{{0, 3}, 1.0}, {{2, 3}, -3.0}})},
            {"scale with dust", matrixWith({{{0, 0}, 2.0}, {{0, 1}, eps}, {{1, 3}, 0.5}})},
            {"rotation", rotationZ90()},
            {"projective", matrixWith({{{3, 0}, 1.0}, {{3, 3}, -1.0}, {{0, 3}, 4.0}})},
    };

    // The 1e20 in the third point makes any read of the 2^-52 dust show up in x as a shift of
    // about 22204.
    const KtGePoint3d points[] = {{3, 4, 6}, {1, 5, 6}, {-2.5, 1e20, 0.125}, {0, 0, 0}};
    constexpr std::size_t count = sizeof(points) / sizeof(points[0]);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PvGrMatrix3d m(c.m);
        KtGePoint3d out[count];
        PvGrTransformPoints(m, points, count, out);
        KtGePoint3d inPlace[count];
        std::copy(points, points + count, inPlace);
        // Source and target are the same array, so a point's old coordinates must be read before
        // its new ones are stored over them.
        PvGrTransformPoints(m, inPlace, count, inPlace);
        for (std::size_t i = 0; i < count; ++i) {
            const KtGePoint3d one = m * points[i];
            // The comparison is exact, so the array version must give the same bits as the
            // operator, including the unchanged point at w = 0.
            for (const KtGePoint3d *got : {&out[i], &inPlace[i]}) {
                EXPECT_EQ(got->x, one.x) << i;
                EXPECT_EQ(got->y, one.y) << i;
                EXPECT_EQ(got->z, one.z) << i;
            }
        }
    }

    // Nothing is read or written through null arrays.
    PvGrTransformPoints(PvGrMatrix3d(rotationZ90()), nullptr, count, nullptr);
}

TEST(PvGrMatrix3d, TwoDimensionalTransformIgnoresTheThirdAxis)
{
    KtGeMatrix3d r = rotationZ90();
    r(0, 2) = 100.0; // never read by the 2D transform
    r(0, 3) = 1.0;
    // x = 0 * 1 - 1 * 2 + 1 = -1 and y = 1 * 1 + 0 * 2 = 1.
    const PvGrPoint2d<double> p = PvGrMatrix3d(r) * PvGrPoint2d<double>{1, 2};
    EXPECT_DOUBLE_EQ(p.x, -1.0);
    EXPECT_DOUBLE_EQ(p.y, 1.0);
    const PvGrPoint2d<double> s =
            PvGrMatrix3d(matrixWith({{{0, 0}, 2.0}, {{1, 3}, 1.0}})) * PvGrPoint2d<double>{3, 4};
    EXPECT_EQ(s.x, 6.0);
    EXPECT_EQ(s.y, 5.0);
}

TEST(PvGrMatrix3d, ProductsTakeTheirPathsAndAreAnalysed)
{
    const PvGrMatrix3d scale(matrixWith({{{0, 0}, 2.0}}));
    const PvGrMatrix3d move(matrixWith({{{0, 3}, 1.0}, {{1, 3}, 3.0}}));

    // Path 1: scale times translation; L's block is copied, the translation goes through it.
    const PvGrMatrix3d sm = scale * move;
    // The class is 1 + 2. The move is applied first, so its x part of 1 is doubled by the scale.
    EXPECT_EQ(sm.classBits(), 3u);
    EXPECT_EQ(sm(0, 3), 2.0);
    EXPECT_EQ(sm(1, 3), 3.0);
    EXPECT_EQ(sm(0, 0), 2.0);

    // Path 2: translation times scale.
    const PvGrMatrix3d ms = move * scale;
    // Here the scale is applied first and the x translation stays 1, so swapping the operands
    // would be noticed.
    EXPECT_EQ(ms.classBits(), 3u);
    EXPECT_EQ(ms(0, 3), 1.0);
    EXPECT_EQ(ms(0, 0), 2.0);

    // Affine products get an exact bottom row, whatever dust the operands carried.
    KtGeMatrix3d dusty = rotationZ90();
    dusty(3, 2) = 1e-17;
    PvGrMatrix3d dustyRotation(dusty);
    // 1e-17 lies below the tolerance, so the matrix still counts as affine and its product takes
    // an affine path.
    ASSERT_EQ(dustyRotation.classBits(), 6u);
    const PvGrMatrix3d rr = dustyRotation * dustyRotation;
    EXPECT_EQ(rr(3, 2), 0.0);
    EXPECT_NEAR(rr(0, 0), -1.0, 1e-15);
    // Two quarter turns make a half turn with -1 on the diagonal and no off-diagonal part. The
    // bits come from the result; merging the operands' bits would give 6.
    EXPECT_EQ(rr.classBits(), 2u);

    // Path 3: the full product of two projective matrices, re-analysed.
    const PvGrMatrix3d p(matrixWith({{{3, 2}, 1.0}}));
    // The bottom row is (0, 0, 1, 1), so entry (3, 2) of the product is 1 * 1 + 1 * 1 = 2 and (3,
    // 3) stays 1.
    const PvGrMatrix3d pp = p * p;
    EXPECT_EQ(pp(3, 2), 2.0);
    EXPECT_EQ(pp(3, 3), 1.0);
    EXPECT_EQ(pp.classBits(), 8u);
}

TEST(PvGrMatrix3d, PlanarBoundaryOfATransformedBox)
{
    // lo and hi are both input and output. The corners of the 2 by 1 box go to (0, 0), (0, 2),
    // (-1, 2) and (-1, 0), whose extremes are (-1, 0) and (0, 2).
    KtGePoint3d lo(0, 0, 0), hi(2, 1, 0);
    PvGrGetPlanarBoundary(PvGrMatrix3d(rotationZ90()), lo, hi);
    EXPECT_NEAR(lo.x, -1.0, 1e-15);
    EXPECT_NEAR(lo.y, 0.0, 1e-15);
    EXPECT_NEAR(hi.x, 0.0, 1e-15);
    EXPECT_NEAR(hi.y, 2.0, 1e-15);
    EXPECT_EQ(lo.z, 0.0);
    EXPECT_EQ(hi.z, 0.0);

    // A pure scale takes only the diagonal, even with off-diagonal dust below the tolerance.
    KtGePoint3d a(1, 1, 5), b(2, 3, 9);
    PvGrGetPlanarBoundary(PvGrMatrix3d(matrixWith({{{0, 0}, -2.0}, {{1, 2}, 1e-17}})), a, b);
    // The negative factor sends x from 1..2 to -2..-4, so the ends must be put back in order. The
    // z values 5 and 9 are dropped to 0.
    EXPECT_EQ(a.x, -4.0);
    EXPECT_EQ(b.x, -2.0);
    EXPECT_EQ(a.y, 1.0);
    EXPECT_EQ(b.y, 3.0);
    EXPECT_EQ(a.z, 0.0);

    // Even the identity is no plain pass-through, as z is still flattened to 0.
    KtGePoint3d c(1, 2, 3), d(4, 5, 6);
    PvGrGetPlanarBoundary(PvGrMatrix3d(), c, d);
    EXPECT_EQ(c.x, 1.0);
    EXPECT_EQ(d.y, 5.0);
    EXPECT_EQ(c.z, 0.0);
    EXPECT_EQ(d.z, 0.0);

    // Projective: a flat box goes through its four corners, a point through one.
    const PvGrMatrix3d persp(matrixWith({{{3, 0}, 0.5}}));
    // w = 0.5 * x + 1, so the corners go to (0, 0), (1, 0), (1, 1) and (0, 2). The largest y comes
    // from (0, 2), which transforming lo and hi alone would miss.
    KtGePoint3d e(0, 0, 1), f(2, 2, 1);
    PvGrGetPlanarBoundary(persp, e, f);
    EXPECT_DOUBLE_EQ(e.x, 0.0);
    EXPECT_DOUBLE_EQ(f.x, 1.0); // (2, 2) / 2
    EXPECT_DOUBLE_EQ(f.y, 2.0); // (0, 2) / 1
    // w = 0.5 * 2 + 1 = 2, so (2, 4) becomes (1, 2).
    KtGePoint3d g(2, 4, 0), h(2, 4, 0);
    PvGrGetPlanarBoundary(persp, g, h);
    EXPECT_DOUBLE_EQ(g.x, 1.0);
    EXPECT_DOUBLE_EQ(h.y, 2.0);
}
