// Replays the seeds of the DWG header fuzz harness.
#include "PvDbDwgHeaderFuzzDriver.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PvDbDwgHeaderFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path seeds = fs::path(PV_TEST_SOURCE_DIR) / "../../fuzz/corpus/dwg-header";
    int replayed = 0;
    for (const auto &entry : fs::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = pvDwgFileContents(entry.path().string());
        EXPECT_EQ(pvFuzzDbDwgHeader(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++replayed;
    }
    EXPECT_GE(replayed, 10);
    EXPECT_EQ(pvFuzzDbDwgHeader(nullptr, 0), 0);
}

} // namespace
