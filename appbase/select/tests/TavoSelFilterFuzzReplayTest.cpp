// The fuzzer's seeds of filter lists, and the inputs it once broke on, replayed through its
// driver.
#include "TavoSelFilterFuzzDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

/// The number of seeds replayed, or -1 when one of them failed.
int selFilterFuzzReplaySeeds()
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "appbase-select";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        if (TavoSelFilterFuzz::run(reinterpret_cast<const std::uint8_t *>(data.data()), data.size())
            != 0) {
            std::fprintf(stderr, "seed failed: %s\n", entry.path().filename().c_str());
            return -1;
        }
        ++seeds;
    }
    return seeds;
}

} // namespace

// The driver keeps a drawing of its own with its own database services for the whole process,
// as the fuzzer does; the replay runs in a process of its own so that the other tests' documents
// never meet it.
TEST(TavoSelFilterFuzz, SeedsReplay)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(std::exit(selFilterFuzzReplaySeeds() >= 6 ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
}
