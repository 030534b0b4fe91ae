// Correctly rounded real/text conversion against the standard library's exact conversions.
#include "PvHeap.h"
#include "PvRealText.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A mix of drawing-like magnitudes: coordinates, small offsets and angles.
const std::vector<double> &sampleValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> coord(-1e5, 1e5);
        std::uniform_real_distribution<double> small(0, 1e-3);
        std::vector<double> v;
        for (int i = 0; i < 1024; ++i)
            v.push_back(i % 4 == 0 ? small(rng) : coord(rng));
        return v;
    }();
    return values;
}

const std::vector<std::string> &sampleTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        char buf[64];
        for (double v : sampleValues()) {
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            t.emplace_back(buf, r.ptr);
        }
        return t;
    }();
    return texts;
}

void BM_pvDToStrWideF6(benchmark::State &state)
{
    const auto &values = sampleValues();
    size_t i = 0;
    for (auto _ : state) {
        wchar_t *w = pvDToStr(values[i++ & 1023], 'f', 6, 0);
        benchmark::DoNotOptimize(w);
        _pvFree(w);
    }
}

BENCHMARK(BM_pvDToStrWideF6);

void BM_pvDToStrSizedF6(benchmark::State &state)
{
    const auto &values = sampleValues();
    char buf[512];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvDToStr(buf, sizeof buf, values[i++ & 1023], 'f', 6, 0));
    }
}

BENCHMARK(BM_pvDToStrSizedF6);

void BM_toCharsFixed6(benchmark::State &state)
{
    const auto &values = sampleValues();
    char buf[512];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023], std::chars_format::fixed,
                               6);
        benchmark::DoNotOptimize(r.ptr);
    }
}

BENCHMARK(BM_toCharsFixed6);

void BM_pvDToStrSizedG17(benchmark::State &state)
{
    const auto &values = sampleValues();
    char buf[512];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvDToStr(buf, sizeof buf, values[i++ & 1023], 'g', 17, 0));
    }
}

BENCHMARK(BM_pvDToStrSizedG17);

void BM_toCharsGeneral17(benchmark::State &state)
{
    const auto &values = sampleValues();
    char buf[512];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023],
                               std::chars_format::general, 17);
        benchmark::DoNotOptimize(r.ptr);
    }
}

BENCHMARK(BM_toCharsGeneral17);

void BM_pvStrToD(benchmark::State &state)
{
    const auto &texts = sampleTexts();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvStrToD(texts[i++ & 1023].c_str(), nullptr));
    }
}

BENCHMARK(BM_pvStrToD);

void BM_pvStrToDWide(benchmark::State &state)
{
    static const std::vector<std::wstring> wide = [] {
        std::vector<std::wstring> w;
        for (const auto &t : sampleTexts())
            w.emplace_back(t.begin(), t.end());
        return w;
    }();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvStrToD(wide[i++ & 1023].c_str(), nullptr));
    }
}

BENCHMARK(BM_pvStrToDWide);

void BM_fromChars(benchmark::State &state)
{
    const auto &texts = sampleTexts();
    size_t i = 0;
    for (auto _ : state) {
        const std::string &t = texts[i++ & 1023];
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        benchmark::DoNotOptimize(v);
    }
}

BENCHMARK(BM_fromChars);

} // namespace
