// The snap harness's graphics.
#include "TavoOSnapManager.h"

#include <gtest/gtest.h>

TEST(PvSnapHarness, ANewEngineIsOn)
{
    TavoOSnapManager engine;
    EXPECT_TRUE(engine.isOsnapOn());
}
