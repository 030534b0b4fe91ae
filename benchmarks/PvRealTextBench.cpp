// Correctly rounded real/text conversion against the standard library's exact conversions.
#include "PvHeap.h"
#include "PvRealText.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstring>
#include <fast_float/fast_float.h>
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

// Reals as a DXF file holds them: coordinates with up to 16 significant digits, short values
// such as "0.0" or "1.0", and angles.
const std::vector<std::string> &dxfTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        char buf[64];
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> coord(-1e6, 1e6);
        std::uniform_real_distribution<double> angle(0, 360);
        for (int i = 0; i < 1024; ++i) {
            std::to_chars_result r{};
            switch (i % 8) {
            case 0:
                r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(i % 3),
                                  std::chars_format::fixed, 1);
                break;
            case 1:
                r = std::to_chars(buf, buf + sizeof buf, angle(rng), std::chars_format::general,
                                  16);
                break;
            default:
                r = std::to_chars(buf, buf + sizeof buf, coord(rng), std::chars_format::general,
                                  16);
                break;
            }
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

void BM_pvDToStrSizedE6(benchmark::State &state)
{
    const auto &values = sampleValues();
    char buf[512];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvDToStr(buf, sizeof buf, values[i++ & 1023], 'e', 6, 0));
    }
}

BENCHMARK(BM_pvDToStrSizedE6);

void BM_toCharsScientific6(benchmark::State &state)
{
    const auto &values = sampleValues();
    char buf[512];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, values[i++ & 1023],
                               std::chars_format::scientific, 6);
        benchmark::DoNotOptimize(r.ptr);
    }
}

BENCHMARK(BM_toCharsScientific6);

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

// Parsing: ours against fast_float, narrow and wide, on shortest texts and on DXF-style texts.
void strToD(benchmark::State &state, const std::vector<std::string> &texts)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvStrToD(texts[i++ & 1023].c_str(), nullptr));
    }
}

// The sized form, as a reader that knows where each line ends calls it.
void strToDSized(benchmark::State &state, const std::vector<std::string> &texts)
{
    size_t i = 0;
    for (auto _ : state) {
        const std::string &t = texts[i++ & 1023];
        benchmark::DoNotOptimize(pvStrToD(t.data(), t.size(), nullptr));
    }
}

void strToDWide(benchmark::State &state, const std::vector<std::string> &texts)
{
    std::vector<std::wstring> wide;
    for (const auto &t : texts)
        wide.emplace_back(t.begin(), t.end());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pvStrToD(wide[i++ & 1023].c_str(), nullptr));
    }
}

void fastFloat(benchmark::State &state, const std::vector<std::string> &texts)
{
    size_t i = 0;
    for (auto _ : state) {
        const std::string &t = texts[i++ & 1023];
        double v = 0;
        fast_float::from_chars(t.data(), t.data() + t.size(), v);
        benchmark::DoNotOptimize(v);
    }
}

void BM_pvStrToD(benchmark::State &state)
{
    strToD(state, sampleTexts());
}

BENCHMARK(BM_pvStrToD);

void BM_pvStrToDSized(benchmark::State &state)
{
    strToDSized(state, sampleTexts());
}

BENCHMARK(BM_pvStrToDSized);

void BM_pvStrToDWide(benchmark::State &state)
{
    strToDWide(state, sampleTexts());
}

BENCHMARK(BM_pvStrToDWide);

void BM_fastFloat(benchmark::State &state)
{
    fastFloat(state, sampleTexts());
}

BENCHMARK(BM_fastFloat);

void BM_pvStrToDDxf(benchmark::State &state)
{
    strToD(state, dxfTexts());
}

BENCHMARK(BM_pvStrToDDxf);

void BM_pvStrToDSizedDxf(benchmark::State &state)
{
    strToDSized(state, dxfTexts());
}

BENCHMARK(BM_pvStrToDSizedDxf);

void BM_pvStrToDWideDxf(benchmark::State &state)
{
    strToDWide(state, dxfTexts());
}

BENCHMARK(BM_pvStrToDWideDxf);

void BM_fastFloatDxf(benchmark::State &state)
{
    fastFloat(state, dxfTexts());
}

BENCHMARK(BM_fastFloatDxf);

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
