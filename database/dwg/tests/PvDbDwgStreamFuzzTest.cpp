// The seeds of the DWG stream fuzzer run through its driver, so the driver is built and kept
// sound.
#include "PvDbDwgStreamFuzzDriver.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(PvDbDwgStreamFuzz, SeedsReplay)
{
    const std::string dir = std::string(PV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/dwg-stream";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    int seeds = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        SCOPED_TRACE(e->d_name);
        std::ifstream in(dir + "/" + e->d_name, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbDwgStream(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    closedir(d);
    EXPECT_GT(seeds, 0);

    // Every selector over a short run of each byte value, and inputs cut at each length.
    std::vector<std::uint8_t> input(300);
    for (int op = 0; op < 256; ++op) {
        input[0] = 0;
        input[1] = static_cast<std::uint8_t>(op);
        for (std::size_t i = 2; i < input.size(); ++i)
            input[i] = static_cast<std::uint8_t>(op * 31 + i);
        EXPECT_EQ(pvFuzzDbDwgStream(input.data(), input.size()), 0) << op;
    }
    for (std::size_t n = 0; n <= input.size(); n += 13)
        EXPECT_EQ(pvFuzzDbDwgStream(input.data(), n), 0) << n;
}
