// A move of the drawing cursor: the graphics object's updateCursorDisplay (x, y), which erases
// the cross-hair with its pick box where it was and draws it at the new position, by
// exclusive-or, through the cursor's short-term drawables, the view's screen renderer and the
// Qt renderer of the graphics system's screen device. The device is 1920 x 1080 pixels and shows
// the mixed benchmark drawing (200,000 entities in a real plan's shares of lines, polylines,
// texts, arcs, circles and block references on 20 layers), regenerated once, zoomed to its
// extents.
//
// Against it what one would write instead: the same hairs and box erased and drawn with a
// QPainter in exclusive-or mode straight onto a QImage of the same size.
//
// The positions are a fixed walk of 512 points over the view, each one away from the one
// before, so that every call moves the cursor. Counters: microseconds per move of each pass and
// their ratio (cursor over bare), the strokes the cursor drew per move, and the seconds it took
// to make and show the drawing.
#include "PvCursorBenchScreen.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCursorBenchWidth = 1920;
constexpr int kCursorBenchHeight = 1080;
constexpr int kCursorBenchPoints = 512;

using CursorBenchClock = std::chrono::steady_clock;

/// The graphics object of the benchmark's document, which shows the cursor's hairs and box.
class CursorBenchGraphics : public PvCursorBenchGraphics
{
public:
    /// The cursor's hair i (0 X, 1 Y) as offsets from its position, and its box's half size.
    const tagPOINT *hair(int i) { return cursor.crossHair().line(i); }

    int boxHalfSize() { return cursor.crossHair().halfSize(); }
};

/// The drawing, its device and view and a document showing it, made once for the process;
/// error says what failed.
struct CursorBenchScene : PvRealViewBenchScene<PvDbTestHost, CursorBenchGraphics>
{
    std::vector<std::pair<int, int>> points;
    double setupSeconds = 0.0;

    bool build();
};

// The mixed drawing shown by the 1920 x 1080 screen device and a view of model space zoomed to
// its extents, regenerated once; the graphics draws into that view.
bool CursorBenchScene::build()
{
    const auto begin = CursorBenchClock::now();
    if (!pvCursorBenchShow(*this, kCursorBenchWidth, kCursorBenchHeight))
        return false;
    // A walk over the view away from its edges, every step a move.
    for (int i = 0; i < kCursorBenchPoints; ++i)
        points.emplace_back(200 + (i * 37) % (kCursorBenchWidth - 400),
                            150 + (i * 23) % (kCursorBenchHeight - 300));
    setupSeconds = std::chrono::duration<double>(CursorBenchClock::now() - begin).count();
    return true;
}

CursorBenchScene &cursorBenchScene()
{
    static CursorBenchScene scene;
    static const bool built = scene.build();
    (void)built;
    return scene;
}

void BM_CursorMove(benchmark::State &state)
{
    CursorBenchScene &scene = cursorBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    CursorBenchGraphics &graphics = scene.graphics;
    graphics.updateCursorDisplay(scene.points.back().first, scene.points.back().second);
    if (graphics.draws == 0) {
        state.SkipWithError("the cursor drew nothing");
        return;
    }

    // The bare pass draws the cursor's own hairs and box.
    const tagPOINT h0 = graphics.hair(0)[0], h1 = graphics.hair(0)[1];
    const tagPOINT v0 = graphics.hair(1)[0], v1 = graphics.hair(1)[1];
    const int box = graphics.boxHalfSize();
    QImage target(kCursorBenchWidth, kCursorBenchHeight, QImage::Format_ARGB32_Premultiplied);
    target.fill(QColor(0, 0, 0));
    auto bareCross = [&](QPainter &painter, int x, int y) {
        painter.drawLine(x + h0.x, y + h0.y, x + h1.x, y + h1.y);
        painter.drawLine(x + v0.x, y + v0.y, x + v1.x, y + v1.y);
        const QPoint square[5] = {{x - box, y - box},
                                  {x - box, y + box},
                                  {x + box, y + box},
                                  {x + box, y - box},
                                  {x - box, y - box}};
        painter.drawPolyline(square, 5);
    };

    double cursorSeconds = 0.0, bareSeconds = 0.0;
    long long drawsBefore = graphics.draws;
    long long moves = 0;
    for (auto _ : state) {
        const auto cursorStart = CursorBenchClock::now();
        for (const auto &p : scene.points)
            graphics.updateCursorDisplay(p.first, p.second);
        const auto bareStart = CursorBenchClock::now();
        {
            QPainter painter(&target);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(QPen(QColor(255, 255, 255), 1));
            int lastX = scene.points.back().first, lastY = scene.points.back().second;
            bareCross(painter, lastX, lastY);
            for (const auto &p : scene.points) {
                bareCross(painter, lastX, lastY);
                bareCross(painter, p.first, p.second);
                lastX = p.first;
                lastY = p.second;
            }
            bareCross(painter, lastX, lastY);
        }
        const auto end = CursorBenchClock::now();
        cursorSeconds += std::chrono::duration<double>(bareStart - cursorStart).count();
        bareSeconds += std::chrono::duration<double>(end - bareStart).count();
        moves += static_cast<long long>(scene.points.size());
        benchmark::DoNotOptimize(target.constBits());
    }
    const double cursorMicros = moves > 0 ? 1e6 * cursorSeconds / double(moves) : 0.0;
    const double bareMicros = moves > 0 ? 1e6 * bareSeconds / double(moves) : 0.0;
    state.counters["cursor_us_per_move"] = cursorMicros;
    state.counters["bare_us_per_move"] = bareMicros;
    state.counters["cursor_over_bare"] = bareMicros > 0.0 ? cursorMicros / bareMicros : 0.0;
    state.counters["cursor_draws_per_move"] =
            moves > 0 ? double(graphics.draws - drawsBefore) / double(moves) : 0.0;
    state.counters["setup_s"] = scene.setupSeconds;
}

BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
