// The hatch's data model, pattern settings and gradient.

#include "KtDbHatch.h"

#include <gtest/gtest.h>

TEST(KtDbHatch, StartsWithTheDefaults)
{
    KtDbHatch hatch;
    EXPECT_TRUE(hatch.associative());
    EXPECT_EQ(hatch.numLoops(), 0);
}
