// The seeds of the custom controls' fuzz harness, and the inputs it found, run through every
// reader without breaking what it promises.

#include "PvCcFuzzDriver.h"
#include "PvCcLayerTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kCcFuzzSeedFolder = std::string(PV_FUZZ_SEED_DIR) + "/custom-control";

std::vector<char> ccFuzzSeedBytes(const std::string &name)
{
    std::ifstream in(kCcFuzzSeedFolder + "/" + name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

int ccFuzzRunSeed(const std::vector<char> &bytes)
{
    return pvCcFuzz(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

TEST(PvCcFuzzReplay, EverySeedRunsEachReader)
{
    std::set<int> readers;
    int replayed = 0;
    if (DIR *dir = opendir(kCcFuzzSeedFolder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::vector<char> bytes = ccFuzzSeedBytes(entry->d_name);
            EXPECT_EQ(ccFuzzRunSeed(bytes), 0) << entry->d_name;
            if (!bytes.empty())
                readers.insert(static_cast<unsigned char>(bytes.front()) % 4);
            ++replayed;
        }
        closedir(dir);
    }
    pvRemoveLayerColumnSettings();
    EXPECT_GE(replayed, 40);
    EXPECT_EQ(readers.size(), 4u);
}

// The matcher the driver checks the table against.
TEST(PvCcFuzzReplay, GlobMatchesAsTheSearchFieldMeans)
{
    struct Case
    {
        const char *name;
        const char *pattern;
        bool matches;
    };

    const Case cases[] = {{"wall2", "wa", true},     {"wall2", "a*2", false},
                          {"a1b2", "a*2", true},     {"a", "a*a", false},
                          {"aa", "a*a", true},       {"door 3", "*", true},
                          {"", "**", true},          {"wall-outer", "*wall*", true},
                          {"layer12", "*1*2", true}, {"layer1", "*1*2", false},
                          {"wall", "", true},        {"wall", "wall*", true}};
    for (const Case &c : cases)
        EXPECT_EQ(pvCcFuzzGlob(QString::fromLatin1(c.name), QString::fromLatin1(c.pattern)),
                  c.matches)
                << c.name << " / " << c.pattern;
}

// Found by the harness: a click on the plot cell of "Defpoints" turned the cell to "plot" while
// the layer, which never plots, kept reading false.
TEST(PvCcFuzzReplay, DefpointsPlotClickKeepsItsCell)
{
    const std::vector<char> bytes = ccFuzzSeedBytes("cells-defpoints-plot-click");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ccFuzzRunSeed(bytes), 0);

    PvCcFuzzDrawing drawing;
    PvLayerUtility utility;
    EXPECT_FALSE(utility.setLayerPlot(QStringLiteral("Defpoints"), true));
    EXPECT_TRUE(utility.setLayerPlot(QStringLiteral("Defpoints"), false));
    EXPECT_TRUE(utility.setLayerPlot(QStringLiteral("Wall"), false));
    EXPECT_TRUE(utility.setLayerPlot(QStringLiteral("Wall"), true));
}
