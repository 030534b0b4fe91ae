// Decimal distance text of the application layers against the standard library's fixed
// conversion, over a million drawing-like values.
#include "KtDbHeaderVar.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <random>
#include <vector>

#include "OrelRealText.h"

namespace {

const int kUnitsBenchValues = 1000000;

// Coordinates and small offsets, as distances in a drawing are.
const std::vector<double> &unitsBenchValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> coord(-1e5, 1e5);
        std::uniform_real_distribution<double> small(0, 1e-3);
        std::vector<double> v;
        v.reserve(kUnitsBenchValues);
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
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                         std::chars_format::fixed, 4);
            benchmark::DoNotOptimize(r.ptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kUnitsBenchValues);
}

BENCHMARK(BM_ToCharsFixed)->Unit(benchmark::kMillisecond);

} // namespace
