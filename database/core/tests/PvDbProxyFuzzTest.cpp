#include "PvDbProxyFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the proxy-record fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbProxyFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-proxy");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbProxy(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
