// Replay of 1,000,000 short line entities into a 1920 × 1080 screen buffer, at full extents and
// zoomed in 10× about the centre so that most are culled: each line is a simple display object
// (a trait record of its colour and a double line record in world coordinates, as the world
// draw makes it) under one complex display object keyed by ascending handles, drawn through the
// screen renderer (the software surface draws them). Against it a bare QPainter::drawLine loop
// over the same lines on a QImage of that size, and the same lines handed straight to the
// renderer's integer polyline form, which shows what the display objects cost on top.
#include "KtDbHandleTable.h"
#include "KtGeMatrix3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGrBenchScreen.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGsTestFakes.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kScreenLines = 1000000;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

const std::vector<PvGrPoint2d<int>> &screenLines()
{
    static const std::vector<PvGrPoint2d<int>> lines = [] {
        std::vector<PvGrPoint2d<int>> out;
        out.reserve(2 * kScreenLines);
        std::mt19937 random(1057);
        std::uniform_int_distribution<int> x(0, kScreenWidth - 1), y(0, kScreenHeight - 1),
                d(-40, 40);
        for (int i = 0; i < kScreenLines; ++i) {
            const int x0 = x(random), y0 = y(random);
            out.push_back({x0, y0});
            out.push_back({x0 + d(random), y0 + d(random)});
        }
        return out;
    }();
    return lines;
}

// Drawing space to device pixels: the identity, or 10× about the screen's centre.
KtGeMatrix3d screenMatrix(double zoom)
{
    KtGeMatrix3d m;
    m(0, 0) = zoom;
    m(1, 1) = zoom;
    m(0, 3) = kScreenWidth / 2.0 * (1.0 - zoom);
    m(1, 3) = kScreenHeight / 2.0 * (1.0 - zoom);
    return m;
}

// The lines as display objects under one root; the stubs give them ascending handles.
struct ScreenEntities
{
    KtDbHandleTable table{nullptr};
    PvDoComplexDisplayObject root;

    ScreenEntities()
    {
        const std::vector<PvGrPoint2d<int>> &lines = screenLines();
        KtCmEntityColor red;
        (void)red.setColorIndex(1);
        for (int i = 0; i < kScreenLines; ++i) {
            auto *line = new PvDoSimpleDisplayObject;
            auto *trait = new PvDoTraitRecord;
            trait->setColor(red);
            line->addWorldDrawRecord(trait);
            auto *record = new PvDoLine2dDoubleRecord;
            const KtGePoint3d points[2] = {KtGePoint3d(lines[2 * i].x, lines[2 * i].y, 0),
                                           KtGePoint3d(lines[2 * i + 1].x, lines[2 * i + 1].y, 0)};
            record->setVertexList(2, points);
            line->addWorldDrawRecord(record);
            KtDbHandle h;
            root.addWorldDrawDisplayObject(table.allocStub(h), line);
        }
    }
};

ScreenEntities &screenEntities()
{
    static std::unique_ptr<ScreenEntities> entities(new ScreenEntities);
    return *entities;
}

void replayDisplayObjects(benchmark::State &state, double zoom)
{
    ScreenEntities &entities = screenEntities();
    PvGrBenchScreen screen(kScreenWidth, kScreenHeight, 0, screenMatrix(zoom));
    PvGrQtPainterBufferRenderer &renderer = screen.renderer;
    PvFakeGsView &view = screen.view;
    PvDoDrawInfo &info = screen.info;
    for (auto _ : state) {
        renderer.clear();
        renderer.beginDraw(&view);
        entities.root.draw(info, nullptr);
        renderer.endDraw();
        benchmark::DoNotOptimize(renderer.memoryBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * kScreenLines);
}

void replayThroughRenderer(benchmark::State &state, double zoom)
{
    const std::vector<PvGrPoint2d<int>> &lines = screenLines();
    PvGrBenchScreen screen(kScreenWidth, kScreenHeight, 0, screenMatrix(zoom));
    PvGrQtPainterBufferRenderer &renderer = screen.renderer;
    PvFakeGsView &view = screen.view;
    for (auto _ : state) {
        renderer.clear();
        renderer.beginDraw(&view);
        renderer.setPen(0x0000FF, 1, 0, 0);
        for (int i = 0; i < kScreenLines; ++i)
            renderer.polylineOut(&lines[2 * i], 2, false);
        renderer.endDraw();
        benchmark::DoNotOptimize(renderer.memoryBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * kScreenLines);
}

void drawWithQPainter(benchmark::State &state, double zoom)
{
    const std::vector<PvGrPoint2d<int>> &lines = screenLines();
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    const KtGeMatrix3d m = screenMatrix(zoom);
    for (auto _ : state) {
        image.fill(0xFF000000u);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 0));
        painter.setTransform(QTransform(m(0, 0), 0, 0, m(1, 1), m(0, 3), m(1, 3)));
        for (int i = 0; i < kScreenLines; ++i)
            painter.drawLine(lines[2 * i].x, lines[2 * i].y, lines[2 * i + 1].x,
                             lines[2 * i + 1].y);
        painter.end();
        benchmark::DoNotOptimize(image.constBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * kScreenLines);
}

void BM_DisplayObjectsFullExtents(benchmark::State &state)
{
    replayDisplayObjects(state, 1.0);
}

void BM_DisplayObjectsZoom10(benchmark::State &state)
{
    replayDisplayObjects(state, 10.0);
}

void BM_ScreenRendererFullExtents(benchmark::State &state)
{
    replayThroughRenderer(state, 1.0);
}

void BM_QPainterDrawLineFullExtents(benchmark::State &state)
{
    drawWithQPainter(state, 1.0);
}

void BM_ScreenRendererZoom10(benchmark::State &state)
{
    replayThroughRenderer(state, 10.0);
}

void BM_QPainterDrawLineZoom10(benchmark::State &state)
{
    drawWithQPainter(state, 10.0);
}

} // namespace

BENCHMARK(BM_DisplayObjectsFullExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenRendererFullExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLineFullExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayObjectsZoom10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenRendererZoom10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLineZoom10)->Unit(benchmark::kMillisecond);
