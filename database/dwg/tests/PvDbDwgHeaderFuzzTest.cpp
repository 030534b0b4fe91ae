// Replays the seeds of the DWG header fuzz harness.
#include "PvDbDwgHeaderFuzzDriver.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PvDbDwgHeaderFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-header");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDwgHeader(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_GE(seeds.size(), 10u);
    EXPECT_EQ(pvFuzzDbDwgHeader(nullptr, 0), 0);
}

} // namespace
