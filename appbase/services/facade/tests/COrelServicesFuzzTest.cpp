// Every seed and kept input of the services manager's fuzz harness runs through its driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "COrelServicesFuzzDriver.h"

TEST(COrelServicesFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    COrelServicesFuzzDrawing drawing;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-services")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(orelServicesFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 2);
}
