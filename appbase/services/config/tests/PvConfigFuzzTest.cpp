// Every seed and kept input of the configuration readers' fuzz harness runs through its driver.

#include "PvConfigFuzzDriver.h"
#include "PvTestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

// The base fixture's dir() gives the driver a folder, where it writes each input as
// belnik/MorvaViewer.conf.
class PvConfigFuzz : public PvTempDirTest
{};

TEST_F(PvConfigFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-config")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Read in binary and whole, so the driver gets the seed's exact bytes, including zero
        // bytes and line ends.
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(pvConfigFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size(), dir()),
                  0);
        ++seeds;
    }
    // A folder with no seeds would run no pass of the loop and still succeed; the count rules that
    // out.
    EXPECT_GE(seeds, 2);
}

TEST_F(PvConfigFuzz, TheSettingsSeedReachesTheRegistryVariables)
{
    std::ifstream in(std::filesystem::path(PV_FUZZ_SEED_DIR) / "appbase-config"
                     / "profile-settings.conf");
    const std::string data((std::istreambuf_iterator<char>(in)), {});
    // A seed file that can't be opened also gives empty data, so this stops the test before the
    // driver runs on nothing.
    ASSERT_FALSE(data.empty());
    // These variables are process globals, so their values are kept here and put back at the end.
    const short gripSize = g_regGRIPSIZE;
    const std::wstring fontAlt = g_regFONTALT;
    // Start from values other than the expected 7 and "txt.shx", so that only a load from the seed
    // can satisfy the checks below.
    g_regGRIPSIZE = 3;
    g_regFONTALT[0] = L'\0';
    ASSERT_EQ(pvConfigFuzzSettingsFile(reinterpret_cast<const uint8_t *>(data.data()), data.size(),
                                       dir()),
              0);
    EXPECT_EQ(g_regGRIPSIZE, 7);
    EXPECT_STREQ(g_regFONTALT, L"txt.shx");
    EXPECT_STREQ(g_regMTJIGSTRING, L"abcdefghij"); // cut to its store
    g_regGRIPSIZE = gripSize;
    std::wcscpy(g_regFONTALT, fontAlt.c_str());
}
