// Replay of 1,000,000 integer two-point lines through the base renderer's point conversion into
// a counting renderer, under a scale-and-translation and a rotation matrix, against a bare loop
// that multiplies the same points by a KtGeMatrix3d. A second replay must not allocate: the
// point buffer only grows. Display records are not replayed here: each line is handed to the
// renderer's integer polyline form, as a line record's draw does.
#include "KtGeMatrix3d.h"
#include "PvGrBaseRenderer.h"
#include "PvGsTestFakes.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long long> g_benchAllocations{0};

// Counts the points and lines that reach the device-pixel form.
class CountingRenderer : public PvGrBaseRenderer
{
public:
    using PvGrBaseRenderer::polylineOut;

    bool polylineOut(const tagPOINT *points, int count) override
    {
        ++lines;
        checksum += points[count - 1].x;
        return true;
    }

    long long lines = 0;
    long long checksum = 0;
};

constexpr int kBenchLines = 1000000;

std::vector<PvGrPoint2d<int>> benchLines()
{
    std::vector<PvGrPoint2d<int>> points(2 * kBenchLines);
    for (int i = 0; i < kBenchLines; ++i) {
        points[2 * i] = {i % 4000, i / 4000};
        points[2 * i + 1] = {i % 4000 + 7, i / 4000 + 3};
    }
    return points;
}

// World to device as a view would hand it: class 3 (scale and translation) or class 6 (a
// rotation, which takes the full affine path).
KtGeMatrix3d benchMatrix(int kind)
{
    if (kind == 3) {
        KtGeMatrix3d m = KtGeMatrix3d::scaling(0.25);
        m(0, 3) = 12.0;
        m(1, 3) = -40.0;
        m(2, 2) = 1.0;
        return m;
    }
    return KtGeMatrix3d::rotation(0.3, KtGeVector3d(0, 0, 1));
}

void replay(CountingRenderer &r, const std::vector<PvGrPoint2d<int>> &points)
{
    for (int i = 0; i < kBenchLines; ++i)
        r.polylineOut(&points[2 * i], 2, false);
}

void BM_BaseRendererReplay(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const auto points = benchLines();
    PvFakeGsView view;
    view.setWorldToDevice(benchMatrix(kind));
    CountingRenderer r;
    r.beginDraw(&view);
    if (static_cast<int>(r.limitToDevice().classBits()) != kind) {
        state.SkipWithError("the matrix does not have the class it is meant to have");
        return;
    }
    const long long start = g_benchAllocations.load();
    replay(r, points); // the first replay grows the point buffer
    state.counters["firstReplayAllocations"] = static_cast<double>(g_benchAllocations - start);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_benchAllocations.load();
        replay(r, points);
        allocations += g_benchAllocations.load() - before;
        benchmark::DoNotOptimize(r.checksum);
    }
    if (allocations != 0)
        state.SkipWithError("a second replay allocated");
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetItemsProcessed(state.iterations() * kBenchLines);
}

void BM_BareMatrixLoop(benchmark::State &state)
{
    const auto points = benchLines();
    const KtGeMatrix3d m = benchMatrix(static_cast<int>(state.range(0)));
    long long checksum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBenchLines; ++i) {
            KtGePoint3d a(points[2 * i].x, points[2 * i].y, 0.0);
            KtGePoint3d b(points[2 * i + 1].x, points[2 * i + 1].y, 0.0);
            a = m * a;
            b = m * b;
            checksum += static_cast<long long>(a.x + 0.5) + static_cast<long long>(b.x + 0.5);
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * kBenchLines);
}

} // namespace

BENCHMARK(BM_BaseRendererReplay)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMatrixLoop)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// Every allocation of the program is counted, so the replay's can be told apart.
void *operator new(std::size_t size)
{
    ++g_benchAllocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    ++g_benchAllocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    ++g_benchAllocations;
    return std::malloc(size ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    ++g_benchAllocations;
    return std::malloc(size ? size : 1);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
