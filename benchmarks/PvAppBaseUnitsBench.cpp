// Decimal distance text of the application layers against the standard library's fixed
// conversion, over a million drawing-like values; and the units formatter's lengths, written and
// read back, against snprintf and strtod over 100,000 values.
#include "KtDbHeaderVar.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "OrelRealText.h"
#include "OrelUnitsFormatter.h"
#include "TgString.h"

namespace {

// Sets both the length of the value list and the item count reported, so the two cannot drift
// apart.
const int kUnitsBenchValues = 1000000;

// Coordinates and small offsets, as distances in a drawing are.
const std::vector<double> &unitsBenchValues()
{
    // Built on the first call and kept, so every benchmark in the run works on the same values.
    // Callers fetch it before their loops to keep the generation out of the time.
    static const std::vector<double> values = [] {
        // The fixed seed repeats the same sequence in each run, which keeps timings comparable.
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> coord(-1e5, 1e5);
        std::uniform_real_distribution<double> small(0, 1e-3);
        std::vector<double> v;
        v.reserve(kUnitsBenchValues);
        // Indices 0, 4, 8 and so on take a small value, 250,000 of the million. At four decimals
        // many of these lose most of their digits: 0.00003 is written as 0.0000.
        for (int i = 0; i < kUnitsBenchValues; ++i)
            v.push_back(i % 4 == 0 ? small(rng) : coord(rng));
        return v;
    }();
    return values;
}

void BM_OrelConvertRealToStringDecimal(benchmark::State &state)
{
    const std::vector<double> &values = unitsBenchValues();
    KtDbHeaderVar vars;
    // One buffer serves all calls; each conversion overwrites the text before it.
    wchar_t buffer[kOrelRealTextSize];
    for (auto _ : state) {
        for (double value : values) {
            (void)OrelConvertRealToString(&vars, value, 2, 4, buffer, 0);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnitsBenchValues);
}

BENCHMARK(BM_OrelConvertRealToStringDecimal)->Unit(benchmark::kMillisecond);

void BM_ToCharsFixed(benchmark::State &state)
{
    const std::vector<double> &values = unitsBenchValues();
    // Ample for this range: the longest text, -100000.0000, has 12 characters.
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            // to_chars writes no terminating zero and ignores the locale; r.ptr, one past the last
            // character, is the only mark of the text's end.
            const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                         std::chars_format::fixed, 4);
            benchmark::DoNotOptimize(r.ptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnitsBenchValues);
}

BENCHMARK(BM_ToCharsFixed)->Unit(benchmark::kMillisecond);

// Must not exceed kUnitsBenchValues, because the copy below takes this many values from the start
// of that list without a check.
const int kFormatterBenchValues = 100000;

// The first 100,000 of the drawing-like values.
std::vector<double> formatterBenchValues()
{
    // Bound by reference, so only the part that is returned gets copied, not the whole million.
    const std::vector<double> &all = unitsBenchValues();
    return std::vector<double>(all.begin(), all.begin() + kFormatterBenchValues);
}

// Argument 0 writes decimal text, 1 architectural feet and inches.
void BM_FormatL(benchmark::State &state)
{
    const std::vector<double> values = formatterBenchValues();
    // The unit is chosen once, outside the loop; precision and the remaining arguments are the
    // same for both, so the two rows differ only in the kind of text.
    const int units =
            state.range(0) ? OrelUnitsFormatter::kArchitectural : OrelUnitsFormatter::kDecimal;
    TgString text;
    for (auto _ : state) {
        for (double value : values) {
            (void)OrelUnitsFormatter::formatL(text, value, units, 4, 0, 0);
            benchmark::DoNotOptimize(text.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormatterBenchValues);
}

BENCHMARK(BM_FormatL)->ArgName("architectural")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SnprintfFixed(benchmark::State &state)
{
    const std::vector<double> values = formatterBenchValues();
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            // Unlike to_chars, snprintf parses a format string, follows the locale's decimal point
            // and adds a terminating zero, all of which is in this time.
            const int length = std::snprintf(buffer, sizeof buffer, "%.4f", value);
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormatterBenchValues);
}

BENCHMARK(BM_SnprintfFixed)->Unit(benchmark::kMillisecond);

// The values as typed text: "%.4f" decimals, and the formatter's own feet-inch texts.
std::vector<std::string> formatterBenchDecimals()
{
    std::vector<std::string> texts;
    char buffer[64];
    // The loop keeps the returned temporary vector alive until it ends, so iterating over it
    // directly is valid.
    for (double value : formatterBenchValues()) {
        std::snprintf(buffer, sizeof buffer, "%.4f", value);
        texts.emplace_back(buffer);
    }
    return texts;
}

// Texts come from the same formatL settings as BM_FormatL, so BM_UnformatL reads back exactly what
// that benchmark writes.
std::vector<TgString> formatterBenchTexts(bool feetInches)
{
    std::vector<TgString> texts;
    for (double value : formatterBenchValues()) {
        TgString text;
        (void)OrelUnitsFormatter::formatL(text, value,
                                          feetInches ? OrelUnitsFormatter::kArchitectural
                                                     : OrelUnitsFormatter::kDecimal,
                                          4, 0, 0);
        texts.push_back(text);
    }
    return texts;
}

// Argument 0 reads decimal text, 1 the formatter's architectural feet and inches.
void BM_UnformatL(benchmark::State &state)
{
    // All texts are made before the loop, so only the reading is timed.
    const std::vector<TgString> texts = formatterBenchTexts(state.range(0) != 0);
    for (auto _ : state) {
        for (const TgString &text : texts) {
            double value = 0.0;
            (void)OrelUnitsFormatter::unformatL(value, text);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormatterBenchValues);
}

BENCHMARK(BM_UnformatL)->ArgName("architectural")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Strtod(benchmark::State &state)
{
    // These texts come from snprintf in the same process, so the decimal point written is the one
    // strtod expects under the current locale. They hold the same values, in the same order, as
    // the formatter's texts.
    const std::vector<std::string> texts = formatterBenchDecimals();
    for (auto _ : state) {
        for (const std::string &text : texts) {
            const double value = std::strtod(text.c_str(), nullptr);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormatterBenchValues);
}

BENCHMARK(BM_Strtod)->Unit(benchmark::kMillisecond);

} // namespace
