// The seeds of the geometry filing fuzzer run through its driver, so the driver is built and
// kept sound; so do inputs cut at each length and every form over every type selector.
#include "PvDbGeometryFilingFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PvDbGeometryFilingFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("geo-filing");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::vector<std::uint8_t> &bytes = seed.bytes;
        EXPECT_EQ(pvFuzzDbGeometryFiling(bytes.data(), bytes.size()), 0);
        for (std::size_t n = 0; n < bytes.size(); n += 7)
            EXPECT_EQ(pvFuzzDbGeometryFiling(bytes.data(), n), 0) << n;
    }
    EXPECT_FALSE(seeds.empty());

    // Every form with every type first, over bytes that are all 0xFF (large counts, odd bits).
    std::vector<std::uint8_t> input(200, 0xFF);
    for (int form = 0; form < 4; ++form) {
        for (int type = 0; type < PvDbGeometryFilingFuzz::kTypes; ++type) {
            input[0] = static_cast<std::uint8_t>(form);
            input[1] = 0;
            input[2] = static_cast<std::uint8_t>(type);
            EXPECT_EQ(pvFuzzDbGeometryFiling(input.data(), input.size()), 0) << form << type;
        }
    }
}
