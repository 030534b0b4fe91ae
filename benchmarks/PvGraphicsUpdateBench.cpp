// The graphics system's whole road as a user waits for it: a GS manager with its database
// model, a screen device of 1920 × 1080 on a drawing view's double-buffer image, and one view of
// model space zoomed to the drawing's extents, its block table record added with the manager's
// database model. Each figure is the device's update:
// - after the view's cache was dropped (what REGEN does): the whole regeneration through the
//   world draw and the paint, against a bare QPainter::drawLine loop over the same lines on a
//   QImage of that size for the 1,000,000 LINE;
// - with the cache valid and nothing changed: the repaint alone, against the full update;
// - after one LINE was modified through the database, so that the GS model queued it: the
//   entity brought up to date and the repaint, against the full update;
// and the same three for the mixed drawing of the load benchmarks (200,000 entities in the
// shares of a real plan) loaded from its text DXF.
// Every step the road takes is checked once before it is timed, and the cache and the image
// again after the timed updates: a road that gives nothing (no update, no display objects, no
// pixel drawn, no change queued) ends the benchmark with an error naming the step, so that it is
// never timed as fast.
#include "KtDbLine.h"
#include "KtGsModel.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDataStructure.h"
#include "PvDoManager.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGraphicsBenchDrawings.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsModule.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvUpdateBenchScreen.h"

#include <QImage>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

/// The text of an update that did not draw.
const char *updateFailure(UpdateAnswer answer)
{
    return answer == UpdateAnswer::kMissing ? "the device has no update operation"
                                            : "the device's update answered false";
}

/// The screen set up and updated once with every step checked; false, with the benchmark ended
/// with the error, when a step gave nothing.
bool firstUpdate(benchmark::State &state, UpdateScreen &screen)
{
    if (screen.error) {
        state.SkipWithError(screen.error);
        return false;
    }
    const UpdateAnswer answer = screen.update();
    if (answer != UpdateAnswer::kDrawn) {
        state.SkipWithError(updateFailure(answer));
        return false;
    }
    if (!screen.root()) {
        state.SkipWithError("the update cached no display objects for the view");
        return false;
    }
    const int objects = screen.entityObjects();
    if (objects == 0) {
        state.SkipWithError("the update cached no display object under model space");
        return false;
    }
    if (!screen.view->isValid()) {
        state.SkipWithError("the view's cache is still dropped after its update");
        return false;
    }
    if (!screen.somethingPainted()) {
        state.SkipWithError("the update painted no pixel");
        return false;
    }
    state.counters["objects"] = objects;
    return true;
}

