// The seeds of the 2004 coder's fuzzer run through its driver, so the driver is built and kept
// sound.
#include "PvDbR18DecompressFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(PvDbR18DecompressFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-r18-codec");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbR18Decompress(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());

    // Every opcode after an opening run, over a run of bytes of each value.
    std::vector<std::uint8_t> input(64);
    for (int op = 0; op < 256; ++op) {
        input[0] = 0x40;
        input[1] = 0x00;
        input[2] = 0x01;
        input[3] = input[4] = input[5] = input[6] = 'q';
        input[7] = static_cast<std::uint8_t>(op);
        for (std::size_t i = 8; i < input.size(); ++i)
            input[i] = static_cast<std::uint8_t>(op + i);
        EXPECT_EQ(pvFuzzDbR18Decompress(input.data(), input.size()), 0) << op;
    }
}
