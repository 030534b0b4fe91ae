// The seeds of the DWG stream fuzzer run through its driver, so the driver is built and kept
// sound.
#include "PvDbDwgStreamFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PvDbDwgStreamFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-stream");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDwgStream(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());

    // Every selector over a short run of each byte value, and inputs cut at each length.
    std::vector<std::uint8_t> input(300);
    for (int op = 0; op < 256; ++op) {
        input[0] = 0;
        input[1] = static_cast<std::uint8_t>(op);
        for (std::size_t i = 2; i < input.size(); ++i)
            input[i] = static_cast<std::uint8_t>(op * 31 + i);
        EXPECT_EQ(pvFuzzDbDwgStream(input.data(), input.size()), 0) << op;
    }
    for (std::size_t n = 0; n <= input.size(); n += 13)
        EXPECT_EQ(pvFuzzDbDwgStream(input.data(), n), 0) << n;
}
