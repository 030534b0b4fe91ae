// Object snap over a large drawing: the object-snap engine's doObjectSnap per cursor point, with
// the modes end point, mid point, centre and intersection (OSMODE 1|2|4|32) and an aperture of 10
// pixels, over a plan of 1,000,000 LINE entities among the other kinds in a real plan's shares
// (LWPOLYLINE, TEXT, ARC, CIRCLE and references of 8 small blocks; about 2,220,000 entities) on
// 20 layers, with a few open courts; the texts are in the system's DejaVu Sans, so that they have
// extents as a plan's texts with their fonts do. The graphics system's screen device and a view
// of model space show it, regenerated so that the device's spatial index holds it; the engine
// selects what lies under the aperture through that view, as the application does. Two views:
// zoomed to the extents (hundreds of entities under the aperture) and 20 times closer over a
// court.
//
// Against it the bare pass a programmer would write instead: loop over every entity's box, keep
// those that meet the aperture square, offer the kept lines' end and mid points and the kept arcs'
// and circles' centres, intersect the kept lines pairwise, and take the point nearest to the
// cursor inside the square.
//
// The cursor points are a fixed, seeded set of 300 over the view: near line ends, near crossings
// of two lines, where nothing lies under the aperture, and anywhere. Before timing, both passes
// must find the same kind of point at the same distance at a few exact ends, crossings and empty
// places; otherwise the run stops with a message. Counters: the microseconds per point of each
// pass, their ratio (bare over engine), the points each snapped, and the seconds it took to make
// the drawing and show it and to update the view after the zoom.
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "PvRealViewBenchScene.h"
#include "TavoDocDataContext.h"
#include "TavoEntSelectParameter.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoSelectSet.h"
#include "TavoUserPreference.h"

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

constexpr int kSnapBenchLines = 1000000;
/// Half the side of the aperture square, in pixels.
constexpr short kSnapBenchAperture = 10;
constexpr unsigned kSnapBenchModes = 0x1 | 0x2 | 0x4 | 0x20;

using SnapBenchClock = std::chrono::steady_clock;

/// Whether the cell lies in one of the plan's open courts: blocks of 3 by 3 cells left empty,
/// every 50 cells along and across.
bool snapBenchCourt(int cell)
{
    const int column = cell % 250, row = cell / 250;
    return column % 50 >= 20 && column % 50 < 23 && row % 50 >= 20 && row % 50 < 23;
}

/// What the bare pass knows of an entity: its box, and for a line its ends, for an arc or a
/// circle its centre.
struct SnapBenchBox
{
    double minX, minY, maxX, maxY;

    enum Kind : unsigned char { kOther, kLine, kCentred } kind;

    double x1, y1, x2, y2; // a line's ends; a centre in x1, y1
};

/// The graphics the engine reaches: the one view and its viewport, the view's matrices, and
/// selection through the view's spatial index. It owns the engine.
class SnapBenchGraphics : public PvRealViewBenchGraphics
{
public:
    TavoViewport *viewportOfView(const KtGsView *which) const override
    {
        return which == activeGsView() ? activeTavoViewport() : nullptr;
    }

    KtGsView *getGsViewByScreenPoint(int, int) const override { return activeGsView(); }

    KtGeMatrix3d viewScreenMatrix(const KtGsView *) const override
    {
        return viewport.view->screenMatrix();
    }

    KtGeMatrix3d viewWorldToDeviceMatrix(const KtGsView *) const override
    {
        return viewport.view->worldToDeviceMatrix();
    }

    void unitSquarePerPixel(const KtGsView *, double &x, double *y, const KtGePoint3d *point,
                            bool flag) const override
    {
        viewport.view->unitSquarePerPixel(x, y, point ? *point : viewport.view->target(), flag);
    }

    TavoOSnapManager *osnapManager() const override
    {
        return const_cast<TavoOSnapManager *>(&engine);
    }

    bool selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                           bool multiple) override
    {
        return set && viewport.view->selectByParameter(parameter, *set, multiple, nullptr);
    }

    TavoOSnapManager engine;
};

/// A cursor point in screen pixels, and what made it.
struct SnapBenchCursor
{
    KtGePoint3d screen;

    enum Kind { kNearEnd, kNearCrossing, kEmpty, kAnywhere } kind;
};

/// The drawing, its view and a document showing it, made once for the process; error says what
/// failed.
struct SnapBenchScene : PvRealViewBenchScene<PlanBenchFontHost, SnapBenchGraphics>
{
    std::vector<SnapBenchBox> boxes;
    /// Indices into boxes of the lines, and where each cell's lines start among them.
    std::vector<int> lines;
    std::vector<int> cellLines;

