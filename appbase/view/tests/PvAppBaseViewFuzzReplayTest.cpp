// The graphics glue's fuzz driver over its seeds and over the inputs the harness found.
#include "PvAppBaseViewFuzzDriver.h"
#include "PvViewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string viewFuzzReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regular files of dir in name order; none when it does not exist.
std::vector<fs::path> viewFuzzFilesOf(const fs::path &dir)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

PvAppBaseViewFuzz::Outcome viewFuzzDrive(const std::string &bytes)
{
    return PvAppBaseViewFuzz::readAndDrive(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                           bytes.size());
}

// The graphics module bound as the application binds it, for one test.
class PvAppBaseViewFuzzReplay : public PvViewGraphicsModuleTest
{
protected:
    void SetUp() override
    {
        PvViewGraphicsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        PvDbDxfInFuzz::startRuntime();
    }
};

} // namespace

// Every seed reads, and every viewport record and entity in it gets a view whose application
// viewport fetches the UCS the viewport shows; together the seeds reach tiled viewports,
// paper-space viewports and layouts.
TEST_F(PvAppBaseViewFuzzReplay, SeedsReachEveryViewportAndLayout)
{
    const std::vector<fs::path> seeds =
            viewFuzzFilesOf(fs::path(PV_FUZZ_SEED_DIR) / "appbase-view");
    ASSERT_GE(seeds.size(), 3u);
    int records = 0, viewports = 0, layouts = 0;
    for (const fs::path &seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        const PvAppBaseViewFuzz::Outcome outcome = viewFuzzDrive(viewFuzzReadBytes(seed));
        EXPECT_EQ(outcome.readStatus, Tavo::eOk);
        EXPECT_GE(outcome.records, 1);
        EXPECT_EQ(outcome.ucsFetched, outcome.records + outcome.viewports);
        EXPECT_TRUE(outcome.roundTripsHold);
        records += outcome.records;
        viewports += outcome.viewports;
        layouts += outcome.layouts;
    }
    EXPECT_GE(records, static_cast<int>(seeds.size()) + 1); // one seed has two tiled viewports
    EXPECT_GE(viewports, 10);
    EXPECT_GE(layouts, 5);
}

// Inputs that once crashed the harness, and cut copies of a seed, run through without fault.
TEST_F(PvAppBaseViewFuzzReplay, FoundInputsAndCutSeedsRunThrough)
{
    for (const fs::path &input : viewFuzzFilesOf(fs::path(PV_TEST_SOURCE_DIR) / "testdata")) {
        SCOPED_TRACE(input.filename().string());
        EXPECT_TRUE(viewFuzzDrive(viewFuzzReadBytes(input)).roundTripsHold);
    }
    const std::string seed =
            viewFuzzReadBytes(fs::path(PV_FUZZ_SEED_DIR) / "appbase-view" / "four-viewports.dxf");
    ASSERT_GT(seed.size(), 20000u);
    for (std::size_t cut : {std::size_t(0), std::size_t(7), std::size_t(4000), std::size_t(20000),
                            seed.size() - 10}) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(viewFuzzDrive(seed.substr(0, cut)).roundTripsHold);
    }
}
