#include "KtGeVector.h"

#include "KtGeMatrix.h"
#include "KtGeMatrixTestUtil.h"

#include <gtest/gtest.h>

namespace {} // namespace

TEST(KtGeVector, Arithmetic)
{
    KtGeVector v(2);
    v[0] = 1;
    v[1] = 2;
    v *= makeMatrix(2, {1, 2, 3, 4});
    EXPECT_EQ(v[0], 5.0);
    EXPECT_EQ(v[1], 11.0);
    v *= makeMatrix(3, {1, 0, 0, 0, 1, 0, 0, 0, 1}); // wrong dimension: unchanged
    EXPECT_EQ(v[0], 5.0);

    KtGeVector w(2);
    w[0] = 1;
    w[1] = 1;
    v -= w;
    v /= 2;
    EXPECT_EQ(v[0], 2.0);
    EXPECT_EQ(v[1], 5.0);
    v += KtGeVector(1); // too short: refused instead of read past its end
    EXPECT_EQ(v[1], 5.0);
}
