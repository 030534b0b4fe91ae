// Intersecting 10,000 pairs of line entities through the curve functions and through the
// entities' own intersectWith, against intersecting the same pairs as geometry line segments.
#include "KtDbAuxiFun.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeLineSeg3d.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// Three benchmarks run one fixed set of segment pairs through the curve function, the line entity
// and plain geometry segments. Each builds its objects before the timing loop, so that only
// intersecting is timed. Objects 2k and 2k+1 form pair k, which is why the timed loops step by
// two. Each reports the number of points from its last pass, so the results can be compared along
// with the times.
constexpr int kIntersectBenchPairs = 10000;

/// Pairs of crossing or nearly crossing segments in the unit square, the same every run.
std::vector<KtGePoint3d> intersectBenchEnds()
{
    // The fixed seed repeats the pairs from run to run. The standard fixes the engine's sequence
    // but not the distribution's, so another standard library may give other pairs.
    std::mt19937 random(25);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    std::vector<KtGePoint3d> ends;
    // Four ends per pair, 40,000 in all: points 4k and 4k+1 are the first segment of pair k, 4k+2
    // and 4k+3 the second.
    ends.reserve(4 * kIntersectBenchPairs);
    for (int i = 0; i < 4 * kIntersectBenchPairs; ++i)
        ends.emplace_back(coordinate(random), coordinate(random), 0.0);
    return ends;
}

void intersectBenchEntities(benchmark::State &state)
{
    // A filter may run any one benchmark alone, so each entity benchmark starts the engine itself
    // if nothing has done so yet.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    const std::vector<KtGePoint3d> ends = intersectBenchEnds();
    std::vector<std::unique_ptr<KtDbLine>> lines;
    for (size_t i = 0; i < ends.size(); i += 2)
        lines.push_back(std::make_unique<KtDbLine>(ends[i], ends[i + 1]));
    KtArray<KtGePoint3d> points;
    for (auto _ : state) {
        // Emptied once per pass and not per pair, so that the length read after the loop stands
        // for one pass, whatever the iteration count.
        points.setLogicalLength(0);
        for (size_t i = 0; i < lines.size(); i += 2)
            AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(
                    lines[i].get(), lines[i + 1].get(), KtDb::kExtendNeither,
                    AUXI_DB_FUN::kExtendAtBothEnds, AUXI_DB_FUN::kExtendAtBothEnds, nullptr, points,
                    0, true);
        benchmark::DoNotOptimize(points.length());
    }
    state.counters["points"] = points.length();
}

/// The same pairs through the line entity's own intersectWith, as callers reach it.
void intersectBenchLineEntities(benchmark::State &state)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    const std::vector<KtGePoint3d> ends = intersectBenchEnds();
    std::vector<std::unique_ptr<KtDbLine>> lines;
    for (size_t i = 0; i < ends.size(); i += 2)
        lines.push_back(std::make_unique<KtDbLine>(ends[i], ends[i + 1]));
    KtArray<KtGePoint3d> points;
    for (auto _ : state) {
        points.setLogicalLength(0);
        for (size_t i = 0; i < lines.size(); i += 2)
            (void)lines[i]->intersectWith(lines[i + 1].get(), KtDb::kExtendNeither, points);
        benchmark::DoNotOptimize(points.length());
    }
    state.counters["points"] = points.length();
}

void intersectBenchSegments(benchmark::State &state)
{
    const std::vector<KtGePoint3d> ends = intersectBenchEnds();
    // Segments lie by value in one block, while the line entities are separate heap objects
    // reached through pointers; that difference is part of what is compared.
    std::vector<KtGeLineSeg3d> segments;
    for (size_t i = 0; i < ends.size(); i += 2)
        segments.emplace_back(ends[i], ends[i + 1]);
    // Declared outside the loop so that the last pass's count is still there for the counter, and
    // reset in each pass so that it does not add up.
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t i = 0; i < segments.size(); i += 2) {
            KtGePoint3d point;
            if (segments[i].intersectWith(segments[i + 1], point))
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["points"] = found;
}

} // namespace

// One iteration covers all 10,000 pairs, hence milliseconds.
BENCHMARK(intersectBenchEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(intersectBenchLineEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(intersectBenchSegments)->Unit(benchmark::kMillisecond);