    std::vector<SnapBenchCursor> cursors;
    double setupSeconds = 0.0;

    bool build();
    bool fill();
    void makeCursors();
    /// The centre of the view at factor.
    KtGePoint3d centreFor(int factor) const;
    /// The view at factor, and the cursor points made anew for it.
    bool zoomTo(int factor);
};

bool SnapBenchScene::build()
{
    const auto begin = SnapBenchClock::now();
    start();
    if (!fill())
        return false;
    if (!show(kPlanBenchWidth, kPlanBenchHeight) || !selectThroughIndex() || !open())
        return false;
    setupSeconds = std::chrono::duration<double>(SnapBenchClock::now() - begin).count();
    makeCursors();
    return true;
}

// The plan: cells of 40 by 40 units, 250 to a row, 40 entities to a cell in the mixed drawing's
// shares, until the model space holds kSnapBenchLines lines; every entity on one of 20 layers.
bool SnapBenchScene::fill()
{
    boxes.reserve(std::size_t(kSnapBenchLines) * 100 / 44);
    lines.reserve(std::size_t(kSnapBenchLines));
    const auto step = [this](int i) {
        if (int(lines.size()) >= kSnapBenchLines)
            return PlanBenchStep::kStop;
        if (i % 40 == 0)
            cellLines.push_back(int(lines.size()));
        return snapBenchCourt(i / 40) ? PlanBenchStep::kSkip : PlanBenchStep::kMake;
    };
    error = planBenchFill(*db, 250, step, [this](KtDbEntity *entity, MixedBenchKind kind) {
        SnapBenchBox box{};
        box.kind = SnapBenchBox::kOther;
        if (planBenchBox(entity, box, extents)) {
            box.kind = SnapBenchBox::kLine;
            lines.push_back(int(boxes.size()));
        } else if (kind == MixedBenchKind::Arc || kind == MixedBenchKind::Circle) {
            box.kind = SnapBenchBox::kCentred;
            if (const auto *arc = KtDbArc::cast(entity)) {
                box.x1 = arc->center().x;
                box.y1 = arc->center().y;
            } else if (const auto *circle = KtDbCircle::cast(entity)) {
                box.x1 = circle->center().x;
                box.y1 = circle->center().y;
            }
        }
        boxes.push_back(box);
    });
    if (error)
        return false;
    cellLines.push_back(int(lines.size()));
    return true;
}

// Zoomed to the extents for factor 1; for a larger factor, factor times closer about the centre
// of the open court nearest to the middle of the plan.
KtGePoint3d SnapBenchScene::centreFor(int factor) const
{
    return factor > 1 ? KtGePoint3d(121.5 * 40.0, 121.5 * 40.0, 0.0) : middle();
}

bool SnapBenchScene::zoomTo(int factor)
{
    if (zoom(factor, centreFor(factor))) {
        cursors.clear();
        makeCursors();
    }
    return true;
}

KtGePoint3d snapBenchScreenOf(const SnapBenchScene &scene, double x, double y)
{
    return scene.screenOf(x, y);
}

bool snapBenchOnScreen(const KtGePoint3d &p)
{
    const double edge = 2.0 * kSnapBenchAperture;
    return p.x > edge && p.y > edge && p.x < kPlanBenchWidth - edge
           && p.y < kPlanBenchHeight - edge;
}

/// Where two lines cross strictly inside both (away from their ends); false when they do not.
bool snapBenchCrossing(const SnapBenchBox &a, const SnapBenchBox &b, double margin, double &x,
                       double &y)
{
    const double rx = a.x2 - a.x1, ry = a.y2 - a.y1;
    const double sx = b.x2 - b.x1, sy = b.y2 - b.y1;
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-12)
        return false;
    const double t = ((b.x1 - a.x1) * sy - (b.y1 - a.y1) * sx) / den;
    const double u = ((b.x1 - a.x1) * ry - (b.y1 - a.y1) * rx) / den;
    if (t < margin || t > 1.0 - margin || u < margin || u > 1.0 - margin)
        return false;
    x = a.x1 + t * rx;
    y = a.y1 + t * ry;
    return true;
}

