/*
 * Checks the square n x n matrix: inversion in place, multiplication of a point array, sum and
 * identity. The matrices come from makeMatrix, which takes rows, while at() takes the column
 * first, so the indices look swapped against the printed lists.
 */
#include "KtGeMatrix.h"

#include "KtGeMatrixTestUtil.h"

#include <gtest/gtest.h>

namespace {

constexpr double kMatrixTol = 1e-12;

} // namespace

TEST(KtGeMatrix, InverseOfRegularMatrices)
{
    KtGeMatrix diag = makeMatrix(2, {2, 0, 0, 4});
    ASSERT_TRUE(diag.inverse());
    EXPECT_NEAR(diag.at(0, 0), 0.5, kMatrixTol);
    EXPECT_NEAR(diag.at(1, 1), 0.25, kMatrixTol);
    EXPECT_NEAR(diag.at(0, 1), 0.0, kMatrixTol);
    EXPECT_NEAR(diag.at(1, 0), 0.0, kMatrixTol);

    // Off-diagonal pivots force row and column swaps; the product must be the identity.
    const KtGeMatrix original = makeMatrix(3, {0, 2, 1, 1, 0, 3, 4, 1, 0});
    // inverse() overwrites the matrix, so the original is kept for the product below.
    KtGeMatrix inv(original);
    ASSERT_TRUE(inv.inverse());
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            // Row r of the original times column c of the inverse; at() has the column as its
            // first argument.
            for (int k = 0; k < 3; ++k)
                sum += original.at(k, r) * inv.at(c, k);
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12) << r << "," << c;
        }
    }
}

TEST(KtGeMatrix, InverseOfSingularMatrixMarksUnusedRowsAndColumns)
{
    // Rank 2: the middle row and column are zero, so elimination finds no second pivot there.
    KtGeMatrix m = makeMatrix(3, {2, 0, 0, 0, 0, 0, 0, 0, 3});
    EXPECT_FALSE(m.inverse());
    // The two regular pivots were used; row 1 and column 1 were never reached.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.at(k, 1), 1e300);
        EXPECT_EQ(m.at(1, k), 1e300);
    }
    // A failed inversion has still changed the matrix, since the regular pivots are already
    // inverted.
    EXPECT_NEAR(m.at(0, 0), 0.5, kMatrixTol);
    EXPECT_NEAR(m.at(2, 2), 1.0 / 3.0, kMatrixTol);
}

TEST(KtGeMatrix, MultRequiresExactSizes)
{
    KtGeMatrix m = makeMatrix(2, {1, 2, 3, 4});
    KtArray<KtGePoint3d> in;
    in.append(KtGePoint3d(1, 0, 2));
    in.append(KtGePoint3d(1, 1, 0));
    KtArray<KtGePoint3d> out;
    // mult does not resize the output: two input points and an empty output are refused.
    EXPECT_FALSE(m.mult(in, out));
    EXPECT_EQ(out.length(), 0);

    out.setLogicalLength(2);
    ASSERT_TRUE(m.mult(in, out));
    // The points act as a column of two elements: 1 * (1, 0, 2) + 2 * (1, 1, 0) = (3, 2, 2).
    EXPECT_TRUE(out[0].isEqualTo(KtGePoint3d(3, 2, 2)));
    EXPECT_TRUE(out[1].isEqualTo(KtGePoint3d(7, 4, 6)));

    // In place: the input must not be overwritten while it is still read.
    ASSERT_TRUE(m.mult(in, in));
    // Had the first result been written early, x would be 3 * 3 + 4 * 1 = 13 instead of 7.
    EXPECT_TRUE(in[1].isEqualTo(KtGePoint3d(7, 4, 6)));

    KtGeMatrix empty(0);
    KtArray<KtGePoint3d> none;
    EXPECT_TRUE(empty.mult(none, none));
}

TEST(KtGeMatrix, SumAndIdentity)
{
    KtGeMatrix m = makeMatrix(2, {1, 2, 3, 4});
    KtGeMatrix id(2);
    id.MakeI();
    m += id;
    EXPECT_EQ(m.at(0, 0), 2.0);
    // Column 1 of row 0, off the diagonal, so adding the identity leaves it at 2.
    EXPECT_EQ(m.at(1, 0), 2.0);
    EXPECT_EQ(m.at(1, 1), 5.0);
    KtGeMatrix other(3);
    other.MakeI();
    m += other; // dimensions differ: unchanged
    EXPECT_EQ(m.at(0, 0), 2.0);
}
