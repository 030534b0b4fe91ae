// The snap fuzzer's seeds, and the inputs it once broke on, replayed through its driver.
#include "TavoSnapFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(TavoSnapFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "appbase-snap";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(
                TavoSnapFuzz::run(reinterpret_cast<const std::uint8_t *>(data.data()), data.size()),
                0);
        ++seeds;
    }
    EXPECT_GE(seeds, 6);
}