/// The lines with an end well inside the view, and the cells with a corner well inside it.
void snapBenchVisible(const SnapBenchScene &scene, std::vector<int> &lines, std::vector<int> &cells)
{
    for (int index : scene.lines) {
        const SnapBenchBox &line = scene.boxes[std::size_t(index)];
        if (snapBenchOnScreen(snapBenchScreenOf(scene, line.x1, line.y1))
            || snapBenchOnScreen(snapBenchScreenOf(scene, line.x2, line.y2)))
            lines.push_back(index);
    }
    for (int cell = 0; cell + 1 < int(scene.cellLines.size()); ++cell) {
        if (snapBenchOnScreen(snapBenchScreenOf(scene, (cell % 250) * 40.0, (cell / 250) * 40.0)))
            cells.push_back(cell);
    }
}

/// The first crossing of two lines of the cell inside the view, strictly inside both.
bool snapBenchCellCrossing(const SnapBenchScene &scene, int cell, KtGePoint3d &at)
{
    const int first = scene.cellLines[std::size_t(cell)];
    const int last = scene.cellLines[std::size_t(cell) + 1];
    for (int i = first; i < last; ++i) {
        for (int j = i + 1; j < last; ++j) {
            double x = 0, y = 0;
            if (snapBenchCrossing(scene.boxes[std::size_t(scene.lines[std::size_t(i)])],
                                  scene.boxes[std::size_t(scene.lines[std::size_t(j)])], 0.05, x,
                                  y)) {
                at = snapBenchScreenOf(scene, x, y);
                if (snapBenchOnScreen(at))
                    return true;
            }
        }
    }
    return false;
}

/// Whether no entity's box meets the aperture square about the cursor (pixels).
bool snapBenchNothingUnder(const SnapBenchScene &scene, const KtGePoint3d &cursor)
{
    const KtGeMatrix3d back = scene.view->worldToDeviceMatrix().inverse();
    const KtGePoint3d a = back
                          * KtGePoint3d(cursor.x - kSnapBenchAperture - 1,
                                        cursor.y - kSnapBenchAperture - 1, 0.0);
    const KtGePoint3d b = back
                          * KtGePoint3d(cursor.x + kSnapBenchAperture + 1,
                                        cursor.y + kSnapBenchAperture + 1, 0.0);
    const double lowX = std::min(a.x, b.x), highX = std::max(a.x, b.x);
    const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
    for (const SnapBenchBox &box : scene.boxes) {
        if (!(box.maxX < lowX || box.minX > highX || box.maxY < lowY || box.minY > highY))
            return false;
    }
    return true;
}

// 120 points within 3 pixels of a line's end, 60 within 3 pixels of a crossing, 40 where nothing
// lies under the aperture (off the drawing or in a court) and 80 anywhere on the view; the order
// mixed by the seed.
void SnapBenchScene::makeCursors()
{
    std::mt19937 random(kPlanBenchSeed + unsigned(zoomed));
    std::uniform_real_distribution<double> jitter(-3.0, 3.0);
    const auto near = [&](const KtGePoint3d &p) {
        return KtGePoint3d(p.x + jitter(random), p.y + jitter(random), 0.0);
    };
    std::vector<int> shownLines, shownCells;
    snapBenchVisible(*this, shownLines, shownCells);
    if (shownLines.empty() || shownCells.empty())
        return;
    std::uniform_int_distribution<std::size_t> anyLine(0, shownLines.size() - 1);
    while (cursors.size() < 120) {
        const SnapBenchBox &line = boxes[std::size_t(shownLines[anyLine(random)])];
        const KtGePoint3d end = random() % 2 ? snapBenchScreenOf(*this, line.x1, line.y1)
                                             : snapBenchScreenOf(*this, line.x2, line.y2);
        if (snapBenchOnScreen(end))
            cursors.push_back({near(end), SnapBenchCursor::kNearEnd});
    }
    std::uniform_int_distribution<std::size_t> anyCell(0, shownCells.size() - 1);
    for (int tries = 0; cursors.size() < 180 && tries < 100000; ++tries) {
        KtGePoint3d at;
        if (snapBenchCellCrossing(*this, shownCells[anyCell(random)], at))
            cursors.push_back({near(at), SnapBenchCursor::kNearCrossing});
    }
    std::uniform_real_distribution<double> column(1.0, kPlanBenchWidth - 1.0);
    std::uniform_real_distribution<double> row(1.0, kPlanBenchHeight - 1.0);
    for (int tries = 0; cursors.size() < 220 && tries < 5000; ++tries) {
        const KtGePoint3d p(column(random), row(random), 0.0);
        if (snapBenchNothingUnder(*this, p))
            cursors.push_back({p, SnapBenchCursor::kEmpty});
    }
    while (cursors.size() < 300)
        cursors.push_back(
                {KtGePoint3d(column(random), row(random), 0.0), SnapBenchCursor::kAnywhere});
    std::shuffle(cursors.begin(), cursors.end(), random);
}