/// The full update: the cache dropped as REGEN drops it, then regenerated and painted.
void updateAfterRegen(benchmark::State &state, RegenDrawing &drawing)
{
    UpdateScreen screen(*drawing.db, drawing.extents);
    if (!firstUpdate(state, screen))
        return;
    for (auto _ : state) {
        screen.view->invalidateCachedViewportGeometry();
        const UpdateAnswer answer = screen.update();
        if (answer != UpdateAnswer::kDrawn) {
            state.SkipWithError(updateFailure(answer));
            return;
        }
    }
    if (screen.entityObjects() == 0)
        state.SkipWithError("the regeneration left no display object under model space");
    else if (!screen.somethingPainted())
        state.SkipWithError("the regeneration left the image blank");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

/// The repaint: the same update with the cache valid and nothing changed.
void updateCached(benchmark::State &state, RegenDrawing &drawing)
{
    UpdateScreen screen(*drawing.db, drawing.extents);
    if (!firstUpdate(state, screen))
        return;
    PvDoDisplayObject *cached = screen.root();
    for (auto _ : state) {
        const UpdateAnswer answer = screen.update();
        if (answer != UpdateAnswer::kDrawn) {
            state.SkipWithError(updateFailure(answer));
            return;
        }
    }
    if (screen.root() != cached)
        state.SkipWithError("a repaint with nothing changed regenerated the view");
    else if (!screen.somethingPainted())
        state.SkipWithError("the repaint left the image blank");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

/// Moves the end point of the line by one unit and back on alternate calls, as an edit does:
/// opened for write and closed, so that the database tells the GS model. False when it does not
/// open.
bool moveLineEnd(const KtDbObjectId &id, bool out)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
        return false;
    auto *line = KtDbLine::cast(object);
    if (line) {
        const KtGePoint3d end = line->endPoint();
        (void)line->setEndPoint(end + KtGeVector3d(out ? 1.0 : -1.0, 0.0, 0.0));
    }
    (void)object->close();
    return line != nullptr;
}

/// The first LINE of the drawing's model space, or the null id.
KtDbObjectId firstLine(const RegenDrawing &drawing)
{
    for (const KtDbObjectId &id : drawing.ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        const bool isLine = KtDbLine::cast(object) != nullptr;
        (void)object->close();
        if (isLine)
            return id;
    }
    return KtDbObjectId();
}

/// The update after one line changed: the edit is left out of the time, the update that brings
/// the line's display object up to date and repaints is timed.
void updateAfterOneChange(benchmark::State &state, RegenDrawing &drawing)
{
    const KtDbObjectId lineId = firstLine(drawing);
    if (lineId.isNull()) {
        state.SkipWithError("the drawing has no LINE to change");
        return;
    }
    UpdateScreen screen(*drawing.db, drawing.extents);
    if (!firstUpdate(state, screen))
        return;
    PvDoDisplayObject *cached = screen.root();
    bool out = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!moveLineEnd(lineId, out)) {
            state.ResumeTiming();
            state.SkipWithError("the line did not open for write");
            return;
        }
        out = !out;
        if (screen.device->queue().size() == 0) {
            state.ResumeTiming();
            state.SkipWithError("changing the line queued nothing for the device");
            return;
        }
        state.ResumeTiming();
        const UpdateAnswer answer = screen.update();
        if (answer != UpdateAnswer::kDrawn) {
            state.SkipWithError(updateFailure(answer));
            return;
        }
    }
    if (screen.device->queue().size() != 0)
        state.SkipWithError("the update left the change in the device's queue");
    else if (screen.root() != cached)
        state.SkipWithError("one changed line regenerated the whole view");
    else if (!screen.somethingPainted())
        state.SkipWithError("the update after the change left the image blank");
    // The line back where it was, for the benchmarks after this one.
    if (!out)
        (void)moveLineEnd(lineId, false);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(drawing.ids.size()));
}

/// The mixed drawing loaded once, its ids and extents collected; null when it cannot be had.
RegenDrawing *updateMixed(benchmark::State &state)
{
    static const std::unique_ptr<RegenDrawing> drawing = [] {
        auto loaded = std::make_unique<RegenDrawing>();
        if (regenMixedFile().made)
            loaded->db = regenMixedLoad();
        if (loaded->db)
            loaded->collect();
        return loaded;
    }();
    if (!regenMixedFile().made) {
        state.SkipWithError("the mixed drawing was not made");
        return nullptr;
    }
    if (!drawing->db || drawing->ids.empty()) {
        state.SkipWithError("the mixed drawing did not load");
        return nullptr;
    }
    return drawing.get();
}

void BM_UpdateLinesAfterRegen(benchmark::State &state)
{
    updateAfterRegen(state, regenLines());
}

void BM_QPainterDrawLine(benchmark::State &state)
{
    regenDrawLinesWithQPainter(state);
}

void BM_UpdateLinesCached(benchmark::State &state)
{
    updateCached(state, regenLines());
}

void BM_UpdateLinesOneChanged(benchmark::State &state)
{
    updateAfterOneChange(state, regenLines());
}

void BM_UpdateMixedAfterRegen(benchmark::State &state)
{
    if (RegenDrawing *drawing = updateMixed(state))
        updateAfterRegen(state, *drawing);
}

void BM_UpdateMixedCached(benchmark::State &state)
{
    if (RegenDrawing *drawing = updateMixed(state))
        updateCached(state, *drawing);
}

void BM_UpdateMixedOneChanged(benchmark::State &state)
{
    if (RegenDrawing *drawing = updateMixed(state))
        updateAfterOneChange(state, *drawing);
}

} // namespace

BENCHMARK(BM_UpdateLinesAfterRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateLinesCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateLinesOneChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateMixedAfterRegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateMixedCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateMixedOneChanged)->Unit(benchmark::kMillisecond);
