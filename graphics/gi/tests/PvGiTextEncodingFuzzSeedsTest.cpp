// The text-decoder fuzzer's seeds, walked as the fuzzer walks them.
#include "PvGiTextEncodingFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(PvGiTextEncodingFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    // Counted so that an empty seed directory fails the test at the end instead of passing without
    // a single run.
    int seeds = 0;
    for (const fs::directory_entry &entry :
         fs::directory_iterator(fs::path(PV_GI_TESTDATA_DIR) / "text-encoding")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // A decoder that leaves the text aborts the process inside run, so such a seed ends the
        // whole test program rather than failing this comparison.
        EXPECT_EQ(PvGiTextEncodingFuzz::run(reinterpret_cast<const std::uint8_t *>(data.data()),
                                            data.size()),
                  0)
                << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
}
