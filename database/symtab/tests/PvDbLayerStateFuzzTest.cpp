/*
 * Feeds stored seeds to two fuzz drivers in one test; a driver returns 0 even for input it
 * refuses, while a broken check traps and ends the process.
 */
#include "PvDbLayerStateFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Every seed of the layer-state file and filter expression fuzzers runs through its driver.
TEST(PvDbLayerStateFuzz, SeedsReplay)
{
    struct Harness
    {
        const char *folder;
        int (*drive)(const std::uint8_t *, std::size_t);
    };

    for (const Harness &h : {Harness{"layer-state-file", pvFuzzLayerStateFile},
                             Harness{"filter-expression", pvFuzzFilterExpression}}) {
        const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds(h.folder);
        for (const PvFuzzSeed &seed : seeds) {
            SCOPED_TRACE(seed.name);
            EXPECT_EQ(h.drive(seed.bytes.data(), seed.bytes.size()), 0);
        }
        // Without this, a folder that yields no seeds would pass with nothing run.
        EXPECT_FALSE(seeds.empty()) << h.folder;
    }
}
