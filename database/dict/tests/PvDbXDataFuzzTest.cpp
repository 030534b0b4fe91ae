#include "PvDbXDataFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the extended-data fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbXDataFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-xdata");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbXData(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
