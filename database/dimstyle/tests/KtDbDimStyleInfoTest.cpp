#include "KtDbDimStyleInfo.h"

#include <gtest/gtest.h>

TEST(KtDbDimStyleInfo, NewSetHoldsImperialDefaults)
{
    const KtDbDimStyleInfo info;
    EXPECT_DOUBLE_EQ(info.dimasz(), 0.18);
}
