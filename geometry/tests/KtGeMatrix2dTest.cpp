/*
 * Checks plane transforms held as 3 by 3 matrices that multiply a point from the left, so in a
 * product the right-hand factor acts first and the shift sits in the last column. Constructed
 * transforms are applied to points with known images, and products and inverses are compared with
 * one another. The classification tests then look at the lengths of the first two columns and the
 * angle between them. The coordinate system tests read the same columns as axes and origin.
 */
#include "KtGeMatrix2d.h"

#include "KtGeConvert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

KtGeMatrix2d diag(double a, double b)
{
    // A new matrix is the identity, so the last diagonal entry stays 1 and the determinant is a·b.
    KtGeMatrix2d m;
    m.entry[0][0] = a;
    m.entry[1][1] = b;
    return m;
}
} // namespace

TEST(KtGeMatrix2d, IdentityProductsAndConstructions)
{
    EXPECT_TRUE(KtGeMatrix2d().isEqualTo(KtGeMatrix2d::kIdentity));
    EXPECT_EQ(KtGeMatrix2d::kIdentity.entry[2][2], 1.0);

    struct Case
    {
        const char *name;
        KtGeMatrix2d m;
        KtGePoint2d in, out;
    };

    // Turning or scaling about a centre works on the offset from it: (2, 1) is (1, 0) from (1, 1),
    // three times that is (3, 0), and the image is (4, 1). In the last row the shift comes first,
    // (0, 0) to (1, 0) to (0, 1); the other order would end at (1, 0).
    const Case cases[] = {
            {"half turn about (1, 1)",
             KtGeMatrix2d::rotation(kPi, KtGePoint2d(1, 1)),
             {0, 0},
             {2, 2}},
            {"quarter turn", KtGeMatrix2d::rotation(kPi / 2), {1, 0}, {0, 1}},
            // Unlike the 3D matrix there is no cut-off for tiny angles.
            {"tiny angle still turns", KtGeMatrix2d::rotation(1e-11), {1e11, 0}, {1e11, 1}},
            {"point mirror", KtGeMatrix2d::mirroring(KtGePoint2d(1, 2)), {0, 0}, {2, 4}},
            {"scaling about a centre",
             KtGeMatrix2d::scaling(3.0, KtGePoint2d(1, 1)),
             {2, 1},
             {4, 1}},
            {"translate then rotate",
             KtGeMatrix2d::rotation(kPi / 2) * KtGeMatrix2d::translation(KtGeVector2d(1, 0)),
             {0, 0},
             {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeTol tol;
        tol.setPointTol(1e-9);
        EXPECT_TRUE((c.m * c.in).isEqualTo(c.out, tol));
    }
    const KtGeMatrix2d t = KtGeMatrix2d::translation(KtGeVector2d(1, 2));
    const KtGeMatrix2d r = KtGeMatrix2d::rotation(0.3);
    // Both calls work on copies, because t is constant and needed again for the expected product.
    // postMultBy puts the argument on the right, preMultBy on the left.
    EXPECT_TRUE(KtGeMatrix2d(t).postMultBy(r).isEqualTo(t * r));
    EXPECT_TRUE(KtGeMatrix2d(t).preMultBy(r).isEqualTo(r * t));
    EXPECT_EQ(t.transpose().entry[2][0], 1.0);
}

TEST(KtGeMatrix2d, InverseAndSingular)
{
    // The threshold of the inverse is fixed at 1e-100.
    EXPECT_TRUE(diag(1e-101, 1).inverse().isEqualTo(KtGeMatrix2d()));
    const KtGeMatrix2d inv = diag(1e-99, 1).inverse();
    // The entry is about 1e99, where an absolute tolerance of 1e-12 is useless. Multiplying it
    // back brings the comparison down to 1.
    EXPECT_NEAR(inv.entry[0][0] * 1e-99, 1.0, 1e-12);

    KtGeMatrix2d m = KtGeMatrix2d::rotation(0.8, KtGePoint2d(3, -1)) * KtGeMatrix2d::scaling(2.5);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(KtGeMatrix2d()));
    // invert changes the matrix itself, so a copy keeps m for the comparison.
    KtGeMatrix2d copy = m;
    EXPECT_TRUE(copy.invert().isEqualTo(m.inverse()));

    // isSingular compares with the point tolerance, not the vector tolerance.
    EXPECT_TRUE(diag(1e-11, 1).isSingular());
    // The two limits are far apart: a matrix such as diag(1e-11, 1) is called singular, yet its
    // determinant is well above 1e-100 and inverse() does not fall back to the identity.
    EXPECT_FALSE(diag(1e-9, 1).isSingular());
}

TEST(KtGeMatrix2d, Ortho)
{
    EXPECT_TRUE((KtGeMatrix2d::rotation(0.4) * KtGeMatrix2d::scaling(2.0)).isUniScaledOrtho());
    // Perpendicular columns are enough here, while the uniform test also wants equal lengths, and
    // 2 and 3 differ. Zero columns are refused by it even though they are equal.
    EXPECT_TRUE(diag(2, 3).isScaledOrtho());
    EXPECT_FALSE(diag(2, 3).isUniScaledOrtho());
    EXPECT_FALSE(diag(0, 0).isUniScaledOrtho());
    KtGeMatrix2d shear;
    // The columns become (1, 0) and (1, 1), whose dot product is 1, so they are no longer
    // perpendicular.
    shear.entry[0][1] = 1.0;
    EXPECT_FALSE(shear.isScaledOrtho());
    // scale() gives the larger column length, so the sign of -3 is lost.
    EXPECT_NEAR(diag(2, -3).scale(), 3.0, 1e-15);
}

TEST(KtGeMatrix2d, IsConformal)
{
    struct Case
    {
        const char *name;
        KtGeMatrix2d m;
        bool result;
        // For a refused matrix only scale is compared. It is written even then: diag(2, 3) reports
        // 2, the length of its first column.
        double scale, angle;
        bool mirror;
        KtGeVector2d line;
    };

    KtGeMatrix2d tiny;
    // Only the first column shrinks; the second keeps length 1.
    tiny.entry[0][0] = 1e-8;
    const Case cases[] = {
            {"rotation 30 degrees scaled 2",
             KtGeMatrix2d::rotation(kPi / 6) * KtGeMatrix2d::scaling(2),
             true,
             2.0,
             kPi / 6,
             false,
             {}},
            {"mirror in x axis", diag(1, -1), true, 1.0, 0.0, true, {1, 0}},
            {"mirror in y axis", diag(-1, 1), true, 1.0, 0.0, true, {0, 1}},
            {"non-uniform", diag(2, 3), false, 2.0, 0.0, false, {}},
            {"too small", tiny, false, 1e-8, 0.0, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start at values that differ from the expected ones, with mirror set to the
        // opposite, so an output left unwritten shows up.
        double scale = -1.0;
        double angle = -1.0;
        bool mirror = !c.mirror;
        KtGeVector2d line(7, 7);
        EXPECT_EQ(c.m.isConformal(scale, angle, mirror, line), c.result);
        EXPECT_NEAR(scale, c.scale, 1e-12);
        if (!c.result)
            continue;
        EXPECT_NEAR(angle, c.angle, 1e-12);
        EXPECT_EQ(mirror, c.mirror);
        if (c.mirror) {
            EXPECT_TRUE(line.isEqualTo(c.line));
        } else {
            EXPECT_TRUE(line.isEqualTo(KtGeVector2d(7, 7))); // untouched for a rotation
        }
    }

    // A reflection across a line at 30 degrees.
    KtGeMatrix2d m = diag(1, -1);
    // Read from the right: turn the 30 degree line onto the x axis, mirror there, turn back.
    m = KtGeMatrix2d::rotation(kPi / 6) * m * KtGeMatrix2d::rotation(-kPi / 6);
    double scale, angle;
    bool mirror;
    KtGeVector2d line;
    ASSERT_TRUE(m.isConformal(scale, angle, mirror, line));
    EXPECT_TRUE(mirror);
    // A mirror line has no sense, so either direction along it is accepted here.
    EXPECT_TRUE(line.isParallelTo(KtGeVector2d(std::cos(kPi / 6), std::sin(kPi / 6)), KtGeTol()));
}

TEST(KtGeMatrix2d, CoordSystems)
{
    KtGeMatrix2d m;
    m.setCoordSystem(KtGePoint2d(1, 2), KtGeVector2d(0, 1), KtGeVector2d(-1, 0));
    KtGePoint2d o;
    KtGeVector2d x, y;
    m.getCoordSystem(o, x, y);
    EXPECT_TRUE(o.isEqualTo(KtGePoint2d(1, 2)));
    EXPECT_TRUE(x.isEqualTo(KtGeVector2d(0, 1)));
    EXPECT_TRUE(y.isEqualTo(KtGeVector2d(-1, 0)));
    EXPECT_TRUE(m.translation().isEqualTo(KtGeVector2d(1, 2)));

    const KtGeMatrix2d a = KtGeMatrix2d::alignCoordSys(KtGePoint2d(1, 1), {1, 0}, {0, 1},
                                                       KtGePoint2d(0, 0), {0, 2}, {-2, 0});
    // (2, 1) is one unit along the first source axis, so it maps to one target axis (0, 2) from
    // the target origin. The target axis has length 2, and the transform therefore scales as well.
    EXPECT_TRUE((a * KtGePoint2d(2, 1)).isEqualTo(KtGePoint2d(0, 2)));
    // A degenerate source system acts as the identity.
    const KtGeMatrix2d d = KtGeMatrix2d::alignCoordSys(KtGePoint2d(1, 1), {1, 0}, {2, 0},
                                                       KtGePoint2d(3, 4), {1, 0}, {0, 1});
    // The source axes (1, 0) and (2, 0) are parallel and cannot be inverted. What remains is the
    // target system alone, a shift by (3, 4); the source origin is not subtracted, which would
    // have given (2, 3).
    EXPECT_TRUE(d.isEqualTo(KtGeMatrix2d::translation(KtGeVector2d(3, 4))));
}
