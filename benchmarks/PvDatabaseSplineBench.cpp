// Drawing a spline through 1,000 fit points, against sampling its curve alone with the same
// deviation: the drawing's own cost is what lies between the two.
#include "KtDbPredefinedClasses.h"
#include "KtDbSpline.h"
#include "KtGeInterval.h"
#include "KtGeNurbCurve3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtRxModuleGlobal.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

/// Takes the polylines and keeps only their point count.
class SplineBenchSink : public KtGiBaseVectorizer
{
public:
    bool polyline(std::uint32_t count, const KtGePoint3d *, const KtGeVector3d *,
                  std::int64_t) const override
    {
        points += count;
        return false;
    }

    mutable std::uint64_t points = 0;
};

std::unique_ptr<KtDbSpline> splineBenchSpline()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtArray<KtGePoint3d> points;
    for (int i = 0; i < 1000; ++i)
        points.append(KtGePoint3d(i * 0.1, std::sin(i * 0.05), 0.0));
    return std::make_unique<KtDbSpline>(points);
}

void BM_SplineWorldDraw(benchmark::State &state)
{
    const std::unique_ptr<KtDbSpline> spline = splineBenchSpline();
    SplineBenchSink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(spline->worldDraw(&sink));
    state.counters["points"] = static_cast<double>(sink.points) / state.iterations();
}

BENCHMARK(BM_SplineWorldDraw);

void BM_SplineSamplePointsAlone(benchmark::State &state)
{
    const std::unique_ptr<KtDbSpline> spline = splineBenchSpline();
    const KtGeNurbCurve3d *curve = spline->nurbCurve3d();
    SplineBenchSink sink;
    const double deviation = sink.deviation(kKtGiMaxDevForCurve, curve->controlPointAt(0));
    KtGeInterval range;
    curve->getInterval(range);
    KtArray<KtGePoint3d> samples(1024);
    KtArray<double> params(1024);
    for (auto _ : state) {
        samples.setLogicalLength(0);
        params.setLogicalLength(0);
        curve->getSamplePoints(range.lowerBound(), range.upperBound(), deviation, samples, params);
        benchmark::DoNotOptimize(samples.asArrayPtr());
    }
    state.counters["points"] = samples.length();
}

BENCHMARK(BM_SplineSamplePointsAlone);

} // namespace
