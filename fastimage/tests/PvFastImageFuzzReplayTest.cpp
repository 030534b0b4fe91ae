// The seeds of the loader's fuzz harness, and the inputs it found, load and paint without a
// fault. Every seed of a layout the loader reads opens; those named "refused-" are files whose
// own structure does not hold (a decoder would trust it), which the loader does not open.

#include "PvFastImageFuzzDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

TEST(PvFastImageFuzzReplay, SeedsLoadAndPaint)
{
    const std::string folder = std::string(PV_TEST_SOURCE_DIR) + "/../fuzz/corpus/fast-image";
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 10u);
    int opened = 0;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const bool refused = name.rfind("refused-", 0) == 0;
        const bool open = PvFastImageFuzz::runOne(folder + "/" + name);
        EXPECT_NE(open, refused) << (refused ? "a broken file opened"
                                             : "a seed image did not open");
        if (open)
            ++opened;
    }
    EXPECT_GE(opened, 10);
}
