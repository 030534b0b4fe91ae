// Deciphering the pages of a protected drawing, 1 MiB in pages of 0x7400 bytes each keyed
// afresh, against copying the same bytes with memcpy.
#include "PvRc4Crypt.h"
#include "PvSecurityParams.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Times RC4 decryption of a 1 MiB buffer page by page, with key lengths of 40 and 128, and a
// memcpy baseline that walks the same page boundaries, so that the two byte rates compare
// directly. The crypt object is initialised once per run, before the timed loop.
constexpr std::size_t kCipherBenchBytes = 1u << 20;
constexpr std::size_t kCipherBenchPage = 0x7400;

void BM_Rc4DecipherPages(benchmark::State &state)
{
    SecurityParams params;
    params.flags = PvSecurityParamsUtil::kDataFlag;
    params.password = const_cast<wchar_t *>(L"bench password");
    params.keyLength = static_cast<std::uint64_t>(state.range(0));
    PvRc4Crypt crypt;
    if (crypt.initialize(params) != Tavo::eOk) {
        state.SkipWithError("no key");
        return;
    }
    // The buffer is deciphered in place, so a round starts from what the last one left; RC4's work
    // does not depend on the byte values.
    std::vector<unsigned char> data(kCipherBenchBytes, 0x5A);
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += kCipherBenchPage) {
            // The last page is short: 1,048,576 bytes make 35 pages of 29,696 and a rest of 9,216.
            const std::size_t n = std::min(kCipherBenchPage, data.size() - at);
            (void)crypt.decryptData(data.data() + at, static_cast<std::uint32_t>(n));
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

BENCHMARK(BM_Rc4DecipherPages)->Arg(40)->Arg(128);

void BM_Rc4PagesMemcpy(benchmark::State &state)
{
    std::vector<unsigned char> from(kCipherBenchBytes, 0x5A), to(kCipherBenchBytes);
    for (auto _ : state) {
        for (std::size_t at = 0; at < from.size(); at += kCipherBenchPage) {
            const std::size_t n = std::min(kCipherBenchPage, from.size() - at);
            std::memcpy(to.data() + at, from.data() + at, n);
        }
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.size()));
}

BENCHMARK(BM_Rc4PagesMemcpy);

} // namespace
