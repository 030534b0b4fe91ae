// One frame of an interactive zoom or pan as the user sees it: the graphics object's wheel zoom
// about the centre of a 1920 × 1080 screen device (a notch in, then a notch out, so that the view
// stays where its cache holds; or out first, which brings the edges into view) or its pan by 10 pixels (back and forth), followed by the device's
// update, which moves the picture of the last full update as the camera moved and draws from the
// cached display objects only what comes into view. On 3_us_main.dxf of the corpus,
// the mixed drawing (200,000 entities) and 1,000,000 lines, against a bare QPainter::drawLine
// loop over the 1,000,000 lines. A frame that regenerated the view, or a motion the view
// refused, ends the benchmark with an error, so that it is never timed as fast.
#include "KtDbDatabase.h"
#include "PvUpdateBenchScreen.h"
#include "TavoGraphics.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

enum class Motion { kZoom, kZoomOut, kPan };

/// The corpus drawing, read once; null when it is missing or does not read.
RegenDrawing *wheelPanCorpusDrawing()
{
    static const std::unique_ptr<RegenDrawing> drawing = [] {
        auto loaded = std::make_unique<RegenDrawing>();
        dwgBenchStartRuntime();
        const std::string path =
                std::string(PV_CORPUS_DIR) + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf";
        auto db = std::make_unique<KtDbDatabase>(false, true);
        const std::wstring wide(path.begin(), path.end());
        if (db->dxfIn(wide.c_str()) == Tavo::eOk) {
            loaded->db = std::move(db);
            loaded->collect();
        }
        return loaded;
    }();
    return drawing->db && !drawing->ids.empty() ? drawing.get() : nullptr;
}

RegenDrawing *wheelPanMixedDrawing()
{
    static const std::unique_ptr<RegenDrawing> drawing = [] {
        auto loaded = std::make_unique<RegenDrawing>();
        if (regenMixedFile().made)
            loaded->db = regenMixedLoad();
        if (loaded->db)
            loaded->collect();
        return loaded;
    }();
    return drawing->db && !drawing->ids.empty() ? drawing.get() : nullptr;
}

/// The frames of motion on drawing, each motion followed by the device's update.
void wheelPanFrames(benchmark::State &state, RegenDrawing *drawing, Motion motion)
{
    if (!drawing) {
        state.SkipWithError("the drawing could not be had");
        return;
    }
    UpdateScreen screen(*drawing->db, drawing->extents);
    if (screen.error) {
        state.SkipWithError(screen.error);
        return;
    }
    if (screen.update() != UpdateAnswer::kDrawn || !screen.root()) {
        state.SkipWithError("the first update cached nothing");
        return;
    }
    PvDoDisplayObject *cached = screen.root();
    TavoGraphics graphics;
    graphics.setActiveGsView(screen.view);
    const int cx = kRegenWidth / 2, cy = kRegenHeight / 2;
    graphics.setLastMousePoint(cx, cy);
    bool forth = true;
    for (auto _ : state) {
        int answer = 0;
        if (motion == Motion::kZoom)
            answer = graphics.zoom(forth ? 120 : -120, cx, cy);
        else if (motion == Motion::kZoomOut)
            answer = graphics.zoom(forth ? -120 : 120, cx, cy);
        else
            answer = graphics.dolly(forth ? cx + 10 : cx, forth ? cy + 10 : cy);
        forth = !forth;
        if (answer != 0) {
            state.SkipWithError("the view refused the motion");
            break;
        }
        if (screen.update() != UpdateAnswer::kDrawn) {
            state.SkipWithError("the update after the motion answered false");
            break;
        }
    }
    if (screen.root() != cached)
        state.SkipWithError("a motion regenerated the view");
    else if (!screen.somethingPainted())
        state.SkipWithError("the frames left the image blank");
    (void)graphics.killIntelliTimer();
    graphics.setActiveGsView(nullptr);
    state.counters["entities"] = static_cast<double>(drawing->ids.size());
}

void BM_WheelZoomFrameCorpus(benchmark::State &state)
{
    wheelPanFrames(state, wheelPanCorpusDrawing(), Motion::kZoom);
}

void BM_PanFrameCorpus(benchmark::State &state)
{
    wheelPanFrames(state, wheelPanCorpusDrawing(), Motion::kPan);
}

void BM_WheelZoomFrameMixed(benchmark::State &state)
{
    wheelPanFrames(state, wheelPanMixedDrawing(), Motion::kZoom);
}

void BM_WheelZoomOutFrameMixed(benchmark::State &state)
{
    wheelPanFrames(state, wheelPanMixedDrawing(), Motion::kZoomOut);
}

void BM_PanFrameMixed(benchmark::State &state)
{
    wheelPanFrames(state, wheelPanMixedDrawing(), Motion::kPan);
}

void BM_WheelZoomFrameLines(benchmark::State &state)
{
    wheelPanFrames(state, &regenLines(), Motion::kZoom);
}

void BM_WheelZoomOutFrameLines(benchmark::State &state)
{
    wheelPanFrames(state, &regenLines(), Motion::kZoomOut);
}

void BM_PanFrameLines(benchmark::State &state)
{
    wheelPanFrames(state, &regenLines(), Motion::kPan);
}

void BM_QPainterDrawLine(benchmark::State &state)
{
    regenDrawLinesWithQPainter(state);
}

} // namespace

BENCHMARK(BM_WheelZoomFrameCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFrameCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelZoomFrameMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelZoomOutFrameMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFrameMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelZoomFrameLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelZoomOutFrameLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFrameLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLine)->Unit(benchmark::kMillisecond);
