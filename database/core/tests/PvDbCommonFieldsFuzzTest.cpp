#include "PvDbCommonFieldsFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Every seed of the common-groups fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbCommonFieldsFuzz, SeedsReplay)
{
    const std::filesystem::path dir =
            std::filesystem::path(PV_TEST_SOURCE_DIR) / "../../fuzz/corpus/db-common-fields";
    int seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbCommonFields(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}
