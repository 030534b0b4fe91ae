// The seeds of the zoom and plot text harness, and the inputs it found, keep every answer in its
// bounds.

#include "PvViewTextFuzzDriver.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Feeds each seed file of the corpus folder, byte for byte, to pvViewFuzzText and expects 0;
// another answer is reported with the file's name.
TEST(PvViewTextFuzzReplay, SeedsKeepTheirBounds)
{
    const std::string folder =
            std::string(PV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/appbase-view-text";
    int replayed = 0;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            // Leaves out the entries . and .. as well as hidden files.
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream in(folder + "/" + entry->d_name, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            EXPECT_EQ(pvViewFuzzText(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                     bytes.size()),
                      0)
                    << entry->d_name;
            ++replayed;
        }
        closedir(dir);
    }
    // A folder that does not open leaves the count at 0, so a wrong path fails here instead of
    // passing with nothing replayed.
    EXPECT_GE(replayed, 10);
}
