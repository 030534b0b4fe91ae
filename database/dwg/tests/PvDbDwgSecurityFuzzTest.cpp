// The seeds of the protected-drawing readers' fuzzer run through its driver, so the driver is
// built and kept sound.
#include "PvDbDwgSecurityFuzzDriver.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PvDbDwgSecurityFuzz, SeedsReplay)
{
    pvDwgTestStartRuntime();
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-security");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDwgSecurity(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
    EXPECT_EQ(pvFuzzDbDwgSecurity(nullptr, 0), 0);
}
