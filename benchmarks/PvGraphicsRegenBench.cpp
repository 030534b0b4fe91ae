// Regeneration of in-memory drawings through the world draw under a view zoomed to them, each
// against the floor it is read against:
// - 1,000,000 short LINE regenerated into display objects and replayed into a 1920 × 1080 screen
//   buffer, against a bare QPainter::drawLine loop over the same lines on a QImage of that size;
//   the replay of the regenerated objects alone shows what the regeneration adds;
// - 100,000 full circles of radius 50 pixels likewise, against QPainter::drawEllipse;
// - one wide 2D polyline of 10,000 vertices in a database regenerated and replayed, and
//   regenerated alone;
// - the mixed drawing of the load benchmarks (200,000 entities in the shares of a real plan)
//   regenerated into records, against loading its text DXF with dxfIn alone.
// Every regeneration opens each entity for read, regenerates it through internalDraw into a
// display object under one root, stores its extents in a display-object manager and closes it.
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGraphicsBenchDrawings.h"
#include "PvGsTestFakes.h"

#include <QPainter>

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRegenCircles = 100000;
constexpr double kRegenRadius = 50.0;
constexpr int kRegenPolylineVertices = 10000;

RegenDrawing &regenCircles()
{
    static std::unique_ptr<RegenDrawing> drawing = [] {
        std::mt19937 &random = regenRandom();
        const int r = static_cast<int>(kRegenRadius);
        std::uniform_int_distribution<int> x(r + 1, kRegenWidth - r - 2),
                y(r + 1, kRegenHeight - r - 2);
        return regenDrawingOf(kRegenCircles, [&](int) {
            return new KtDbCircle(KtGePoint3d(x(random), y(random), 0), KtGeVector3d::kZAxis,
                                  kRegenRadius);
        });
    }();
    return *drawing;
}

/// One 2D polyline of width 2 zigzagging across the screen, its vertices made before it joins
/// the drawing.
RegenDrawing &regen2dPolyline()
{
    static std::unique_ptr<RegenDrawing> drawing = regenDrawingOf(1, [](int) {
        auto *polyline = new KtDb2dPolyline;
        for (int i = 0; i < kRegenPolylineVertices; ++i) {
            const KtGePoint3d p(10.0 + i * (kRegenWidth - 20.0) / kRegenPolylineVertices,
                                i % 2 == 0 ? 300.0 : 700.0, 0.0);
            (void)polyline->appendVertex(new KtDb2dVertex(p, 0.0, 2.0, 2.0));
        }
        return polyline;
    });
    return *drawing;
}

/// A 1920 × 1080 screen buffer with a view zoomed to box over db's layers, and the world draw
/// regenerating for it.
struct RegenScreen
{
    PvFakeGsDevice device;
    PvGrQtDoubleBufferImage *buffer = new PvGrQtDoubleBufferImage(nullptr); // the renderer's
    PvGrQtPainterBufferRenderer renderer{buffer};
    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;

    RegenScreen(KtDbDatabase &db, const KtGeExtents3d &box, double margin)
    {
        device.setSize(kRegenWidth, kRegenHeight);
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        renderer.create(kRegenWidth, kRegenHeight, buffer->getHPalette());
        view.setDevice(&device);
        view.zoomToExtents(box, kRegenWidth, kRegenHeight, margin);
        view.setLayersOf(db);
        worldDraw.setCurrentGsView(&view);
        worldDraw.setDisplayObjectManager(&manager);
        worldDraw.context()->setDatabase(&db);
    }

    /// Every entity of drawing regenerated under a new root, with room for every entity's
    /// extents made first, as a view's regeneration makes it.
    std::unique_ptr<PvDoComplexDisplayObject> regenerate(const RegenDrawing &drawing)
    {
        manager.reserveDrawableExtents(drawing.ids.size());
        return pvBenchRegenerate(worldDraw, drawing.ids);
    }

    void replay(PvDoDisplayObject &root)
    {
        PvDoDrawInfo &info = *view.drawInfo();
        info.setGsView(&view, KtGeMatrix3d());
        info.renderer = &renderer;
        info.view = &view;
        info.worldDraw = &worldDraw;
        renderer.clear();
        renderer.beginDraw(&view);
        root.draw(info, nullptr);
        renderer.endDraw();
        benchmark::DoNotOptimize(renderer.memoryBits()[0]);
    }
};

void regenAndReplay(benchmark::State &state, RegenDrawing &drawing)
{
    RegenScreen screen(*drawing.db, kRegenScreen, 1.0);
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
        screen.replay(*root);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

void replayOnly(benchmark::State &state, RegenDrawing &drawing)
{
    RegenScreen screen(*drawing.db, kRegenScreen, 1.0);
    std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
    for (auto _ : state)
        screen.replay(*root);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

void BM_RegenLinesAndReplay(benchmark::State &state)
{
    regenAndReplay(state, regenLines());
}

void BM_ReplayRegeneratedLines(benchmark::State &state)
{
    replayOnly(state, regenLines());
}

void BM_QPainterDrawLine(benchmark::State &state)
{
    regenDrawLinesWithQPainter(state);
}

void BM_Regen2dPolylineAndReplay(benchmark::State &state)
{
    regenAndReplay(state, regen2dPolyline());
}

// The regeneration alone: filling the wide outlines dominates the replay.
void BM_Regen2dPolyline(benchmark::State &state)
{
    RegenDrawing &drawing = regen2dPolyline();
    RegenScreen screen(*drawing.db, kRegenScreen, 1.0);
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
}

void BM_RegenCirclesAndReplay(benchmark::State &state)
{
    regenAndReplay(state, regenCircles());
}

void BM_ReplayRegeneratedCircles(benchmark::State &state)
{
    replayOnly(state, regenCircles());
}

void BM_QPainterDrawEllipse(benchmark::State &state)
{
    static const std::vector<QPointF> centres =
            regenReadEach<KtDbCircle, QPointF>(regenCircles().ids, [](const KtDbCircle &circle) {
                return regenPixel(circle.center());
            });
    drawWithQPainter(state, static_cast<long>(centres.size()), [](QPainter &painter) {
        for (const QPointF &centre : centres)
            painter.drawEllipse(centre, kRegenRadius, kRegenRadius);
    });
}

void BM_MixedDrawingRegen(benchmark::State &state)
{
    if (!regenMixedFile().made) {
        state.SkipWithError("the mixed drawing was not made");
        return;
    }
    RegenDrawing drawing;
    drawing.db = regenMixedLoad();
    if (!drawing.db) {
        state.SkipWithError("the mixed drawing did not load");
        return;
    }
    drawing.collect();
    RegenScreen screen(*drawing.db, drawing.extents, 0.95);
    for (auto _ : state) {
        std::unique_ptr<PvDoComplexDisplayObject> root = screen.regenerate(drawing);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

void BM_MixedDrawingDxfIn(benchmark::State &state)
{
    if (!regenMixedFile().made) {
        state.SkipWithError("the mixed drawing was not made");
        return;
    }
    const long entities = benchTimeLoads(
            state, [] { return regenMixedLoad(); }, "the mixed drawing did not load");
    if (state.error_occurred())
        return;
    state.SetItemsProcessed(state.iterations() * entities);
}

} // namespace

BENCHMARK(BM_RegenLinesAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRegeneratedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenCirclesAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayRegeneratedCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen2dPolylineAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regen2dPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedDrawingDxfIn)->Unit(benchmark::kMillisecond);
