// The 2004 container's coder over 1 MiB of drawing-like object data, coded in pages of 0x7400
// bytes as the container stores them, against copying the same bytes with memcpy. The coded
// size over the plain size is reported as "ratio".
#include "PvDwgR18Compressor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kR18BenchBytes = 1u << 20;
constexpr std::size_t kR18BenchPage = 0x7400;

// Records shaped like the object data of a drawing: a size, a type, a growing handle, owner and
// layer references that repeat, coordinates on a grid with some noise, and now and then a text.
std::vector<std::uint8_t> drawingLikeBytes()
{
    std::mt19937 gen(42);
    std::vector<std::uint8_t> b;
    b.reserve(kR18BenchBytes + 256);
    std::uint32_t handle = 0x200;
    auto put = [&](const void *p, std::size_t n) {
        const auto *c = static_cast<const std::uint8_t *>(p);
        b.insert(b.end(), c, c + n);
    };
    while (b.size() < kR18BenchBytes) {
        const std::uint16_t size = static_cast<std::uint16_t>(40 + gen() % 60);
        const std::uint16_t type = static_cast<std::uint16_t>(gen() % 4 == 0 ? 0x4D : 0x13);
        ++handle;
        const std::uint32_t owner = 0x1F, layer = 0x10 + gen() % 6;
        put(&size, 2);
        put(&type, 2);
        put(&handle, 4);
        put(&owner, 4);
        put(&layer, 4);
        for (int i = 0; i < 6; ++i) {
            const double v = double(gen() % 200) * 2.5
                             + (gen() % 8 == 0 ? double(gen() % 1000) / 1000.0 : 0.0);
            put(&v, 8);
        }
        if (gen() % 10 == 0) {
            static const char text[] = "DOOR-TYPE-A 900x2100";
            put(text, sizeof(text));
        }
    }
    b.resize(kR18BenchBytes);
    return b;
}

const std::vector<std::uint8_t> &plainBytes()
{
    static const std::vector<std::uint8_t> bytes = drawingLikeBytes();
    return bytes;
}

std::vector<PvBinaryData> codedPages(PvDwgR18Compressor &coder)
{
    const std::vector<std::uint8_t> &plain = plainBytes();
    std::vector<PvBinaryData> pages;
    for (std::size_t at = 0; at < plain.size(); at += kR18BenchPage) {
        PvBinaryData page(plain.begin() + std::ptrdiff_t(at),
                          plain.begin()
                                  + std::ptrdiff_t(std::min(at + kR18BenchPage, plain.size())));
        page.resize(kR18BenchPage, 0); // the last page is zero-filled, as the container stores it
        pages.emplace_back();
        coder.compress(page, pages.back());
    }
    return pages;
}

void BM_R18Compress(benchmark::State &state)
{
    PvDwgR18Compressor coder;
    std::size_t coded = 0;
    for (auto _ : state) {
        const std::vector<PvBinaryData> pages = codedPages(coder);
        coded = 0;
        for (const PvBinaryData &p : pages)
            coded += p.size();
        benchmark::DoNotOptimize(coded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * kR18BenchBytes));
    state.counters["ratio"] = double(coded) / double(kR18BenchBytes);
}

BENCHMARK(BM_R18Compress)->Unit(benchmark::kMillisecond);

void BM_R18Decompress(benchmark::State &state)
{
    PvDwgR18Compressor coder;
    const std::vector<PvBinaryData> pages = codedPages(coder);
    std::vector<std::uint8_t> out(pages.size() * kR18BenchPage);
    for (auto _ : state) {
        std::uint8_t *to = out.data();
        for (const PvBinaryData &p : pages) {
            coder.decompress(p.data(), std::uint32_t(p.size()), to, kR18BenchPage);
            to += kR18BenchPage;
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (std::memcmp(out.data(), plainBytes().data(), kR18BenchBytes) != 0)
        state.SkipWithError("the expanded bytes differ");
    state.SetBytesProcessed(std::int64_t(state.iterations() * kR18BenchBytes));
}

BENCHMARK(BM_R18Decompress)->Unit(benchmark::kMillisecond);

void BM_R18Memcpy(benchmark::State &state)
{
    const std::vector<std::uint8_t> &plain = plainBytes();
    std::vector<std::uint8_t> out(plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), plain.data(), plain.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * kR18BenchBytes));
}

BENCHMARK(BM_R18Memcpy)->Unit(benchmark::kMillisecond);

} // namespace
