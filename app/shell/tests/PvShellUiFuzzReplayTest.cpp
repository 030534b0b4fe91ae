// The seeds of the user-interface description fuzz harness, and the inputs it found, run
// through every reader without breaking what it promises.

#include "PvShellUiFuzzDriver.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kShellUiFuzzSeedFolder = std::string(PV_FUZZ_SEED_DIR) + "/shell-ui";

// Bytes are read unchanged, as the first one picks the reader; a file that cannot be opened gives
// an empty vector.
std::vector<char> shellUiFuzzSeedBytes(const std::string &name)
{
    std::ifstream in(kShellUiFuzzSeedFolder + "/" + name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

} // namespace

TEST(PvShellUiFuzzReplay, EverySeedRunsEachReader)
{
    std::set<int> readers;
    int replayed = 0;
    // If the folder cannot be opened, replayed stays 0 and the checks at the end fail.
    if (DIR *dir = opendir(kShellUiFuzzSeedFolder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::vector<char> bytes = shellUiFuzzSeedBytes(entry->d_name);
            // The driver returns 0 for any input; a broken promise aborts the whole test program
            // instead.
            EXPECT_EQ(pvShellUiFuzz(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                    bytes.size()),
                      0)
                    << entry->d_name;
            // Same choice as the driver's data[0] % 4. The cast keeps byte 0xFF at 255 % 4 = 3,
            // where a signed char would give -1.
            if (!bytes.empty())
                readers.insert(static_cast<unsigned char>(bytes.front()) % 4);
            ++replayed;
        }
        closedir(dir);
    }
    EXPECT_GE(replayed, 18);
    EXPECT_EQ(readers.size(), 4u);
}
