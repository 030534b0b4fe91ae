#include "PvDbHatchPatternFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the pattern reader fuzzer runs through its driver.
TEST(PvDbHatchPatternFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("hatch-pattern");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzHatchPattern(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}

// The built-in tables pass the same checks.
TEST(PvDbHatchPatternFuzz, BuiltInTables)
{
    EXPECT_EQ(pvFuzzHatchPattern(morvapat().data(), morvapat().size()), 0);
    EXPECT_EQ(pvFuzzHatchPattern(morvaisopat().data(), morvaisopat().size()), 0);
}
