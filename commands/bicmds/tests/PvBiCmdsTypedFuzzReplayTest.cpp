// The typed-answer fuzzer's seeds, and the inputs it once broke on, replayed through its driver:
// each runs its command on a fresh document, which must end at Esc with a sound view.
#include "PvBiCmdsTypedFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(PvBiCmdsTypedFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("bicmds-typed");
    EXPECT_GE(seeds.size(), 10u);
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvBiCmdsTypedFuzz(seed.bytes.data(), seed.bytes.size()), kPvBiCmdsTypedOk);
    }
}
