// Replay of one display object of a million integer line records through the base renderer into
// a renderer that only counts, under a scale-and-translation and a rotation matrix, against a
// bare loop that multiplies the same points by a KtGeMatrix3d. A replay after the first must not
// allocate: the point buffer only grows.
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvGrBaseRenderer.h"
#include "PvGsViewImpl.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Atomic because the replaced operators serve the whole process, so a library thread may count at
// any moment. replay() uses the difference of two readings, so what was allocated earlier does not
// matter.
std::atomic<long> gReplayNews{0};

constexpr int kReplayRecords = 1000000;

/// Counts the polylines and sums their pixels, so that nothing is optimised away.
class CountingRenderer : public PvGrBaseRenderer
{
public:
    // Receives the points already in whole pixels. One call is expected per line record, which is
    // what replay() checks after its first draw.
    bool polylineOut(const tagPOINT *points, int count) override
    {
        ++polylines;
        for (int i = 0; i < count; ++i)
            sum += points[i].x + points[i].y;
        return true;
    }

    using PvGrBaseRenderer::polylineOut;

    long polylines = 0;
    // Wider than int: two million points of up to about 20000 for x + y can reach 4e10 in one
    // replay.
    long long sum = 0;
};

class ReplayView : public PvGsViewImpl
{
public:
    // Sets the matrix directly, so the view needs no device or camera to give the renderer its
    // transform.
    explicit ReplayView(const KtGeMatrix3d &worldToDevice) { m_worldToDevice = worldToDevice; }
};

class ReplayObject : public PvDoDisplayObject
{};

// Relies on the default matrix being the identity and changes the rest: x' = 0.5x + 10 and y' =
// 0.5y + 20, so (100, -40) lands on (60, 0).
KtGeMatrix3d scaleAndShift()
{
    KtGeMatrix3d m;
    m(0, 0) = 0.5;
    m(1, 1) = 0.5;
    m(0, 3) = 10.0;
    m(1, 3) = 20.0;
    return m; // class 3
}

// Maps (x, y) to (-y, x), so (3, 4) becomes (-4, 3).
KtGeMatrix3d quarterTurn()
{
    KtGeMatrix3d m;
    m(0, 0) = 0.0;
    m(0, 1) = -1.0;
    m(1, 0) = 1.0;
    m(1, 1) = 0.0;
    return m; // class 6
}

std::vector<KtGePoint3d> replayPoints()
{
    std::vector<KtGePoint3d> points;
    points.reserve(2 * kReplayRecords);
    // A fixed seed gives the same points in each run. The unsigned arithmetic wraps modulo 2^32,
    // which is well defined.
    unsigned int seed = 12345;
    for (int i = 0; i < 2 * kReplayRecords; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The remainder 0 to 19999 is shifted to -10000 to 9999, so the coordinates are whole
        // numbers that an integer record can hold without rounding.
        const double x = double(seed % 20000) - 10000.0;
        seed = seed * 1103515245u + 12345u;
        points.emplace_back(x, double(seed % 20000) - 10000.0, 0.0);
    }
    return points;
}

const std::vector<KtGePoint3d> &sharedPoints()
{
    static const std::vector<KtGePoint3d> points = replayPoints();
    return points;
}

ReplayObject *replayObject()
{
    auto *object = new ReplayObject;
    const std::vector<KtGePoint3d> &points = sharedPoints();
    for (int i = 0; i < kReplayRecords; ++i) {
        auto *line = new PvDoLine2dLongRecord;
        // Record i takes points 2i and 2i + 1, so record 3 uses points 6 and 7 and no point is
        // shared between lines.
        line->setVertexList(2, &points[2 * i]);
        object->addWorldDrawRecord(line);
    }
    return object;
}

void replay(benchmark::State &state, const KtGeMatrix3d &worldToDevice, unsigned int matrixClass)
{
    // Static because the library may call a benchmark function several times while it settles the
    // iteration count, and both matrices can replay the same million records.
    static ReplayObject *object = replayObject();
    ReplayView view(worldToDevice);
    CountingRenderer renderer;
    renderer.beginDraw(&view);
    // Read after beginDraw, which hands the renderer the view. A matrix of another class could
    // take another transform path, and the figure would then carry the wrong name.
    if (renderer.limitToDevice().classBits() != matrixClass) {
        state.SkipWithError("the matrix does not have the class it is meant to have");
        return;
    }
    PvDoDrawInfo info;
    info.renderer = &renderer;
    info.view = &view;
    object->draw(info, nullptr); // the first replay grows the point buffer
    // Checked here because exactly one replay has run; the timed ones keep adding to the same
    // count.
    if (renderer.polylines != kReplayRecords) {
        state.SkipWithError("not every record reached the renderer");
        return;
    }

    // Taken after the first replay, so building the records and growing the buffer stay out of the
    // difference.
    const long before = gReplayNews.load();
    for (auto _ : state)
        object->draw(info, nullptr);
    const long allocations = gReplayNews.load() - before;
    if (allocations != 0)
        state.SkipWithError("a replay after the first allocated");
    state.counters["heap_allocations_after_first"] = double(allocations);
    state.counters["limit_to_device_class"] = double(renderer.limitToDevice().classBits());
    state.SetItemsProcessed(state.iterations() * kReplayRecords);
    benchmark::DoNotOptimize(renderer.sum);
}

void replayClass3(benchmark::State &state)
{
    replay(state, scaleAndShift(), 3);
}

void replayClass6(benchmark::State &state)
{
    replay(state, quarterTurn(), 6);
}

void bareLoop(benchmark::State &state, const KtGeMatrix3d &m)
{
    const std::vector<KtGePoint3d> &points = sharedPoints();
    for (auto _ : state) {
        long long sum = 0;
        for (const KtGePoint3d &p : points) {
            const KtGePoint3d q = m * p;
            // The conversion to int belongs to the loop because the renderer's side also has to
            // deliver whole pixels.
            sum += static_cast<int>(q.x + 0.5) + static_cast<int>(q.y + 0.5);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts lines, not points, so that the rate compares directly with the replay's.
    state.SetItemsProcessed(state.iterations() * kReplayRecords);
}

void bareClass3(benchmark::State &state)
{
    bareLoop(state, scaleAndShift());
}

void bareClass6(benchmark::State &state)
{
    bareLoop(state, quarterTurn());
}

} // namespace

// Every heap allocation of the process through operator new is counted, so that a replay can
// show that it allocates nothing once the point buffer has grown.
void *operator new(std::size_t size)
{
    // Relaxed order is enough: the count publishes no other data.
    gReplayNews.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    // Forwards without counting, so an array allocation is counted once.
    return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    gReplayNews.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

// The sized forms are replaced too, since the compiler may call them; free() does not need the
// size.
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK(replayClass3)->Unit(benchmark::kMillisecond);
BENCHMARK(bareClass3)->Unit(benchmark::kMillisecond);
BENCHMARK(replayClass6)->Unit(benchmark::kMillisecond);
BENCHMARK(bareClass6)->Unit(benchmark::kMillisecond);
