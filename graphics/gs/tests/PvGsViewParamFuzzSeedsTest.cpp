// The view-parameter fuzzer's seeds, read into a view as the fuzzer reads them.
#include "PvGsViewParamFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Each seed file is one whole record. A result of 0 means the camera stayed sound and the view
// read back what it had written.
TEST(PvGsViewParamFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const fs::directory_entry &entry :
         fs::directory_iterator(fs::path(PV_GS_TESTDATA_DIR) / "view-param")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzViewParam(reinterpret_cast<const std::uint8_t *>(data.data()), data.size()),
                  0)
                << entry.path();
        ++seeds;
    }
    // A wrong or empty folder would run the loop without a single check, so a minimum count is
    // required.
    EXPECT_GE(seeds, 4);
}
