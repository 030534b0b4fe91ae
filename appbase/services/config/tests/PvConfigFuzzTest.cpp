// Every seed and kept input of the configuration readers' fuzz harness runs through its driver.

#include "PvConfigFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TEST(PvConfigFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-config")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(pvConfigFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 1);
}
