// The typed-text fuzzer's seeds, and the inputs it once broke on, replayed through its driver.
#include "PvBiCmdsExTypedFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PvBiCmdsExTypedFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("bicmdsex-typed");
    EXPECT_GE(seeds.size(), 8u);
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvBiCmdsExTypedFuzz(seed.bytes.data(), seed.bytes.size()), kPvBiCmdsExTypedOk);
    }
}
