// 1,000,000 dashes of the pattern 0.5, -0.25 applied along 10,000 lines of length 75 by the
// linetype pattern walker (one setLinetype, apply and reset per line, as the linetype engine
// drives it), against a bare loop stepping the same pattern by hand along the same lines and
// interpolating the same dash ends. A third case sends the dashes of 1,000 lines through the
// linetype engine and the world draw's line stages into display records.
#include "KtDbLinetypeTableRecord.h"
#include "KtGeLineSeg3d.h"
#include "KtGiLinetypeApplier.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDwgBenchDrawing.h"
#include "PvGiContextImpl.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGsTestFakes.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kLinetypeLines = 10000;
constexpr double kLinetypeLength = 75.0; // 100 periods: 101 dashes a line
constexpr double kLinetypeDash = 0.5;
constexpr double kLinetypeGap = 0.25;

/// The lines, each starting on its own row.
const std::vector<KtGeLineSeg3d> &linetypeLines()
{
    static const std::vector<KtGeLineSeg3d> lines = [] {
        std::vector<KtGeLineSeg3d> out;
        out.reserve(kLinetypeLines);
        for (int i = 0; i < kLinetypeLines; ++i) {
            const KtGePoint3d start(0.0, i, 0.0);
            const KtGeVector3d along(std::cos(i * 0.001), std::sin(i * 0.001), 0.0);
            out.emplace_back(start, start + along * kLinetypeLength);
        }
        return out;
    }();
    return lines;
}

const KtDbLinetypeTableRecord *dashedLinetype()
{
    static std::unique_ptr<KtDbLinetypeTableRecord> record = [] {
        dwgBenchStartRuntime();
        auto out = std::make_unique<KtDbLinetypeTableRecord>();
        out->setNumDashes(2);
        out->setDashLengthAt(0, kLinetypeDash);
        out->setDashLengthAt(1, -kLinetypeGap);
        return out;
    }();
    return record.get();
}

/// Takes the dash ends as points, as a taker drawing them would.
class DashPointTaker : public KtGiLinetypeApplier::SegTaker
{
public:
    void dot(double, std::int64_t) override {}

    void dash(double from, double to, std::int64_t) override
    {
        const KtGePoint3d a = m_pLine->evalPoint(from);
        const KtGePoint3d b = m_pLine->evalPoint(to);
        sum += b.x - a.x;
        ++dashes;
    }

    void text(double, const KtGiLinetypeDash &) override {}

    void setLine(const KtGeLineSeg3d *line) { m_pLine = line; }

    double sum = 0.0;
    long dashes = 0;

private:
    const KtGeLineSeg3d *m_pLine = nullptr;
};

void BM_LinetypeApplierAlongLines(benchmark::State &state)
{
    const std::vector<KtGeLineSeg3d> &lines = linetypeLines();
    const KtDbLinetypeTableRecord *record = dashedLinetype();
    KtGiLinetypeApplierImpl applier;
    DashPointTaker taker;
    for (auto _ : state) {
        taker.dashes = 0;
        for (const KtGeLineSeg3d &line : lines) {
            taker.setLine(&line);
            applier.setLinetype(record, 1.0);
            (void)applier.apply(&line, &taker, 0);
            applier.reset();
        }
        benchmark::DoNotOptimize(taker.sum);
    }
    state.counters["dashes"] = static_cast<double>(taker.dashes);
    state.SetItemsProcessed(state.iterations() * taker.dashes);
}

/// The floor: the layout of a dash-first pattern with alike ends, stepped by hand.
void BM_LinetypeHandSteppedAlongLines(benchmark::State &state)
{
    const std::vector<KtGeLineSeg3d> &lines = linetypeLines();
    const double period = kLinetypeDash + kLinetypeGap;
    double sum = 0.0;
    long dashes = 0;
    for (auto _ : state) {
        dashes = 0;
        for (const KtGeLineSeg3d &line : lines) {
            const KtGePoint3d start = line.startPoint();
            const KtGeVector3d along = line.endPoint() - start;
            const double length = along.length();
            const double k = std::floor(length / period + 1e-10);
            const double end = (length - (k * period - kLinetypeDash)) * 0.5;
            auto emit = [&](double from, double to) {
                const KtGePoint3d a = start + along * (from / length);
                const KtGePoint3d b = start + along * (std::min(to, length) / length);
                sum += b.x - a.x;
                ++dashes;
            };
            emit(0.0, end);
            double cur = end + kLinetypeGap;
            for (int r = 1; r < static_cast<int>(k); ++r) {
                emit(cur, cur + kLinetypeDash);
                cur += period;
            }
            emit(cur, cur + end);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["dashes"] = static_cast<double>(dashes);
    state.SetItemsProcessed(state.iterations() * dashes);
}

/// The whole road of a dashed line: engine, taker, line stages and records.
void BM_LinetypeEngineIntoRecords(benchmark::State &state)
{
    const std::vector<KtGeLineSeg3d> &lines = linetypeLines();
    const KtDbLinetypeTableRecord *record = dashedLinetype();
    PvFakeGsView view;
    view.setMode(0);
    view.setViewDir(KtGeVector3d(0, 0, 1));
    view.setViewDirOriginal(KtGeVector3d(0, 0, 1));
    view.setWcsTo2dLimit(KtGeMatrix3d::kIdentity);
    view.setViewport(0, 0, 1000, 1000);
    view.setField(100, 100);
    PvGiWorldDrawImpl sink;
    sink.setCurrentGsView(&view);
    PvGiLinetypeEngineImpl &engine = *sink.linetypeEngine();
    for (auto _ : state) {
        PvDoComplexDisplayObject object;
        sink.pushCurrentDisplayObject(&object);
        for (int i = 0; i < 1000; ++i) {
            const KtGePoint3d ends[2] = {lines[i].startPoint(), lines[i].endPoint()};
            (void)engine.tessellate(false, false, 2, ends, &sink, record, 1.0, nullptr);
        }
        sink.popCurrentDisplayObject();
        benchmark::DoNotOptimize(object.getDisplyRecordHead());
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 101);
}

} // namespace

BENCHMARK(BM_LinetypeApplierAlongLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinetypeHandSteppedAlongLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinetypeEngineIntoRecords)->Unit(benchmark::kMillisecond);
