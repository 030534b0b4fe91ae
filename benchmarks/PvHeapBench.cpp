// The pool heap against the C library on small units.
#include "PvHeap.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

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

} // namespace

BENCHMARK(BM_PvHeapBatch)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_CrtBatch)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_PvHeapSingle)->RangeMultiplier(2)->Range(8, 256);
BENCHMARK(BM_CrtSingle)->RangeMultiplier(2)->Range(8, 256);
