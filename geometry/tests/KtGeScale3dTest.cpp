/*
 * Checks scale factors as values, as parts taken out of a matrix, and as matrices in their own
 * right. Diagonal matrices and one scaled rotation go through extractScale, which reports the
 * factors, and removeScale, which also divides them out of the matrix it is given. The sign rules
 * for mirrored input differ between the two calls and between 2D and 3D, and the tables pin them
 * down.
 */
#include "KtGeScale3d.h"

#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeScale2d.h"

#include <gtest/gtest.h>

namespace {
KtGeMatrix3d diag(double a, double b, double c)
{
    KtGeMatrix3d m;
    m.entry[0][0] = a;
    m.entry[1][1] = b;
    m.entry[2][2] = c;
    return m;
}
} // namespace

TEST(KtGeScale3d, ConstructionAndArithmetic)
{
    EXPECT_TRUE(KtGeScale3d().isEqualTo(KtGeScale3d(1, 1, 1)));
    EXPECT_TRUE(KtGeScale3d::kIdentity.isEqualTo(KtGeScale3d(1.0)));
    EXPECT_TRUE((KtGeScale3d(1, 2, 3) * KtGeScale3d(2, 2, 2)).isEqualTo(KtGeScale3d(2, 4, 6)));
    EXPECT_TRUE((2.0 * KtGeScale3d(1, 2, 3)).isEqualTo(KtGeScale3d(2, 4, 6)));
    EXPECT_TRUE(KtGeScale3d(2, 4, 0.5).inverse().isEqualTo(KtGeScale3d(0.5, 0.25, 2)));
    EXPECT_TRUE(
            KtGeScale3d(1, 2, 3).preMultBy(KtGeScale3d(3, 2, 1)).isEqualTo(KtGeScale3d(3, 4, 3)));

    EXPECT_TRUE(KtGeScale3d(2, -2, 2).isProportional());
    EXPECT_FALSE(KtGeScale3d(2, 2, 2.1).isProportional());
    // The default comparison is tight enough to tell factors apart that differ by 1e-11.
    EXPECT_FALSE(KtGeScale3d(1, 1, 1).isEqualTo(KtGeScale3d(1, 1, 1 + 1e-11)));
}

TEST(KtGeScale3d, ExtractAndRemove)
{
    struct Case
    {
        const char *name;
        KtGeMatrix3d m;
        KtGeScale3d extracted, removed;
    };

    KtGeMatrix3d rotScaled = KtGeMatrix3d::rotation(0.3, KtGeVector3d(1, 1, 1));
    // Multiplying on the right scales the columns of the rotation, so their lengths become 2, 3
    // and 4, which are the factors expected back.
    rotScaled.postMultBy(diag(2, 3, 4));
    rotScaled.setTranslation(KtGeVector3d(7, 8, 9));
    // A mirror along either axis gives the same answer: extraction puts the minus sign on z,
    // removal on x. For the z mirror, dividing the x column by -1 leaves diag(-1, 1, -1), a half
    // turn about y.
    const Case cases[] = {
            {"mirror in z", diag(1, 1, -1), {1, 1, -1}, {-1, 1, 1}},
            {"mirror in x", diag(-1, 1, 1), {1, 1, -1}, {-1, 1, 1}},
            {"rotation with scale", rotScaled, {2, 3, 4}, {2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeScale3d s;
        EXPECT_TRUE(s.extractScale(c.m).isEqualTo(c.extracted, KtGeTol()));
        // removeScale rewrites its argument, so it gets a copy and the case keeps the original
        // translation for comparison.
        KtGeMatrix3d m = c.m;
        EXPECT_TRUE(s.removeScale(m).isEqualTo(c.removed));
        // What is left is a rotation with the original translation.
        EXPECT_NEAR(m.det(), 1.0, 1e-12);
        EXPECT_TRUE(m.isUniScaledOrtho());
        EXPECT_TRUE(m.translation().isEqualTo(c.m.translation()));
    }
    KtGeMatrix3d m = diag(-1, 1, 1);
    KtGeScale3d().removeScale(m);
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));
}

TEST(KtGeScale3d, ToMatrix)
{
    const KtGeMatrix3d m = KtGeScale3d(2, 3, 4);
    const KtGePoint3d p = m * KtGePoint3d(1, 1, 1);
    EXPECT_TRUE(p.isEqualTo(KtGePoint3d(2, 3, 4)));
    EXPECT_TRUE(m.translation().isZeroLength());

    // getMatrix writes only the 3 by 3 part.
    KtGeMatrix3d t = KtGeMatrix3d::translation(KtGeVector3d(5, 6, 7));
    // This stale entry must become 0, which shows that the off-diagonal terms are overwritten too.
    t.entry[0][1] = 9.0;
    KtGeScale3d(2, 3, 4).getMatrix(t);
    EXPECT_TRUE(
            t.isEqualTo(KtGeMatrix3d(KtGeScale3d(2, 3, 4)).setTranslation(KtGeVector3d(5, 6, 7))));
}

TEST(KtGeScale2d, MatrixAndConversion)
{
    KtGeMatrix2d m = KtGeMatrix2d::translation(KtGeVector2d(5, 6));
    KtGeScale2d(2, 3).getMatrix(m);
    // Unlike the 3D call, the 2D one resets the translation: (1, 1) goes to (2, 3), not (7, 9).
    const KtGePoint2d p = m * KtGePoint2d(1, 1);
    EXPECT_TRUE(p.isEqualTo(KtGePoint2d(2, 3)));

    const KtGeScale3d s3 = KtGeScale2d(2, 3);
    EXPECT_TRUE(s3.isEqualTo(KtGeScale3d(2, 3, 1)));
    EXPECT_TRUE(KtGeScale2d(2, -2).isProportional());

    KtGeMatrix2d mirror;
    mirror.entry[1][1] = -2.0;
    KtGeScale2d s;
    // In 2D the extracted factors carry no sign, while removal puts it on x, leaving diag(-1, -1)
    // with determinant 1.
    EXPECT_TRUE(s.extractScale(mirror).isEqualTo(KtGeScale2d(1, 2)));
    EXPECT_TRUE(s.removeScale(mirror).isEqualTo(KtGeScale2d(-1, 2)));
    EXPECT_NEAR(mirror.det(), 1.0, 1e-12);
}
