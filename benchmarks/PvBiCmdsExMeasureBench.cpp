// Entity measurement: entityLength through the measurement extension of each of the 10,052
// lines of a corpus drawing (the extension fetched from the line's class as the AREA command
// does), against the plain distance between the line's two ends. Each pair is timed twice: with
// every line opened and closed around the measurement, and over lines held open, which leaves
// only the fetch and the call. Read the ratios from medians of repeated runs
// (--benchmark_repetitions=5).
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExBenchDrawing.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The corpus drawing, the ids of the lines of its model space and, for the second pair, the
// lines held open for read.
struct MeasureBenchDrawing
{
    KtDbDatabase db{false, true};
    std::vector<KtDbObjectId> ids;
    std::vector<KtDbLine *> open;
    bool ok = false;

    MeasureBenchDrawing()
    {
        if (!biCmdsExBenchCorpusLines(db, ids))
            return;
        for (const KtDbObjectId &id : ids) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) == Tavo::eOk)
                open.push_back(static_cast<KtDbLine *>(object));
        }
        ok = !ids.empty() && open.size() == ids.size();
    }

    ~MeasureBenchDrawing()
    {
        for (KtDbLine *line : open)
            (void)line->close();
    }
};

MeasureBenchDrawing &measureBenchDrawing()
{
    static bool started = false;
    if (!started) {
        biCmdsExBenchStartClasses();
        biCmdsExBenchAttachMeasurement();
        started = true;
    }
    static MeasureBenchDrawing drawing;
    return drawing;
}

double measureBenchByExtension(const KtDbEntity *entity)
{
    const auto *pe =
            static_cast<KtDbEntityInternalBasePE *>(entity->x(KtDbEntityInternalBasePE::desc()));
    double length = 0.0;
    (void)pe->entityLength(entity, length);
    return length;
}

double measureBenchByEnds(const KtDbEntity *entity)
{
    const KtDbLine *line = KtDbLine::cast(entity);
    return line->startPoint().distanceTo(line->endPoint());
}

template <double (*MEASURE)(const KtDbEntity *)> void measureBenchOpening(benchmark::State &state)
{
    MeasureBenchDrawing &drawing = measureBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    // The lines are held open by the other pair; close them for this one.
    for (KtDbLine *line : drawing.open)
        (void)line->close();
    for (auto _ : state) {
        double sum = 0.0;
        for (const KtDbObjectId &id : drawing.ids) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            sum += MEASURE(static_cast<KtDbEntity *>(object));
            (void)object->close();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.ids.size()));
    state.counters["lines"] = static_cast<double>(drawing.ids.size());
    for (std::size_t i = 0; i < drawing.ids.size(); ++i) {
        KtDbObject *object = nullptr;
        (void)ktdbOpenKtDbObject(object, drawing.ids[i], KtDb::kForRead);
        drawing.open[i] = static_cast<KtDbLine *>(object);
    }
}

template <double (*MEASURE)(const KtDbEntity *)> void measureBenchOpen(benchmark::State &state)
{
    MeasureBenchDrawing &drawing = measureBenchDrawing();
    if (!drawing.ok) {
        state.SkipWithError("the corpus drawing was not found");
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (const KtDbLine *line : drawing.open)
            sum += MEASURE(line);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.open.size()));
    state.counters["lines"] = static_cast<double>(drawing.open.size());
}

void lengthThroughTheExtensionOpening(benchmark::State &state)
{
    measureBenchOpening<measureBenchByExtension>(state);
}

void distanceOfTheEndsOpening(benchmark::State &state)
{
    measureBenchOpening<measureBenchByEnds>(state);
}

void lengthThroughTheExtensionOpen(benchmark::State &state)
{
    measureBenchOpen<measureBenchByExtension>(state);
}

void distanceOfTheEndsOpen(benchmark::State &state)
{
    measureBenchOpen<measureBenchByEnds>(state);
}

} // namespace

BENCHMARK(lengthThroughTheExtensionOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(distanceOfTheEndsOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(lengthThroughTheExtensionOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(distanceOfTheEndsOpen)->Unit(benchmark::kMicrosecond);
