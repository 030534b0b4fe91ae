/*
 * Checks that the library's version function returns the expected text.
 */
#include "PvPlotConfig.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PvPlotConfigInit, LibraryLoads)
{
    EXPECT_STREQ(pvPlotConfigVersion(), "1.0");
}
