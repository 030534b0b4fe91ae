// Drawing multilines: 10,000 four-element, ten-vertex multilines into a counting world draw,
// against drawing their element lines as plain polylines.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbMline.h"
#include "KtDbMlineStyle.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvBenchWorldDraw.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Holds 10,000 multilines and, beside them, the points of their element lines, indexed as
// multiline, element, vertex. One benchmark calls worldDraw on the multilines; the other passes
// the stored points straight to the same kind of counting draw, so the gap between them is what
// the entity adds. The constructor's order matters: the engine starts before the database is made,
// and the style joins the database before a multiline refers to it by id.
struct PvBenchCountingDrawing
{
    std::unique_ptr<KtDbDatabase> db;
    std::vector<std::unique_ptr<KtDbMline>> mlines;
    std::vector<std::vector<std::vector<KtGePoint3d>>> lines;

    PvBenchCountingDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        auto *style = new KtDbMlineStyle;
        style->initMlineStyle();
        // The element points below repeat these offsets as 1.5 - k, giving 1.5, 0.5, -0.5 and -1.5
        // for k = 0 to 3; change both together.
        for (double offset : {1.5, 0.5, -0.5, -1.5}) {
            int index = 0;
            (void)style->addElement(index, offset, KtCmColor(), KtDbObjectId(), false);
        }
        KtDbObjectId styleId;
        (void)db->addKtDbObject(styleId, style);
        (void)style->close();
        for (int m = 0; m < 10000; ++m) {
            auto mline = std::make_unique<KtDbMline>();
            (void)mline->setStyle(styleId);
            // A zigzag with steps of 3 in x and 2 in y, shifted up by m: vertex 3 of multiline 5
            // lies at (9, 7).
            for (int v = 0; v < 10; ++v)
                (void)mline->appendSeg(KtGePoint3d(v * 3.0, (v % 2) * 2.0 + m, 0.0));
            std::vector<std::vector<KtGePoint3d>> elements(4);
            for (int v = 0; v < 10; ++v)
                for (int k = 0; k < 4; ++k)
                    elements[k].push_back(mline->vertexAt(v) + mline->miterAt(v) * (1.5 - k));
            lines.push_back(elements);
            mlines.push_back(std::move(mline));
        }
    }
};

PvBenchCountingDrawing &mlineBenchDrawing()
{
    static PvBenchCountingDrawing drawing;
    return drawing;
}

void BM_MlineWorldDraw(benchmark::State &state)
{
    PvBenchCountingDrawing &drawing = mlineBenchDrawing();
    PvBenchCountingDraw draw;
    for (auto _ : state) {
        for (auto &mline : drawing.mlines)
            (void)mline->worldDraw(&draw);
    }
    // The draw is not reset between passes, so its counts cover the whole run and are divided by
    // the iterations below.
    benchmark::DoNotOptimize(draw.points);
    state.counters["polylines/iter"] = double(draw.polylines) / double(state.iterations());
}

BENCHMARK(BM_MlineWorldDraw)->Unit(benchmark::kMillisecond);

void BM_MlineElementsAsPolylines(benchmark::State &state)
{
    PvBenchCountingDrawing &drawing = mlineBenchDrawing();
    PvBenchCountingDraw draw;
    const KtGeVector3d normal = KtGeVector3d::kZAxis;
    for (auto _ : state) {
        // One pass makes 10,000 * 4 = 40,000 polyline calls of ten points each.
        for (const auto &elements : drawing.lines)
            for (const auto &line : elements)
                (void)draw.geometry().polyline(static_cast<std::uint32_t>(line.size()), line.data(),
                                               &normal, -1);
    }
    benchmark::DoNotOptimize(draw.points);
    state.counters["polylines/iter"] = double(draw.polylines) / double(state.iterations());
}

BENCHMARK(BM_MlineElementsAsPolylines)->Unit(benchmark::kMillisecond);

} // namespace
