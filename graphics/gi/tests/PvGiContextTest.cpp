// The drawing context of the world draw.

#include "PvGiContextImpl.h"

#include <gtest/gtest.h>

TEST(PvGiContext, NewContextIsNotPlotGeneration)
{
    PvGiContextImpl context;
    EXPECT_FALSE(context.isPlotGeneration());
    context.setPlotGeneration(true);
    EXPECT_TRUE(context.isPlotGeneration());
}
