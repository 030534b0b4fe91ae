// Code-page text to wide text through the code-page tables, against a bare iconv loop.
#include "PvCrtShims.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// DXF-like text values: mostly ASCII layer and text values with some accented or double-byte
// characters, one per line as a reader converts them.
std::vector<std::string> sampleLines(bool doubleByte)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 4096; ++i) {
        std::string line = "Layer-" + std::to_string(i) + " ";
        // The high bytes must suit the code page under test: 936 reads them as pairs, 1252 as
        // single characters.
        line += doubleByte ? "\xC4\xE3\xBA\xC3 text" : "caf\xE9 \x80 text";
        lines.push_back(line);
    }
    return lines;
}

void convertThroughTables(benchmark::State &state, UINT codePage, bool doubleByte)
{
    const std::vector<std::string> lines = sampleLines(doubleByte);
    std::vector<wchar_t> out(256);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string &line : lines) {
            // The length is passed, so no terminator is converted. The longest lines have 22
            // bytes, 11 up to the space after the number and 11 more, well within the 256 wide
            // characters of out.
            const int n = MultiByteToWideChar(codePage, 0, line.c_str(),
                                              static_cast<int>(line.size()), out.data(), 256);
            benchmark::DoNotOptimize(n);
            bytes += line.size();
        }
    }
    // The byte count already grows over all rounds, so it is not multiplied by the iterations.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void convertThroughIconv(benchmark::State &state, const char *name, bool doubleByte)
{
    const std::vector<std::string> lines = sampleLines(doubleByte);
    // iconv_open takes the target first, then the source. It is called outside the timed loop, so
    // finding the conversion is not measured.
    const iconv_t cd = iconv_open("WCHAR_T", name);
    std::vector<wchar_t> out(256);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string &line : lines) {
            // iconv moves both pointers and lowers both counts as it converts, so all four are set
            // anew for each line.
            char *in = const_cast<char *>(line.data());
            std::size_t inLeft = line.size();
            char *outPtr = reinterpret_cast<char *>(out.data());
            std::size_t outLeft = out.size() * sizeof(wchar_t);
            // The null arguments put the descriptor back in its initial state, so a line does not
            // depend on how the one before it ended.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            benchmark::DoNotOptimize(iconv(cd, &in, &inLeft, &outPtr, &outLeft));
            bytes += line.size();
        }
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_CodePageTables1252(benchmark::State &state)
{
    convertThroughTables(state, 1252, false);
}

void BM_CodePageIconv1252(benchmark::State &state)
{
    convertThroughIconv(state, "CP1252", false);
}

void BM_CodePageTables936(benchmark::State &state)
{
    convertThroughTables(state, 936, true);
}

void BM_CodePageIconv936(benchmark::State &state)
{
    convertThroughIconv(state, "CP936", true);
}

} // namespace

BENCHMARK(BM_CodePageTables1252);
BENCHMARK(BM_CodePageIconv1252);
BENCHMARK(BM_CodePageTables936);
BENCHMARK(BM_CodePageIconv936);
