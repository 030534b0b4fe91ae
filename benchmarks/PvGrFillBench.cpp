// A full-screen gradient fill: one fill hatch record with a "LINEAR" red-to-blue description
// whose loop covers a 1920 × 1080 screen, replayed through the screen buffer renderer (the
// gradient renderer computes the image and the Qt painter clips it to the loop). Against it a
// QLinearGradient over the same rectangle, filled with a plain QPainter on a QImage.
#include "KtCmColor.h"
#include "KtGeMatrix3d.h"
#include "PvDoDrawInfo.h"
#include "PvDoFillHatchRecord.h"
#include "PvGrBenchScreen.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGsTestFakes.h"
#include "PvTagFillOutInfo.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

constexpr int kFillWidth = 1920;
constexpr int kFillHeight = 1080;

PvDoFillHatchRecord *newScreenFill()
{
    auto *record = new PvDoFillHatchRecord;
    auto *info = new PvTagFillOutInfo;
    info->kind = PvTagFillOutInfo::kGradient;
    info->setGradientName(L"LINEAR");
    KtCmColor colors[2];
    (void)colors[0].setRGB(255, 0, 0);
    (void)colors[1].setRGB(0, 0, 255);
    info->setColors(colors, 2);
    record->setFillOutInfo(info);
    const double w = kFillWidth, h = kFillHeight;
    record->setVertexList(
            5, new KtGePoint3d[5]{{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, 0}});
    return record;
}

void BM_FillHatchRecordLinearFullScreen(benchmark::State &state)
{
    PvGrBenchScreen screen(kFillWidth, kFillHeight, 2, KtGeMatrix3d());
    PvGrQtPainterBufferRenderer &renderer = screen.renderer;
    PvFakeGsView &view = screen.view;
    PvDoDrawInfo &info = screen.info;
    PvDoFillHatchRecord *record = newScreenFill();
    for (auto _ : state) {
        renderer.clear();
        renderer.beginDraw(&view);
        record->draw(info);
        renderer.endDraw();
        benchmark::DoNotOptimize(renderer.memoryBits()[0]);
    }
    // The middle of a red-to-blue ramp is purple; black would mean nothing was painted.
    const auto *pixels = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const std::uint32_t middle = pixels[kFillHeight / 2 * kFillWidth + kFillWidth / 2] & 0xFFFFFFu;
    if (middle == 0)
        state.SkipWithError("the fill painted nothing");
    delete record;
    state.SetItemsProcessed(state.iterations() * kFillWidth * kFillHeight);
}

void BM_QPainterLinearGradientFullScreen(benchmark::State &state)
{
    QImage image(kFillWidth, kFillHeight, QImage::Format_ARGB32_Premultiplied);
    QLinearGradient gradient(0, kFillHeight / 2.0, kFillWidth, kFillHeight / 2.0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    for (auto _ : state) {
        image.fill(0xFF000000u);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, kFillWidth, kFillHeight), QBrush(gradient));
        painter.end();
        benchmark::DoNotOptimize(image.constBits()[0]);
    }
    state.SetItemsProcessed(state.iterations() * kFillWidth * kFillHeight);
}

} // namespace

BENCHMARK(BM_FillHatchRecordLinearFullScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterLinearGradientFullScreen)->Unit(benchmark::kMillisecond);
