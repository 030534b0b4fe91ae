// Picking and window selection of the graphics object over a large drawing: pickEntityInViewPort
// per pick point and windowSelect per window, over a plan of 1,000,000 entities in a real plan's
// shares (LINE, LWPOLYLINE, TEXT, ARC, CIRCLE and references of 8 small blocks) on 20 layers; the
// texts are in the system's DejaVu Sans, so that they have extents as a plan's texts with their
// fonts do. The graphics system's screen device and a view of model space show it, regenerated so
// that the device's spatial index holds it; the graphics object asks that view, as the
// application does. Two views: zoomed to the extents and 20 times closer.
//
// Against it the bare pass a programmer would write instead: loop over every entity's box and
// keep those that meet the pick box (the topmost, that is the last drawn, is picked), or that lie
// inside the window (dragged to the right) or meet it (dragged to the left).
//
// The pick points are a fixed, seeded set of 200 (half on lines' midpoints, half anywhere on the
// view), the windows 60 of 80 by 60 pixels (half dragged each way). Before timing, the lines a
// window dragged to the right selects must be exactly the lines whose boxes lie inside it, and
// every entity a pick on a line's midpoint selects must meet the bare pass's pick box; otherwise
// the run stops with a message. Counters: the microseconds per pick and per window of each pass,
// their ratios (bare over graphics), what each found, and the seconds it took to make the drawing
// and show it.
#include "PvRealViewBenchScene.h"
#include "TavoNameToRegVarLink.h"
#include "TavoSelectSet.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPickBenchEntities = 1000000;
/// PICKBOX while picking: half the side of the pick box, in pixels.
constexpr short kPickBenchPickBox = 3;
constexpr int kPickBenchWindowWidth = 80;
constexpr int kPickBenchWindowHeight = 60;
constexpr int kPickBenchPoints = 200;
constexpr int kPickBenchWindows = 60;
/// Cells of 40 by 40 units, this many to a row, 40 entities to a cell.
constexpr int kPickBenchColumns = 160;

using PickBenchClock = std::chrono::steady_clock;

/// What the bare pass knows of an entity: its id and box, and for a line its ends.
struct PickBenchBox
{
    KtDbObjectId id;
    double minX, minY, maxX, maxY;
    bool line;
    double x1, y1, x2, y2;
};

/// A window in screen pixels: the corner the drag started at and the one it ended at.
struct PickBenchWindow
{
    KtGePoint3d from, to;
};

/// The drawing, its view and a document showing it, made once for the process; error says what
/// failed.
struct PickBenchScene : PvRealViewBenchScene<PlanBenchFontHost, PvRealViewBenchGraphics>
{
    std::vector<PickBenchBox> boxes;
    std::vector<int> lines;

    std::vector<KtGePoint3d> points;      // screen pixels
    std::vector<bool> onLine;             // whether the point is a line's midpoint
    std::vector<PickBenchWindow> windows; // screen pixels
    double setupSeconds = 0.0;

    bool build();
    bool fill();
    /// The view at factor (about the middle of the plan), and the places made anew for it.
    void zoomTo(int factor);
    void makePlaces();

    KtGePoint3d worldOf(const KtGePoint3d &screen) const
    {
        return graphics.viewport.scs2ucs(screen);
    }
};

bool PickBenchScene::build()
{
    const auto begin = PickBenchClock::now();
    start();
    if (!fill() || !show(kPlanBenchWidth, kPlanBenchHeight) || !selectThroughIndex() || !open())
        return false;
    setupSeconds = std::chrono::duration<double>(PickBenchClock::now() - begin).count();
    makePlaces();
    return true;
}

// The plan: cells of 40 by 40 units, kPickBenchColumns to a row, 40 entities to a cell in the
// mixed drawing's shares, every entity on one of 20 layers.
bool PickBenchScene::fill()
{
    boxes.reserve(std::size_t(kPickBenchEntities));
    error = planBenchFill(
            *db, kPickBenchColumns,
            [](int i) {
                return i < kPickBenchEntities ? PlanBenchStep::kMake : PlanBenchStep::kStop;
            },
            [this](KtDbEntity *entity, MixedBenchKind) {
                PickBenchBox box{};
                box.id = entity->objectId();
                box.line = planBenchBox(entity, box, extents);
                if (box.line)
                    lines.push_back(int(boxes.size()));
                boxes.push_back(box);
            });
    return !error;
}