SnapBenchScene &snapBenchScene()
{
    static SnapBenchScene scene;
    static const bool built = [] {
        tavoGetUserPreference().AUTOSNAP = 1;
        g_regAPERTURE = kSnapBenchAperture;
        return scene.build();
    }();
    (void)built;
    return scene;
}

/// What one pass found: the mode (TavoOSnapMode, kNone for nothing) and the distance in pixels
/// from the cursor.
struct SnapBenchAnswer
{
    unsigned mode = TavoOSnapMode::kNone;
    double distance = -1.0;
    KtGePoint3d point;
};

SnapBenchAnswer snapBenchEngine(SnapBenchScene &scene, const KtGePoint3d &cursor)
{
    TavoOSnapManager &engine = scene.graphics.engine;
    engine.setInterrupted(false);
    engine.clearLastOSnapOutput();
    engine.clearOsnapContext();
    engine.inputContext().modeWord = kSnapBenchModes;
    engine.inputContext().hasLastPoint = false;
    SnapBenchAnswer answer;
    if (!engine.doObjectSnap(scene.view, cursor))
        return answer;
    const TavoOSnapContext::Output &out = engine.outputContext();
    if (out.entityId.isNull() || !out.inAperture)
        return answer;
    const KtGePoint3d at = snapBenchScreenOf(scene, out.point.x, out.point.y);
    answer.mode = out.mode;
    answer.distance = std::hypot(at.x - cursor.x, at.y - cursor.y);
    answer.point = out.point;
    return answer;
}

// The bare pass, in world units: the aperture square about the cursor's world point.
SnapBenchAnswer snapBenchBruteForce(const SnapBenchScene &scene, const KtGePoint3d &cursor,
                                    std::vector<const SnapBenchBox *> &kept)
{
    const KtGeMatrix3d back = scene.view->worldToDeviceMatrix().inverse();
    const KtGePoint3d c = back * cursor;
    const KtGePoint3d corner =
            back * KtGePoint3d(cursor.x + kSnapBenchAperture, cursor.y + kSnapBenchAperture, 0);
    const double h = std::max(std::fabs(corner.x - c.x), std::fabs(corner.y - c.y));
    const double lowX = c.x - h, lowY = c.y - h, highX = c.x + h, highY = c.y + h;
    SnapBenchAnswer best;
    double bestSquare = -1.0;
    const auto offer = [&](double x, double y, unsigned mode) {
        if (x < lowX || x > highX || y < lowY || y > highY)
            return;
        const double d = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
        if (bestSquare < 0.0 || d < bestSquare) {
            bestSquare = d;
            best.mode = mode;
            best.point.set(x, y, 0.0);
        }
    };
    kept.clear();
    for (const SnapBenchBox &box : scene.boxes) {
        if (box.maxX < lowX || box.minX > highX || box.maxY < lowY || box.minY > highY)
            continue;
        if (box.kind == SnapBenchBox::kLine) {
            offer(box.x1, box.y1, TavoOSnapMode::kEnd);
            offer(box.x2, box.y2, TavoOSnapMode::kEnd);
            offer((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, TavoOSnapMode::kMid);
            kept.push_back(&box);
        } else if (box.kind == SnapBenchBox::kCentred) {
            offer(box.x1, box.y1, TavoOSnapMode::kCenter);
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = i + 1; j < kept.size(); ++j) {
            double x = 0, y = 0;
            if (snapBenchCrossing(*kept[i], *kept[j], 0.0, x, y))
                offer(x, y, TavoOSnapMode::kIntersection);
        }
    }
    if (bestSquare >= 0.0) {
        const KtGePoint3d at = snapBenchScreenOf(scene, best.point.x, best.point.y);
        best.distance = std::hypot(at.x - cursor.x, at.y - cursor.y);
    }
    return best;
}

// Both passes at exact line ends, exact crossings and empty places must find the same kind of
// point at the same distance; the run stops otherwise.
void snapBenchCheck(SnapBenchScene &scene)
{
    std::vector<KtGePoint3d> places;
    std::vector<unsigned> expected;
    std::vector<int> shownLines, shownCells;
    snapBenchVisible(scene, shownLines, shownCells);
    if (shownLines.empty() || shownCells.empty()) {
        std::fprintf(stderr, "object snap: the view shows no line to check\n");
        std::exit(2);
    }
    std::mt19937 random(kPlanBenchSeed + 100u + unsigned(scene.zoomed));
    std::uniform_int_distribution<std::size_t> anyLine(0, shownLines.size() - 1);
    for (int tries = 0; places.size() < 4 && tries < 10000; ++tries) {
        const SnapBenchBox &line = scene.boxes[std::size_t(shownLines[anyLine(random)])];
        const KtGePoint3d end = snapBenchScreenOf(scene, line.x2, line.y2);
        if (snapBenchOnScreen(end)) {
            places.push_back(end);
            expected.push_back(TavoOSnapMode::kEnd);
        }
    }
    std::uniform_int_distribution<std::size_t> anyCell(0, shownCells.size() - 1);
    for (int tries = 0; places.size() < 8 && tries < 10000; ++tries) {
        KtGePoint3d at;
        if (snapBenchCellCrossing(scene, shownCells[anyCell(random)], at)) {
            places.push_back(at);
            expected.push_back(TavoOSnapMode::kIntersection);
        }
    }
    for (const SnapBenchCursor &cursor : scene.cursors) {
        if (cursor.kind == SnapBenchCursor::kEmpty && places.size() < 11) {
            places.push_back(cursor.screen);
            expected.push_back(TavoOSnapMode::kNone);
        }
    }
    const auto count = [&expected](unsigned mode) {
        return std::count(expected.begin(), expected.end(), mode);
    };
    if (count(TavoOSnapMode::kEnd) < 4 || count(TavoOSnapMode::kIntersection) < 4
        || count(TavoOSnapMode::kNone) < 1) {
        std::fprintf(stderr, "object snap: too few ends, crossings or empty places to check\n");
        std::exit(2);
    }
    std::vector<const SnapBenchBox *> kept;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const SnapBenchAnswer engine = snapBenchEngine(scene, places[i]);
        const SnapBenchAnswer brute = snapBenchBruteForce(scene, places[i], kept);
        const bool same = engine.mode == brute.mode && engine.mode == expected[i]
                          && std::fabs(engine.distance - brute.distance) < 1e-3;
        if (!same) {
            std::fprintf(stderr,
                         "object snap: at the cursor (%.3f, %.3f) the engine found mode %u at "
                         "%.4f pixels, the bare pass mode %u at %.4f pixels (expected mode %u)\n",
                         places[i].x, places[i].y, engine.mode, engine.distance, brute.mode,
                         brute.distance, expected[i]);
            std::exit(2);
        }
    }
}

