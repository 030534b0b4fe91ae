// The fuzzer's seeds of the typed values and keyword lists, and the inputs it once broke on,
// replayed through its driver.
#include "TavoInputFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(TavoInputFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "appbase-input";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(
                tavoFuzzInputText(reinterpret_cast<const std::uint8_t *>(data.data()), data.size()),
                0);
        ++seeds;
    }
    EXPECT_GE(seeds, 10);
}
