// The seeds of the 2007 container fuzzer run through its driver, whole and cut.
#include "PvDbR21ContainerFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PvDbR21ContainerFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-r21-container");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbR21Container(seed.bytes.data(), seed.bytes.size()), 0);
        for (std::size_t cut = 1; cut < 10; ++cut)
            EXPECT_EQ(pvFuzzDbR21Container(seed.bytes.data(), seed.bytes.size() * cut / 10), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
