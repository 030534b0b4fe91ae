// Replays the seeds of the text-code fuzz harness.
#include "PvGiTextCodesFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Feeds run() the seed files and then 256 * 7 = 1792 short inputs, one for each option byte and
// cut sequence. run() aborts the process when a cursor leaves its text, so such a failure ends the
// test program instead of being reported as a failed expectation.
TEST(PvGiTextCodesFuzz, ReplaysSeeds)
{
    const std::filesystem::path dir = std::filesystem::path(PV_TEST_SOURCE_DIR) / ".." / ".."
                                      / "fuzz" / "corpus" / "gi-text-codes";
    std::vector<std::string> inputs;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Catches a seed folder that has lost its files, which would otherwise pass unnoticed.
    EXPECT_GE(inputs.size(), 40u);
    // Sequences cut by the end of the text, with every option.
    for (int options = 0; options < 256; ++options)
        for (const char *cut : {"%%", "%%0", "\\U+", "\\M+1", "\\M+18", "%%x", "\x81"})
            inputs.push_back(std::string(1, static_cast<char>(options)) + cut);
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input.size());
        PvGiTextCodesFuzz::run(reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
    }
}
