// Collecting a large record in the paged memory stream (the data-storage page size) against what
// one would use instead: the flat memory stream, which grows one block, and a std::vector. Each
// writes 64 MiB in 4 KiB pieces and reads it back in the same pieces.
#include "PvFlatMemBuf.h"
#include "PvPageMemBuf.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kPiece = 4096;
constexpr std::size_t kTotal = 64u << 20;

template <class Stream> void writeThenRead(benchmark::State &state, Stream &&makeStream)
{
    std::vector<char> piece(kPiece, 'x'), back(kPiece);
    for (auto _ : state) {
        auto stream = makeStream();
        for (std::size_t done = 0; done < kTotal; done += kPiece)
            stream->writeBytes(piece.data(), kPiece);
        stream->rewind();
        for (std::size_t done = 0; done < kTotal; done += kPiece)
            stream->readBytes(back.data(), kPiece);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal * 2));
}

void BM_PageMemBuf(benchmark::State &state)
{
    writeThenRead(state, [] { return std::make_unique<PvPageMemBuf>(0xFFFB0); });
}

BENCHMARK(BM_PageMemBuf)->Unit(benchmark::kMillisecond);

void BM_FlatMemBuf(benchmark::State &state)
{
    writeThenRead(state, [] { return std::make_unique<PvFlatMemBuf>(); });
}

BENCHMARK(BM_FlatMemBuf)->Unit(benchmark::kMillisecond);

void BM_StdVector(benchmark::State &state)
{
    std::vector<char> piece(kPiece, 'x'), back(kPiece);
    for (auto _ : state) {
        std::vector<char> bytes;
        for (std::size_t done = 0; done < kTotal; done += kPiece)
            bytes.insert(bytes.end(), piece.begin(), piece.end());
        for (std::size_t at = 0; at < kTotal; at += kPiece)
            std::memcpy(back.data(), bytes.data() + at, kPiece);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal * 2));
}

BENCHMARK(BM_StdVector)->Unit(benchmark::kMillisecond);

} // namespace
