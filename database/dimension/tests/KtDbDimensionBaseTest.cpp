// The dimension base: angles, the block's life at close and the binding to its style.

#include "PvDimensionTestSupport.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
} // namespace

class KtDbDimensionBaseTest : public PvDimensionTest
{};

TEST_F(KtDbDimensionBaseTest, AnglesAreKeptInOneTurn)
{
    PvTestDimension dimension;

    const struct
    {
        double given;
        double stored;
    } cases[] = {
            {-kPi / 2, 3 * kPi / 2}, {4 * kPi, 0.0},     {std::ldexp(1.0, 60), 0.0},
            {2 * kPi, 0.0},          {kPi / 3, kPi / 3}, {-7 * kPi, kPi},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(dimension.setTextRotation(c.given), Tavo::eOk);
        EXPECT_NEAR(dimension.textRotation(), c.stored, 1e-12);
        EXPECT_EQ(dimension.setHorizontalRotation(c.given), Tavo::eOk);
        EXPECT_NEAR(dimension.horizontalRotation(), c.stored, 1e-12);
        EXPECT_GE(dimension.textRotation(), 0.0);
        EXPECT_LT(dimension.textRotation(), 2 * kPi);
    }
}
