// A frame of AREA's translucent preview while the cursor is dragged: the next-point jig's update,
// which moves the free vertex of the translucent polygon of the picked points (three here) to the
// sample through the graphics object, followed by the move of the drawing cursor that every drag
// step makes (updateCursorDisplay: the cross-hair erased and drawn by exclusive-or through the
// view's screen renderer). The screen device is 1280 x 1024 pixels and shows the mixed benchmark
// drawing, regenerated once and zoomed to its extents.
//
// Against it what one would use instead: the same drag without the translucent fill, that is the
// cursor moves alone.
//
// The positions are a fixed walk of 512 points over the view, each one away from the one before.
// Counters: microseconds per frame of each pass and their ratio, the vertices of the polygon and
// the seconds it took to make and show the drawing.
#include "PvCursorBenchScreen.h"
#include "TavoRtCodes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "AreaParameters.h"
#include "UdEdAreaDragBaseJig.h"

namespace {

constexpr int kPreviewBenchWidth = 1280;
constexpr int kPreviewBenchHeight = 1024;
constexpr int kPreviewBenchPoints = 512;

using PreviewBenchClock = std::chrono::steady_clock;

using PreviewBenchGraphics = PvCursorBenchGraphics;

/// The next-point jig, whose samples the benchmark sets as a drag would.
class PreviewBenchJig : public UdEdAreaDragBaseJig
{
public:
    void setSample(const KtGePoint3d &point) { sampleContainer().set(point); }
};

struct PreviewBenchScene : PvRealViewBenchScene<PvDbTestHost, PreviewBenchGraphics>
{
    /// The walk in screen pixels and the same points in the world.
    std::vector<std::pair<int, int>> pixels;
    std::vector<KtGePoint3d> points;
    double setupSeconds = 0.0;

    bool build();
};

bool PreviewBenchScene::build()
{
    const auto begin = PreviewBenchClock::now();
    if (!pvCursorBenchShow(*this, kPreviewBenchWidth, kPreviewBenchHeight))
        return false;
    KtGeMatrix3d deviceToWorld;
    if (!view->worldToDeviceMatrix().inverse(deviceToWorld, 1e-12)) {
        error = "the view's matrix has no inverse";
        return false;
    }
    for (int i = 0; i < kPreviewBenchPoints; ++i) {
        const int x = 160 + (i * 37) % (kPreviewBenchWidth - 320);
        const int y = 120 + (i * 23) % (kPreviewBenchHeight - 240);
        pixels.emplace_back(x, y);
        points.push_back(deviceToWorld * KtGePoint3d(double(x), double(y), 0.0));
    }
    setupSeconds = std::chrono::duration<double>(PreviewBenchClock::now() - begin).count();
    return true;
}

// The scene is made for the run and taken down at its end, before the statics of the database
// library that its drawing reports to go at exit.
void BM_AreaPreviewFrameIn(benchmark::State &state, PreviewBenchScene &scene);

void BM_AreaPreviewFrame(benchmark::State &state)
{
    auto scene = std::make_unique<PreviewBenchScene>();
    (void)scene->build();
    BM_AreaPreviewFrameIn(state, *scene);
}

void BM_AreaPreviewFrameIn(benchmark::State &state, PreviewBenchScene &scene)
{
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    PreviewBenchGraphics &graphics = scene.graphics;

    // A polygon of three picked points, its preview running as after the third pick.
    AreaParameters parameters;
    parameters.addPoint(scene.points[0]);
    auto jig = std::make_unique<PreviewBenchJig>();
    jig->setParameters(parameters);
    if (jig->getReadyForDragingHandler() != RTNORM || !jig->isPreviewing()) {
        state.SkipWithError("the preview did not start");
        return;
    }
    for (int i = 1; i <= 2; ++i) {
        jig->setSample(scene.points[std::size_t(i) * 100]);
        int code = RTNORM;
        jig->doneHandler(code);
    }
    const int vertices = graphics.getAlphaPolygonVertexesCount();
    if (vertices != 3) {
        state.SkipWithError("the translucent polygon does not hold the three points");
        return;
    }

    const double frames = double(scene.points.size());
    realViewBenchAgainstBare(
            state, "preview", "frame", frames,
            [&] {
                for (std::size_t i = 0; i < scene.points.size(); ++i) {
                    jig->setSample(scene.points[i]);
                    jig->updateHandler();
                    graphics.updateCursorDisplay(scene.pixels[i].first, scene.pixels[i].second);
                }
            },
            [&] {
                for (const auto &p : scene.pixels)
                    graphics.updateCursorDisplay(p.first, p.second);
            });
    state.counters["polygon_vertices"] = vertices;
    state.counters["setup_s"] = scene.setupSeconds;

    int done = RTNONE;
    jig->doneHandler(done);
    jig.reset();
}

BENCHMARK(BM_AreaPreviewFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
