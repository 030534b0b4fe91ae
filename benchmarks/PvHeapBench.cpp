// The pool heap against the C library on small units, and the vector against std::vector.
#include "PvHeap.h"
#include "PvVector.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kBatch = 1000;

// A batch of allocations then their release, as objects of one size come and go together.
template <void *(*Alloc)(size_t), void (*Release)(void *)>
void allocFreeBatch(benchmark::State &state)
{
    const auto size = size_t(state.range(0));
    void *units[kBatch];
    for (auto _ : state) {
        for (void *&p : units) {
            p = Alloc(size);
            benchmark::DoNotOptimize(p);
        }
        for (void *p : units)
            Release(p);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// One allocation released at once: the pool's fast path against the C library's cache.
template <void *(*Alloc)(size_t), void (*Release)(void *)>
void allocFreeSingle(benchmark::State &state)
{
    const auto size = size_t(state.range(0));
    for (auto _ : state) {
        void *p = Alloc(size);
        benchmark::DoNotOptimize(p);
        Release(p);
    }
}

void *crtMalloc(size_t size)
{
    return malloc(size);
}

void crtFree(void *p)
{
    free(p);
}

void BM_PvHeapBatch(benchmark::State &state)
{
    allocFreeBatch<_pvMalloc, _pvFree>(state);
}

void BM_CrtBatch(benchmark::State &state)
{
    allocFreeBatch<crtMalloc, crtFree>(state);
}

void BM_PvHeapSingle(benchmark::State &state)
{
    allocFreeSingle<_pvMalloc, _pvFree>(state);
}

void BM_CrtSingle(benchmark::State &state)
{
    allocFreeSingle<crtMalloc, crtFree>(state);
}

void BM_PvVectorAppend(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        PvVector<int> v;
        for (int i = 0; i < count; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.asArrayPtr());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StdVectorAppend(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_PvHeapBatch)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_CrtBatch)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_PvHeapSingle)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_CrtSingle)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_PvVectorAppend)->Arg(16)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StdVectorAppend)->Arg(16)->Arg(1000)->Arg(10000);
