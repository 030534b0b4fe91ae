#include "PvDbDwgRecordFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the record fuzzer runs through its driver, so the driver is built and kept sound.
TEST(PvDbDwgRecordFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-record");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDwgRecord(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
