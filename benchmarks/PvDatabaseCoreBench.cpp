// Finding a stub by handle in the handle table against a hash map from handle to pointer, with
// 1e3, 1e5 and 1e6 stubs in use. The table's lookup is one ordered-map search among the pages, so
// it should stay flat as the table grows.
#include "KtDbHandleTable.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Random handles among the first n, the same sequence for both contenders.
std::vector<std::uint64_t> benchRandomHandles(std::uint64_t n)
{
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> pick(1, n);
    std::vector<std::uint64_t> handles(4096);
    for (std::uint64_t &h : handles)
        h = pick(random);
    return handles;
}

void BM_HandleTableHandleToStub(benchmark::State &state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    auto table = std::make_unique<KtDbHandleTable>(nullptr);
    KtDbHandle h;
    for (std::uint64_t i = 0; i < n; ++i)
        (void)table->allocStub(h);
    const std::vector<std::uint64_t> handles = benchRandomHandles(n);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table->handleToStub(KtDbHandle(handles[i])));
        i = (i + 1) & 4095;
    }
}

void BM_UnorderedMapFind(benchmark::State &state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    std::unordered_map<std::uint64_t, void *> map;
    std::vector<int> objects(n);
    for (std::uint64_t i = 0; i < n; ++i)
        map.emplace(i + 1, &objects[i]);
    const std::vector<std::uint64_t> handles = benchRandomHandles(n);
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(handles[i]);
        benchmark::DoNotOptimize(it->second);
        i = (i + 1) & 4095;
    }
}

BENCHMARK(BM_HandleTableHandleToStub)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_UnorderedMapFind)->Arg(1000)->Arg(100000)->Arg(1000000);

} // namespace
