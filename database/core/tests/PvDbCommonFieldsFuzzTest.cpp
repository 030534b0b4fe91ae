#include "PvDbCommonFieldsFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the common-groups fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbCommonFieldsFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-common-fields");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbCommonFields(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
