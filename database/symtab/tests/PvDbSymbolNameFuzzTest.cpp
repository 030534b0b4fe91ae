#include "PvDbSymbolNameFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the symbol-name fuzzer runs through its driver, so the driver is built and kept
// sound.
TEST(PvDbSymbolNameFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("symbol-name");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzSymbolName(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
