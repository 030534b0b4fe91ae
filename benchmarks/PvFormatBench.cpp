// Formatting reals with "%.6f": the base layer's engine against the C library's swprintf.
#include "PvFormat.h"

#include <benchmark/benchmark.h>
#include <cwchar>

namespace {

// A spread of magnitudes so neither side profits from one easy case.
const double kValues[] = {0.0,        3.14159265358979, -2.675, 1234567.891,   1e-7,
                          98765.4321, -0.000123456,     42.0,   6.02214076e23, 0.5};
constexpr int kCount = sizeof(kValues) / sizeof(kValues[0]);

void BM_PvFormatFixed(benchmark::State &state)
{
    wchar_t buf[128];
    int i = 0;
    for (auto _ : state) {
        const int n = FormatUtil::outputStringWithFormat(buf, 128, L"%.6f", kValues[i]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        i = i + 1 == kCount ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PvFormatFixed);

void BM_SwprintfFixed(benchmark::State &state)
{
    wchar_t buf[128];
    int i = 0;
    for (auto _ : state) {
        const int n = std::swprintf(buf, 128, L"%.6f", kValues[i]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        i = i + 1 == kCount ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SwprintfFixed);

} // namespace
