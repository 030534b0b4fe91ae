// A window search of the model-space index over 1,000,000 short lines spread over a square of
// 10,000 units, against a linear scan of the same extents with the same inside test. The window
// is 1/100, 1/10 or 1/2 of the square's width on both axes.
#include "KtDbHandleTable.h"
#include "KtGeContext.h"
#include "TavoSpaceIndexTree.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// Fills a handle table, a plain list and the index tree with the same ids and extents, then
// answers the same window query from the tree and from the list. The data is built once and shared
// by both benchmarks and all window sizes. The tree's query lives in its context, so a search must
// set the context before it runs. Equal "found" counters for one window size show that both ways
// agree.
constexpr int kIndexBenchEntries = 1000000;
constexpr double kIndexBenchSide = 10000;

struct IndexBenchData
{
    // Declared before the tree, so it is destroyed after it: the tree's links hang on stubs that
    // this table allocates.
    KtDbHandleTable table{nullptr};
    std::vector<std::pair<KtDbObjectId, PvGsExtents3d>> entries;
    TavoModelSpaceIndexTree tree{KtDbObjectId()};

    IndexBenchData()
    {
        // The fixed seed gives each run the same sequence of numbers.
        std::mt19937 random(1);
        std::uniform_real_distribution<double> at(-kIndexBenchSide / 2, kIndexBenchSide / 2);
        std::uniform_real_distribution<double> length(0, 20);
        entries.reserve(kIndexBenchEntries);
        for (int i = 0; i < kIndexBenchEntries; ++i) {
            KtDbHandle h;
            const KtDbObjectId id = table.allocStub(h);
            const double x = at(random), y = at(random);
            const PvGsExtents3d e(x, y, 0, x + length(random), y + length(random), 0);
            entries.emplace_back(id, e);
            tree.insert(id, e);
        }
    }

    ~IndexBenchData()
    {
        // The links go before the stubs they hang on.
        if (tree.root)
            tree.root->eraseIndex(&tree.context);
        tree.root = nullptr;
    }
};

IndexBenchData &indexBenchData()
{
    static std::unique_ptr<IndexBenchData> data(new IndexBenchData);
    return *data;
}

PvGsExtents3d indexBenchWindow(benchmark::State &state)
{
    // Argument 100 gives 10000 / 100 / 2 = 50, so the window spans x 73 to 173 and y -127 to -27.
    // About 81 lines lie fully inside it.
    const double half = kIndexBenchSide / state.range(0) / 2;
    return PvGsExtents3d(-half + 123, -half - 77, -1, half + 123, half - 77, 1);
}

void BM_SpaceIndexWindowSearch(benchmark::State &state)
{
    IndexBenchData &data = indexBenchData();
    data.tree.context.queryExtents = indexBenchWindow(state);
    data.tree.context.insideOnly = true;
    data.tree.context.testExtents = true;
    KtArray<KtDbObjectId> out(1024);
    for (auto _ : state) {
        // Emptied in each pass, so "found" is the count of the last pass and not a sum.
        out.setLogicalLength(0);
        benchmark::DoNotOptimize(data.tree.root->search(out, &data.tree.context));
    }
    state.counters["found"] = out.length();
}

void BM_LinearExtentsScan(benchmark::State &state)
{
    IndexBenchData &data = indexBenchData();
    const PvGsExtents3d window = indexBenchWindow(state);
    const double tol = KtGeContext::gTol.pointTol();
    KtArray<KtDbObjectId> out(1024);
    for (auto _ : state) {
        out.setLogicalLength(0);
        for (const auto &[id, e] : data.entries) {
            // Both corners must lie in the window on all three axes, within the tolerance; a line
            // that merely crosses the border is not counted.
            bool inside = true;
            for (int a = 0; a < 3; ++a)
                inside = inside && e.minPoint[a] >= window.minPoint[a] - tol
                         && e.maxPoint[a] <= window.maxPoint[a] + tol;
            if (inside)
                out.append(id);
        }
        benchmark::DoNotOptimize(out.length());
    }
    state.counters["found"] = out.length();
}

} // namespace

BENCHMARK(BM_SpaceIndexWindowSearch)->Arg(100)->Arg(10)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearExtentsScan)->Arg(100)->Arg(10)->Arg(2)->Unit(benchmark::kMicrosecond);
