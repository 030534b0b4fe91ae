// Replays the seeds of the text iterator fuzz harness, and inputs that stress its limits.
#include "PvDbTextIteratorFuzzDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(PvDbTextIteratorFuzz, ReplaysSeeds)
{
    const std::filesystem::path dir = std::filesystem::path(PV_TEST_SOURCE_DIR) / ".." / ".."
                                      / "fuzz" / "corpus" / "text-iterator";
    std::vector<std::string> inputs;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_GE(inputs.size(), 6u);
    // Long runs of codes that yield no character, and escapes cut by the end, with every font.
    std::string codes;
    for (int i = 0; i < 1300; ++i)
        codes += "%%u";
    for (int options = 0; options < 8; ++options) {
        inputs.push_back(std::string(1, static_cast<char>(options)) + codes);
        inputs.push_back(std::string(1, static_cast<char>(options | 32)) + "ab\\U+004");
        inputs.push_back(std::string(1, static_cast<char>(options | 16)) + "%%");
    }
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input.size());
        PvDbTextIteratorFuzz::run(reinterpret_cast<const std::uint8_t *>(input.data()),
                                  input.size());
    }
}
