// The seeds of the 2007 page coder fuzzer run through its driver, so the driver is built and kept
// sound.
#include "PvDbR21CodecFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PvDbR21CodecFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-r21-codec");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbR21Codec(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());

    // Every first opcode over short and long outputs, and one input cut at each length.
    std::vector<std::uint8_t> input(600);
    for (int op = 0; op < 256; ++op) {
        input[0] = static_cast<std::uint8_t>(op * 7);
        input[1] = static_cast<std::uint8_t>(op & 3);
        input[2] = static_cast<std::uint8_t>(op);
        for (std::size_t i = 3; i < input.size(); ++i)
            input[i] = static_cast<std::uint8_t>(op * 31 + i * 17);
        EXPECT_EQ(pvFuzzDbR21Codec(input.data(), input.size()), 0) << op;
    }
    for (std::size_t n = 0; n <= input.size(); n += 7)
        EXPECT_EQ(pvFuzzDbR21Codec(input.data(), n), 0) << n;
}