void BM_ObjectSnapPerCursorPoint(benchmark::State &state)
{
    SnapBenchScene &scene = snapBenchScene();
    if (scene.error) {
        state.SkipWithError(scene.error);
        return;
    }
    const int factor = int(state.range(0));
    if (!scene.zoomTo(factor) || scene.cursors.size() < 300) {
        state.SkipWithError("the cursor points were not made");
        return;
    }
    static std::vector<int> checked;
    if (std::find(checked.begin(), checked.end(), factor) == checked.end()) {
        const auto start = SnapBenchClock::now();
        snapBenchCheck(scene);
        std::fprintf(stderr,
                     "object snap: drawing and view made in %.1f s, %zu entities; zoom %d: "
                     "check of both passes %.1f s\n",
                     scene.setupSeconds, scene.boxes.size(), factor,
                     std::chrono::duration<double>(SnapBenchClock::now() - start).count());
        checked.push_back(factor);
    }
    std::vector<const SnapBenchBox *> kept;
    int engineFound = 0, bruteFound = 0;
    realViewBenchAgainstBare(
            state, "engine", "point", double(scene.cursors.size()),
            [&] {
                for (const SnapBenchCursor &cursor : scene.cursors) {
                    const SnapBenchAnswer answer = snapBenchEngine(scene, cursor.screen);
                    engineFound += answer.mode != TavoOSnapMode::kNone;
                }
            },
            [&] {
                for (const SnapBenchCursor &cursor : scene.cursors) {
                    const SnapBenchAnswer answer = snapBenchBruteForce(scene, cursor.screen, kept);
                    bruteFound += answer.mode != TavoOSnapMode::kNone;
                }
            });
    state.counters["engine_snapped"] = double(engineFound) / double(state.iterations());
    state.counters["bare_snapped"] = double(bruteFound) / double(state.iterations());
    state.counters["setup_s"] = scene.setupSeconds;
    state.counters["entities"] = double(scene.boxes.size());
    state.counters["regen_s"] = scene.regenSeconds;
}

// Zoomed to the extents, where hundreds of entities lie under the aperture, and 20 times closer
// over a court of the plan, where a few do.
BENCHMARK(BM_ObjectSnapPerCursorPoint)
        ->ArgName("zoom")
        ->Arg(1)
        ->Arg(20)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);

} // namespace
