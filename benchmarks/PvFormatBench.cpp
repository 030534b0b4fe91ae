// The base layer's formatting engine against the C library's swprintf and std::to_chars.
#include "PvFormat.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cwchar>
#include <random>
#include <vector>

namespace {

// A spread of magnitudes so neither side profits from one easy case.
const double kValues[] = {0.0,        3.14159265358979, -2.675, 1234567.891,   1e-7,
                          98765.4321, -0.000123456,     42.0,   6.02214076e23, 0.5};
// Taken from the array, so a value can be added without touching the loops.
constexpr int kCount = sizeof(kValues) / sizeof(kValues[0]);

void BM_PvFormatFixed(benchmark::State &state)
{
    wchar_t buf[128];
    int i = 0;
    for (auto _ : state) {
        // The longest result is 6.02214076e23: 24 digits, the point and 6 decimals make 31
        // characters, well within 128.
        const int n = FormatUtil::outputStringWithFormat(buf, 128, L"%.6f", kValues[i]);
        benchmark::DoNotOptimize(n);
        // Marks the text itself as used; otherwise the compiler could drop stores that nothing
        // reads.
        benchmark::DoNotOptimize(buf);
        // Wraps from 9 to 0 by comparison, which keeps a remainder out of the timed loop.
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
        // The size counts wide characters, not bytes. Buffer, format and walk through the values
        // match BM_PvFormatFixed, leaving the formatting call as the difference.
        const int n = std::swprintf(buf, 128, L"%.6f", kValues[i]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        i = i + 1 == kCount ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SwprintfFixed);

// Drawing coordinates with "%.8f", as a DXF writer prints them.
const std::vector<double> &coordinates()
{
    // The fixed seed gives both coordinate benchmarks the same numbers, built once and fetched
    // before timing starts.
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> coord(-1e7, 1e7);
        std::vector<double> v;
        for (int i = 0; i < 1024; ++i)
            v.push_back(coord(rng));
        return v;
    }();
    return values;
}

void BM_PvFormatCoordinate(benchmark::State &state)
{
    const auto &values = coordinates();
    wchar_t buf[128];
    size_t i = 0;
    for (auto _ : state) {
        // The mask works only because there are 1024 values, a power of two: index 1023 is
        // followed by 1024 & 1023, which is 0. Change the count and the mask together, here and in
        // BM_ToCharsCoordinate.
        const int n = FormatUtil::outputStringWithFormat(buf, 128, L"%.8f", values[i++ & 1023]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
    }
}

BENCHMARK(BM_PvFormatCoordinate);

void BM_ToCharsCoordinate(benchmark::State &state)
{
    const auto &values = coordinates();
    char buf[128];
    size_t i = 0;
    for (auto _ : state) {
        // Eight fixed decimals ask for the same digits as "%.8f", but as narrow characters,
        // without a terminating null and without regard to the locale. The end of the text is
        // known only from r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023], std::chars_format::fixed,
                               8);
        benchmark::DoNotOptimize(r.ptr);
    }
}

BENCHMARK(BM_ToCharsCoordinate);

// Integers with "%d", the group codes and counts of a drawing file.
const int kInts[] = {0, 10, 20, 30, 8, 62, 370, 1071, -42, 100000, 5, 330, 2147483647, 999, 40, 71};
constexpr int kIntCount = sizeof(kInts) / sizeof(kInts[0]);

void BM_PvFormatInt(benchmark::State &state)
{
    wchar_t buf[32];
    int i = 0;
    for (auto _ : state) {
        // The longest value, 2147483647, needs 10 characters, so 32 leaves ample room.
        const int n = FormatUtil::outputStringWithFormat(buf, 32, L"%d", kInts[i]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        // The three integer benchmarks step the same way, so this cost weighs equally on each.
        i = (i + 1) % kIntCount;
    }
}

BENCHMARK(BM_PvFormatInt);

void BM_ToCharsInt(benchmark::State &state)
{
    char buf[32];
    int i = 0;
    for (auto _ : state) {
        // With no base given, to_chars writes decimal, as "%d" does.
        auto r = std::to_chars(buf, buf + sizeof buf, kInts[i]);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::DoNotOptimize(buf);
        i = (i + 1) % kIntCount;
    }
}

BENCHMARK(BM_ToCharsInt);

void BM_SwprintfInt(benchmark::State &state)
{
    wchar_t buf[32];
    int i = 0;
    for (auto _ : state) {
        const int n = std::swprintf(buf, 32, L"%d", kInts[i]);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        i = (i + 1) % kIntCount;
    }
}

BENCHMARK(BM_SwprintfInt);

} // namespace