void PickBenchScene::zoomTo(int factor)
{
    if (zoom(factor, middle()))
        makePlaces();
}

bool pickBenchOnScreen(const KtGePoint3d &p, double edge)
{
    return p.x > edge && p.y > edge && p.x < kPlanBenchWidth - edge
           && p.y < kPlanBenchHeight - edge;
}

// Half the pick points on the midpoints of lines shown well inside the view, half anywhere; the
// windows anywhere, every other one dragged to the left.
void PickBenchScene::makePlaces()
{
    points.clear();
    onLine.clear();
    windows.clear();
    std::mt19937 random(kPlanBenchSeed + unsigned(zoomed));
    std::vector<int> shown;
    for (int index : lines) {
        const PickBenchBox &line = boxes[std::size_t(index)];
        if (pickBenchOnScreen(screenOf((line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2), 10.0))
            shown.push_back(index);
    }
    if (shown.empty())
        return;
    std::uniform_int_distribution<std::size_t> anyLine(0, shown.size() - 1);
    while (int(points.size()) < kPickBenchPoints / 2) {
        const PickBenchBox &line = boxes[std::size_t(shown[anyLine(random)])];
        points.push_back(screenOf((line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2));
        onLine.push_back(true);
    }
    std::uniform_real_distribution<double> column(1.0, kPlanBenchWidth - 1.0);
    std::uniform_real_distribution<double> row(1.0, kPlanBenchHeight - 1.0);
    while (int(points.size()) < kPickBenchPoints) {
        points.emplace_back(column(random), row(random), 0.0);
        onLine.push_back(false);
    }
    std::uniform_real_distribution<double> left(1.0, kPlanBenchWidth - kPickBenchWindowWidth - 1.0);
    std::uniform_real_distribution<double> top(1.0,
                                               kPlanBenchHeight - kPickBenchWindowHeight - 1.0);
    for (int i = 0; i < kPickBenchWindows; ++i) {
        const KtGePoint3d a(left(random), top(random), 0.0);
        const KtGePoint3d b(a.x + kPickBenchWindowWidth, a.y + kPickBenchWindowHeight, 0.0);
        windows.push_back(i % 2 == 0 ? PickBenchWindow{a, b} : PickBenchWindow{b, a});
    }
}

PickBenchScene &pickBenchScene()
{
    static PickBenchScene scene;
    static const bool built = [] { return scene.build(); }();
    (void)built;
    return scene;
}

/// The graphics object's pick at the screen point: the id it selected, or null.
KtDbObjectId pickBenchGraphicsPick(PickBenchScene &scene, const KtGePoint3d &screen)
{
    TavoSelectSet set;
    KtDbObjectId viewportId;
    const KtGePoint3d at = scene.worldOf(screen);
    if (!scene.graphics.pickEntityInViewPort(static_cast<ITavoGsView *>(scene.view), at, &set,
                                             viewportId, nullptr)
        || set.length() < 1)
        return KtDbObjectId();
    return set.getAt(0)->mainId;
}

/// The bare pick: the last entity whose box meets the pick box about the screen point; hits
/// counts those that did.
KtDbObjectId pickBenchBarePick(const PickBenchScene &scene, const KtGePoint3d &screen, int &hits)
{
    const KtGePoint3d a = scene.worldOf(
            KtGePoint3d(screen.x - kPickBenchPickBox, screen.y - kPickBenchPickBox, 0.0));
    const KtGePoint3d b = scene.worldOf(
            KtGePoint3d(screen.x + kPickBenchPickBox, screen.y + kPickBenchPickBox, 0.0));
    const double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
    const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
    KtDbObjectId top;
    hits = 0;
    for (const PickBenchBox &box : scene.boxes) {
        if (box.maxX < lowX || box.minX > highX || box.maxY < lowY || box.minY > highY)
            continue;
        ++hits;
        top = box.id;
    }
    return top;
}

/// The graphics object's window: the entities it selected.
int pickBenchGraphicsWindow(PickBenchScene &scene, const PickBenchWindow &window,
                            std::vector<KtDbObjectId> *ids)
{
    TavoSelectSet set;
    if (!scene.graphics.windowSelect(scene.worldOf(window.from), scene.worldOf(window.to), &set,
                                     false))
        return -1;
    if (ids) {
        for (int i = 0; i < set.length(); ++i)
            ids->push_back(set.getAt(i)->mainId);
    }
    return set.length();
}

/// The bare window: the entities whose boxes lie inside it (dragged to the right) or meet it.
int pickBenchBareWindow(const PickBenchScene &scene, const PickBenchWindow &window,
                        std::vector<KtDbObjectId> &ids, bool linesOnly)
{
    const KtGePoint3d a = scene.worldOf(window.from), b = scene.worldOf(window.to);
    const bool inside = window.to.x > window.from.x;
    const double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
    const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
    ids.clear();
    for (const PickBenchBox &box : scene.boxes) {
        if (box.maxX < box.minX || (linesOnly && !box.line))
            continue;
        const bool hit = inside ? box.minX >= lowX && box.maxX <= highX && box.minY >= lowY
                                          && box.maxY <= highY
                                : !(box.maxX < lowX || box.minX > highX || box.maxY < lowY
                                    || box.minY > highY);
        if (hit)
            ids.push_back(box.id);
    }
    return int(ids.size());
}

// A window dragged to the right selects exactly the lines inside it; a pick on a line's midpoint
// selects an entity whose box meets the pick box. The run stops otherwise.
void pickBenchCheck(PickBenchScene &scene)
{
    std::vector<KtDbObjectId> lineIds;
    for (int index : scene.lines)
        lineIds.push_back(scene.boxes[std::size_t(index)].id);
    std::sort(lineIds.begin(), lineIds.end());
    int checked = 0;
    for (const PickBenchWindow &window : scene.windows) {
        if (window.to.x <= window.from.x || checked == 4)
            continue;
        std::vector<KtDbObjectId> selected, expected;
        if (pickBenchGraphicsWindow(scene, window, &selected) < 0) {
            std::fprintf(stderr, "picking: the graphics refused a window\n");
            std::exit(2);
        }
        std::vector<KtDbObjectId> selectedLines;
        for (const KtDbObjectId &id : selected)
            if (std::binary_search(lineIds.begin(), lineIds.end(), id))
                selectedLines.push_back(id);
        (void)pickBenchBareWindow(scene, window, expected, true);
        std::sort(selectedLines.begin(), selectedLines.end());
        std::sort(expected.begin(), expected.end());
        checked += expected.empty() ? 0 : 1;
        if (selectedLines != expected) {
            std::fprintf(stderr,
                         "picking: the window (%.1f, %.1f)-(%.1f, %.1f) selected %zu lines, the "
                         "bare pass finds %zu inside\n",
                         window.from.x, window.from.y, window.to.x, window.to.y,
                         selectedLines.size(), expected.size());
            std::exit(2);
        }
    }
    if (checked == 0) {
        std::fprintf(stderr, "picking: no window dragged to the right holds a line\n");
        std::exit(2);
    }
    for (std::size_t i = 0, done = 0; i < scene.points.size() && done < 8; ++i) {
        if (!scene.onLine[i])
            continue;
        ++done;
        const KtDbObjectId picked = pickBenchGraphicsPick(scene, scene.points[i]);
        int hits = 0;
        (void)pickBenchBarePick(scene, scene.points[i], hits);
        bool met = false;
        if (!picked.isNull()) {
            const KtGePoint3d a =
                    scene.worldOf(KtGePoint3d(scene.points[i].x - kPickBenchPickBox - 1,
                                              scene.points[i].y - kPickBenchPickBox - 1, 0.0));
            const KtGePoint3d b =
                    scene.worldOf(KtGePoint3d(scene.points[i].x + kPickBenchPickBox + 1,
                                              scene.points[i].y + kPickBenchPickBox + 1, 0.0));
            for (const PickBenchBox &box : scene.boxes) {
                if (box.id != picked)
                    continue;
                met = !(box.maxX < std::min(a.x, b.x) || box.minX > std::max(a.x, b.x)
                        || box.maxY < std::min(a.y, b.y) || box.minY > std::max(a.y, b.y));
                break;
            }
        }
        if (!met || hits < 1) {
            std::fprintf(stderr,
                         "picking: at (%.1f, %.1f) on a line the graphics picked %s, the bare "
                         "pass met %d boxes\n",
                         scene.points[i].x, scene.points[i].y,
                         picked.isNull() ? "nothing" : "an entity away from the point", hits);
            std::exit(2);
        }
    }
}

void pickBenchPrepare(PickBenchScene &scene, int factor)
{
    scene.zoomTo(factor);
    static std::vector<int> checked;
    if (std::find(checked.begin(), checked.end(), factor) != checked.end())
        return;
    const auto start = PickBenchClock::now();
    pickBenchCheck(scene);
    std::fprintf(stderr,
                 "picking: drawing and view made in %.1f s, %zu entities; zoom %d: check %.1f s\n",
                 scene.setupSeconds, scene.boxes.size(), factor,
                 std::chrono::duration<double>(PickBenchClock::now() - start).count());
    checked.push_back(factor);
}

void BM_PickEntityInViewPort(benchmark::State &state)
{
    PickBenchScene &scene = pickBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    const short formerPickBox = g_regPICKBOX;
    g_regPICKBOX = kPickBenchPickBox;
    pickBenchPrepare(scene, int(state.range(0)));
    if (int(scene.points.size()) < kPickBenchPoints) {
        state.SkipWithError("the pick points were not made");
        return;
    }
    int graphicsFound = 0, bareFound = 0;
    realViewBenchAgainstBare(
            state, "graphics", "pick", double(scene.points.size()),
            [&] {
                for (const KtGePoint3d &point : scene.points)
                    graphicsFound += !pickBenchGraphicsPick(scene, point).isNull();
            },
            [&] {
                for (const KtGePoint3d &point : scene.points) {
                    int hits = 0;
                    bareFound += !pickBenchBarePick(scene, point, hits).isNull();
                }
            });
    g_regPICKBOX = formerPickBox;
    state.counters["graphics_picked"] = double(graphicsFound) / double(state.iterations());
    state.counters["bare_picked"] = double(bareFound) / double(state.iterations());
    state.counters["entities"] = double(scene.boxes.size());
    state.counters["setup_s"] = scene.setupSeconds;
}

void BM_WindowSelect(benchmark::State &state)
{
    PickBenchScene &scene = pickBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    pickBenchPrepare(scene, int(state.range(0)));
    if (int(scene.windows.size()) < kPickBenchWindows) {
        state.SkipWithError("the windows were not made");
        return;
    }
    std::vector<KtDbObjectId> ids;
    double graphicsFound = 0, bareFound = 0;
    realViewBenchAgainstBare(
            state, "graphics", "window", double(scene.windows.size()),
            [&] {
                for (const PickBenchWindow &window : scene.windows)
                    graphicsFound += std::max(0, pickBenchGraphicsWindow(scene, window, nullptr));
            },
            [&] {
                for (const PickBenchWindow &window : scene.windows)
                    bareFound += pickBenchBareWindow(scene, window, ids, false);
            });
    const double windows = double(scene.windows.size()) * double(state.iterations());
    state.counters["graphics_selected_per_window"] = graphicsFound / windows;
    state.counters["bare_selected_per_window"] = bareFound / windows;
    state.counters["entities"] = double(scene.boxes.size());
}

// Zoomed to the extents, where a pick box meets several entities and a window holds thousands,
// and 20 times closer.
BENCHMARK(BM_PickEntityInViewPort)
        ->ArgName("zoom")
        ->Arg(1)
        ->Arg(20)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
BENCHMARK(BM_WindowSelect)
        ->ArgName("zoom")
        ->Arg(1)
        ->Arg(20)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);

} // namespace
