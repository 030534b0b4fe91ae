// The seeds of the loader's fuzz harness, and the inputs it found, load and paint without a
// fault; every seed of a layout the loader reads opens.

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
        if (PvFastImageFuzz::runOne(folder + "/" + name))
            ++opened;
        else
            EXPECT_EQ(name.rfind("crash-", 0), 0u) << "a seed image did not open";
    }
    EXPECT_GE(opened, 10);
}
