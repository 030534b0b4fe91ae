// Reading the pages of a 2007 drawing: Reed-Solomon correction and expansion of 1 MiB of
// drawing-like data in pages of 0x7400 bytes, against a plain memcpy of the expanded bytes.
#include "PvDwgR21Compressor.h"
#include "PvDwgR21PagedMemStreamBuf.h"
#include "PvRSCoder.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

// 1 MiB is not a multiple of the page size: 35 pages of 29,696 bytes hold 1,039,360 bytes, and a
// 36th page takes the remaining 9,216.
constexpr std::size_t kR21BenchTotal = 1u << 20;
constexpr std::uint32_t kR21BenchPage = 0x7400;

// The input the three benchmarks share. The coder is kept beside the pages because decoding needs
// the one that generate() set up for encoding. Entry i of coded, packedSize and count describes
// the same page.
struct R21BenchPages
{
    PvRSCoder code;
    std::vector<unsigned char> plain;
    std::vector<std::vector<unsigned char>> coded; // interleaved codewords of each page
    std::vector<std::uint32_t> packedSize, count;
};

// Built once, on the first call. Each benchmark calls this before its timed loop, so generating,
// compressing and encoding the data are never measured.
const R21BenchPages &r21BenchPages()
{
    static const R21BenchPages pages = [] {
        R21BenchPages p;
        static const unsigned char poly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
        p.code.generate(poly, 8, 2);
        // Object records: repeated field layouts with varying handles and coordinates.
        std::mt19937 rng(2007);
        p.plain.resize(kR21BenchTotal);
        // Each 64-byte stretch has 40 bytes of a repeating 8-byte pattern, then 24 random bytes
        // from 0 to 15. The pattern is raised by 0 to 3, changing every 4,096 bytes, so distant
        // stretches are not all identical. At i = 5000, i % 64 is 8, the pattern byte is 0x40 and
        // 5000 / 4096 % 4 is 1, which gives 0x41.
        for (std::size_t i = 0; i < kR21BenchTotal; ++i)
            p.plain[i] = i % 64 < 40 ? static_cast<unsigned char>("\x40\x13\x00\x05LINE"[i % 8]
                                                                  + i / 4096 % 4)
                                     : static_cast<unsigned char>(rng() % 16);
        PvDwgR21Compressor coder;
        std::vector<unsigned char> padding(251, 0);
        for (std::size_t at = 0; at < kR21BenchTotal; at += kR21BenchPage) {
            const std::uint32_t n = static_cast<std::uint32_t>(
                    std::min<std::size_t>(kR21BenchPage, kR21BenchTotal - at));
            PvBinaryData packed;
            coder.compress(p.plain.data() + at, n, packed);
            // Rounds up to whole codewords of 251 data bytes, each stored as 255. For 3,000 packed
            // bytes, 3250 / 251 gives 12 codewords, which hold up to 3,012 bytes and make a page
            // of 3,060.
            const std::uint32_t count = static_cast<std::uint32_t>((packed.size() + 250) / 251);
            std::vector<unsigned char> page(count * 255);
            PvDwgR21PagedMemStreamBuf::encode(page.data(), packed.data(),
                                              static_cast<std::uint32_t>(packed.size()), p.code,
                                              padding.data());
            p.coded.push_back(std::move(page));
            p.packedSize.push_back(static_cast<std::uint32_t>(packed.size()));
            p.count.push_back(count);
        }
        return p;
    }();
    return pages;
}

// Times correction and expansion together, page by page. The pages land back to back in out, so
// the whole result can be compared with the plain data.
void BM_R21DecodePages(benchmark::State &state)
{
    const R21BenchPages &p = r21BenchPages();
    PvDwgR21Compressor coder;
    std::vector<unsigned char> out(kR21BenchTotal), packed(kR21BenchPage + 256);
    for (auto _ : state) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < p.coded.size(); ++i) {
            (void)PvDwgR21PagedMemStreamBuf::decode(packed.data(), p.coded[i].data(),
                                                    p.packedSize[i], p.count[i], p.code);
            // Expansion needs the plain size of the page, which is not stored. It follows from the
            // offset: a full page, or 9,216 bytes for the last one.
            const std::uint32_t n = static_cast<std::uint32_t>(
                    std::min<std::size_t>(kR21BenchPage, kR21BenchTotal - at));
            coder.decompress(packed.data(), p.packedSize[i], out.data() + at, n);
            at += n;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Compared once after the loop, outside the timing. The result of decode is dropped above, so
    // this is where a wrong page shows up.
    if (out != p.plain)
        state.SkipWithError("pages did not decode to their data");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kR21BenchTotal));
}

BENCHMARK(BM_R21DecodePages)->Unit(benchmark::kMillisecond);

void BM_R21Decompress(benchmark::State &state)
{
    // Expansion alone, the part shared with pages stored without correction.
    const R21BenchPages &p = r21BenchPages();
    PvDwgR21Compressor coder;
    std::vector<std::vector<unsigned char>> packed;
    std::vector<unsigned char> scratch(kR21BenchPage + 256);
    for (std::size_t i = 0; i < p.coded.size(); ++i) {
        (void)PvDwgR21PagedMemStreamBuf::decode(scratch.data(), p.coded[i].data(), p.packedSize[i],
                                                p.count[i], p.code);
        // Only the first packedSize bytes are the page's packed data. They are copied out because
        // the next page overwrites scratch.
        packed.emplace_back(scratch.begin(), scratch.begin() + p.packedSize[i]);
    }
    std::vector<unsigned char> out(kR21BenchTotal);
    for (auto _ : state) {
        std::size_t at = 0;
        for (const std::vector<unsigned char> &page : packed) {
            const std::uint32_t n = static_cast<std::uint32_t>(
                    std::min<std::size_t>(kR21BenchPage, kR21BenchTotal - at));
            coder.decompress(page.data(), static_cast<std::uint32_t>(page.size()), out.data() + at,
                             n);
            at += n;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kR21BenchTotal));
}

BENCHMARK(BM_R21Decompress)->Unit(benchmark::kMillisecond);

// The baseline copies the same 1 MiB in one call, so its bytes per second compare directly with
// the two benchmarks above.
void BM_R21Memcpy(benchmark::State &state)
{
    const R21BenchPages &p = r21BenchPages();
    std::vector<unsigned char> out(kR21BenchTotal);
    for (auto _ : state) {
        std::memcpy(out.data(), p.plain.data(), kR21BenchTotal);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kR21BenchTotal));
}

BENCHMARK(BM_R21Memcpy)->Unit(benchmark::kMillisecond);

} // namespace
