// A selection set of 1,000,000 unique entries with every second one removed, then a membership
// test of every id and one pass by position (one compaction), against the same work on an
// unordered set of the ids.
#include "TavoSelectSet.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <unordered_set>

namespace {

constexpr int kSelectSetBenchCount = 1000000;

// Distinct ids that are never opened.
KtDbObjectId selectSetBenchId(int i)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(std::uintptr_t(i + 1) * 16));
}

void BM_SelectSet(benchmark::State &state)
{
    for (auto _ : state) {
        TavoSelectSet set;
        for (int i = 0; i < kSelectSetBenchCount; ++i)
            set.append(selectSetBenchId(i));
        for (int i = 0; i < kSelectSetBenchCount; i += 2)
            (void)set.remove(selectSetBenchId(i));
        int found = 0;
        for (int i = 0; i < kSelectSetBenchCount; ++i)
            found += set.find(selectSetBenchId(i), KtDbObjectId(), -1) >= 0 ? 1 : 0;
        std::uintptr_t sum = 0;
        KtDbObjectId id;
        for (int i = 0; i < set.length(); ++i) {
            if (set.getAt(i, id))
                sum += reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id));
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_SelectSet)->Unit(benchmark::kMillisecond);

void BM_UnorderedSetOfIds(benchmark::State &state)
{
    for (auto _ : state) {
        std::unordered_set<KtDbStub *> set;
        for (int i = 0; i < kSelectSetBenchCount; ++i)
            set.insert(selectSetBenchId(i));
        for (int i = 0; i < kSelectSetBenchCount; i += 2)
            set.erase(selectSetBenchId(i));
        int found = 0;
        for (int i = 0; i < kSelectSetBenchCount; ++i)
            found += set.count(selectSetBenchId(i)) ? 1 : 0;
        std::uintptr_t sum = 0;
        for (KtDbStub *stub : set)
            sum += reinterpret_cast<std::uintptr_t>(stub);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_UnorderedSetOfIds)->Unit(benchmark::kMillisecond);

} // namespace
