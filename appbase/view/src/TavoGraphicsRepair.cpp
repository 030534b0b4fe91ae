// Repair and invalidation of the screen, and the overlays painted over the views after a
// repair: the selection window, snap marks, blips and short-term drawables.

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtEdFlatFunctions.h"
#include "KtGsModel.h"
#include "KtGsView.h"
#include "PvGsHostServices.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoAutoSnapManager.h"
#include "TavoBlipMarkerManager.h"
#include "TavoDisplayState.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoLayerGraphicSync.h"
#include "TavoLayerStateDiffMagager.h"
#include "TavoSelectSetHostServices.h"
#include "TavoUserInteraction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "CTavoDwgDoc.h"

namespace {

// Every view a device holds is the graphics system's KtGsView; a view handed in is taken as
// one only when it is the active view or a view of the display device (a harness may hand in
// views of its own). Null otherwise.
KtGsView *repairRealView(const TavoGraphics &graphics, const KtGsView *view)
{
    // The view handed in is only compared by address, never dereferenced. The pointer returned
    // comes from the active view or the device, which is how a const argument leads to a non-const
    // result.
    if (!view)
        return nullptr;
    if (ITavoGsView *active = graphics.activeTavoGsView()) {
        KtGsView *real = ktgsViewOf(active);
        if (real == view)
            return real;
    }
    if (const ITavoGsDevice *device = graphics.getDisplayDevice()) {
        const int count = device->numViews();
        for (int i = 0; i < count; ++i)
            if (device->viewAt(i) == view)
                return device->viewAt(i);
    }
    return nullptr;
}

// The same lookup for callers that hold the ITavoGsView side. The device lists KtGsView objects,
// so each is converted with ktgsTavoViewOf before the addresses are compared.
KtGsView *repairRealView(const TavoGraphics &graphics, const ITavoGsView *view)
{
    if (!view)
        return nullptr;
    if (ITavoGsView *active = graphics.activeTavoGsView())
        if (active == view)
            return ktgsViewOf(active);
    if (const ITavoGsDevice *device = graphics.getDisplayDevice()) {
        const int count = device->numViews();
        for (int i = 0; i < count; ++i) {
            KtGsView *candidate = device->viewAt(i);
            KtGsView *real = candidate ? candidate : nullptr;
            if (real && ktgsTavoViewOf(real) == view)
                return real;
        }
    }
    return nullptr;
}

// Reports every model-space entity of db whose look the layer changes touch to db's GS model as
// modified; false when the block table, the model or the model space is missing.
bool repairReportLayerChangedEntities(KtDbDatabase *db, ITavoLayerStateDiffManager &diff)
{
    KtGsModel *model = db->gsModel();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!model || !symbols)
        return false;
    KtDbBlockTableRecord *space = nullptr;
    if (ktdbOpenObjectAs(symbols->blockModelSpaceId(db), space, KtDb::kForRead) != Tavo::eOk
        || !space)
        return false;
    KtDbBlockTableRecordIterator *it = nullptr;
    // Without an iterator the walk is skipped, yet the function still returns true; only the
    // failures above give false.
    if (space->newIterator(it) == Tavo::eOk && it) {
        // An opened entity is closed before the next step, erased or not. One that fails to open
        // is skipped and needs no close.
        for (it->start(); !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            if (!entity->isErased()) {
                const std::int32_t kind =
                        diff.getObjectGraphicModifiedType(entity->objectId(), false);
                if (kind == 2 || kind == 3 || kind == 4)
                    model->onModified(entity, space);
            }
            (void)entity->close();
        }
        // newIterator leaves the iterator to its caller, so it is deleted here.
        delete it;
    }
    (void)space->close();
    return true;
}

} // namespace

// Carries pending layer changes into the graphics system. Every exit after beginToGraphic goes
// through endToGraphic, so a new early return must call it too. A null graphics, a missing
// database or nothing to sync ends the call before that pair starts.
void tavoSyncLayerChangesToGraphicSystem(TavoGraphics *graphics)
{
    KtDbDatabase *db = graphics ? graphics->database() : nullptr;
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    ITavoLayerStateDiffManager *diff = imp ? imp->getLayerStateDiffManager(false) : nullptr;
    if (!diff || !diff->needSyncToGraphic())
        return;
    std::uint32_t bits = 0;
    diff->beginToGraphic(bits);
    if (bits != 0) {
        if (ITavoGsManager *manager = graphics->getGsManager())
            manager->rebuildLayerInfo();
        // The bits decide how far a change reaches. With 0x4, 0x8 or 0x10 the entities are
        // reported and the device is marked dirty; with 0x2 alone only the device is marked; with
        // 0x1 alone the layer rebuild above is all that happens.
        if (bits & (0x4 | 0x8 | 0x10)) {
            if (!repairReportLayerChangedEntities(db, *diff)) {
                diff->endToGraphic();
                return;
            }
        } else if (!(bits & 0x2)) {
            diff->endToGraphic();
            return;
        }
        // repairNow stays false because repairDisplayDevice calls this function: a repair from
        // here would start a second one inside the first.
        if (TavoGraphics *active = tavoGetActiveGraphics())
            active->invalidate(TavoGraphics::kDirtyDevice, false, false);
    }
    diff->endToGraphic();
}

// The cursor is painted last, because the repair redraws the picture beneath it.
void TavoGraphics::repairCurrentViewportC()
{
    repairCurrentViewport();
    drawCursor();
}

// With kDirtyGeometry and an active view, that view's validity is the whole answer and
// kDirtyDevice is not looked at. Otherwise the result is false only when kDirtyDevice is asked
// about while a full update is due, so bits of 0 give true.
bool TavoGraphics::isBufferValid(int bits) const
{
    if (bits & kDirtyGeometry)
        if (const ITavoGsView *view = activeTavoGsView())
            return ktgsViewOf(view)->isValid();
    return !((bits & kDirtyDevice) && m_needFullUpdate);
}

void TavoGraphics::processModifiedDrawableQueue()
{
    if (ITavoGsDevice *device = getDisplayDevice())
        device->processModifiedDrawableQueue();
}

void TavoGraphics::endGraphicEdit()
{
    // The flag must fall before the repair, or repairScreenRect would postpone it again. However
    // many repairs were postponed, one repair of the whole screen replaces them, as their
    // rectangles are not kept.
    m_graphicEditing = false;
    if (m_repairPending)
        repairScreenRect(nullptr);
}

// While repairs are disabled, repairScreenRect drops requests without marking them pending, and
// enabling them again starts no repair by itself.
void TavoGraphics::disableRepairScreen(bool disable)
{
    m_repairDisabled = disable;
}

void TavoGraphics::drawCursor(int x, int y)
{
    m_cursorX = x;
    m_cursorY = y;
    drawCursor();
}

void TavoGraphics::eraseCursor()
{
    // Erasing paints at the stored position, so that position must not change before this call.
    if (isCursorDrawn())
        paintCursor(m_cursorX, m_cursorY, true);
}

void TavoGraphics::updateCursorDisplay()
{
    eraseCursor();
    drawCursor();
}

std::uint32_t TavoGraphics::sysCursorType() const
{
    return std::uint32_t(cursor.sysCursorType());
}

// Marks the cursor's graphics as updated when a device redraws the area the cursor stands in.
// Nothing is marked when the cursor is not drawn, the active view belongs to another device, or
// the position lies outside that view.
void TavoGraphics::syncCursorState(const KtGsDevice *device, const KtGsDCRect &rect, bool whole)
{
    if (!isCursorDrawn())
        return;
    const KtGsView *view = activeGsView();
    if (!view || !device || deviceOfView(view) != device)
        return;
    bool inView = false;
    (void)screenToView(view, m_cursorX, m_cursorY, inView);
    if (!inView || !pointInViewport(view, KtGePoint2d(double(m_cursorX), double(m_cursorY))))
        return;
    // Both edges are inclusive: a rectangle from (10, 10) to (20, 20) covers a cursor at (20, 20)
    // but not one at (21, 20).
    const bool inRect = rect.m_min.x <= m_cursorX && m_cursorX <= rect.m_max.x
                        && rect.m_min.y <= m_cursorY && m_cursorY <= rect.m_max.y;
    if (whole || inRect)
        markCursorGraphicsUpdated();
}

void TavoGraphics::fillCursorHostServices(PvGsHostServices &services)
{
    // The callback captures nothing and looks up the active graphics on each call, so it follows a
    // change of the active graphics.
    services.syncCursorState = [](KtGsDevice *device, const KtGsDCRect *rect, bool whole) {
        TavoGraphics *graphics = tavoGetActiveGraphics();
        if (!graphics)
            return;
        // With its maximum below its minimum this rectangle contains no point. It stands in for a
        // null rectangle, for which the whole flag is forced to true.
        const KtGsDCRect none{{0, 0}, {-1, -1}};
        graphics->syncCursorState(device, rect ? *rect : none, whole || !rect);
    };
}

void TavoGraphics::fillHostServices(PvGsHostServices &services)
{
    fillCursorHostServices(services);
    tavoFillSelectSetHostServices(services);
    tavoFillDisplayStateHostServices(services);
    services.ktedGetVar = [](const wchar_t *name, resbuf *value) {
        return ktedGetVar(name, value);
    };
    services.activeGsView = []() -> KtGsView * {
        TavoGraphics *graphics = tavoGetActiveGraphics();
        ITavoGsView *view = graphics ? graphics->activeTavoGsView() : nullptr;
        return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
    };
    services.invalidateActiveGraphics = [](int bits, bool allViews, bool repairNow) {
        if (TavoGraphics *graphics = tavoGetActiveGraphics())
            graphics->invalidate(bits, allViews, repairNow);
    };
    // A false result means padding was not written: the view is null, its viewport is not a
    // TavoViewport, or that viewport has no graphics.
    services.maximizedViewportPadding = [](const KtGsView *view, int &padding) {
        const auto *viewport =
                view ? dynamic_cast<const TavoViewport *>(view->getTavoViewport()) : nullptr;
        TavoGraphics *graphics = viewport ? viewport->graphics() : nullptr;
        if (!graphics)
            return false;
        padding = graphics->maximizedViewportPadding();
        return true;
    };
}

void TavoGraphics::updateAlphaDisplay()
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->Invalidate(false, area->isActive());
}

void TavoGraphics::updateSelWindow()
{
    updateAlphaWindowVertexes();
}

void TavoGraphics::drawOSnapMarks()
{
    KtGsView *view = activeGsView();
    if (!view)
        return;
    if (TavoOSnapManager *osnap = osnapManager())
        osnap->drawOsnapMark(view);
    if (TavoAutoSnapManager *tracking = autoSnapManager())
        tracking->drawOsnapTrackMarks(view);
}

void TavoGraphics::drawBlipMarks()
{
    KtGsView *view = activeGsView();
    if (!view)
        return;
    short blipMode = 0;
    // A BLIPMODE that cannot be read counts as off.
    if (!tavoGetShortSysvar(L"BLIPMODE", blipMode) || blipMode == 0)
        return;
    if (TavoBlipMarkerManager *blips = blipMarkerManager())
        blips->drawBlipPointMarkers(view);
}

void TavoGraphics::drawShortTermDrawables()
{
    KtGsView *view = activeGsView();
    if (!view)
        return;
    if (KtGsView *real = repairRealView(*this, view)) {
        (void)real->drawShortTermDrawablesInAllView(m_shortTermDrawables);
        return;
    }
    // A view of a harness: each drawable through drawShortTermDrawable.
    for (ITavoShortTermDrawable *drawable : m_shortTermDrawables)
        if (drawable)
            (void)drawShortTermDrawable(view, drawable);
}

void TavoGraphics::drawShortTermGiDrawables()
{
    m_giDrawables.drawAll(m_dragInterrupter);
}

// Only the list is emptied; nothing here deletes the drawables.
void TavoGraphics::clearShortTermDrawables()
{
    m_shortTermDrawables.clear();
}

// Brings the device up to date and reports how. kRefreshed means the area was merely invalidated
// because nothing needed regenerating; kUpdated means the device ran a full or partial update. A
// null rect stands for the whole device.
TavoGraphics::DeviceRepair TavoGraphics::repairDisplayDevice(const KtGsDCRect *rect)
{
    ITavoGsDevice *device = getDisplayDevice();
    if (!device)
        return DeviceRepair::kNoDevice;
    // The layer sync comes before the test below, since it can raise m_needFullUpdate and so turn
    // a plain refresh into an update.
    tavoSyncLayerChangesToGraphicSystem(this);
    const bool needsUpdate = m_needFullUpdate || device->hasDrawableNeedRegen()
                             || device->hasInvalidScreenGraphCache();
    if (!needsUpdate) {
        if (rect)
            (void)device->invalidate(*rect);
        else
            (void)device->invalidate();
        return DeviceRepair::kRefreshed;
    }
    // Nothing the regeneration does may reach the undo file. The state restored afterwards is
    // the one disableUndoRecording switches: recording that was stopped stays stopped.
    KtDbDatabase *db = ktdbWorkingDatabase();
    // The recording state has to be read before recording is switched off, because the restore
    // after the update depends on it.
    const KtDbUndoController *undo = db ? db->undoController() : nullptr;
    const bool recording = undo && undo->isUndoRecording();
    if (db)
        db->disableUndoRecording(true);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    // A refedit work set that is not empty is passed to each view before the update draws them.
    if (data && !data->isRefeditWorkSetEmpty()) {
        const int count = device->numViews();
        for (int i = 0; i < count; ++i)
            if (KtGsView *view = device->viewAt(i))
                (void)view->lightDraw(data->refeditWorkSet());
    }
    if (rect) {
        const KtGsDCRect copy = *rect;
        (void)device->update(&copy);
    } else {
        (void)device->update(nullptr);
    }
    if (db)
        db->disableUndoRecording(!recording);
    return DeviceRepair::kUpdated;
}

void TavoGraphics::markCursorGraphicsUpdated()
{
    cursor.setGraphicsUpdate();
}

bool TavoGraphics::isCursorDrawn() const
{
    return cursor.isDrawn();
}

void TavoGraphics::paintCursor(int x, int y, bool erase)
{
    cursor.draw(x, y, erase);
}

void TavoGraphics::storeCursorType(std::uint32_t type)
{
    cursor.setCursorType(TavoCursor::eCursorType(std::int32_t(type)));
}

// Through the manager all views are invalidated; otherwise just the active view drops its cached
// geometry. If the manager or the active view is missing, nothing happens.
void TavoGraphics::invalidateViewGeometry(bool allViews)
{
    if (allViews) {
        if (gsManager)
            gsManager->invalidateAllViews();
    } else if (ITavoGsView *view = activeTavoGsView()) {
        ktgsViewOf(view)->invalidateCachedViewportGeometry();
    }
}

// Null for a view that is neither the active one nor on the display device; syncCursorState then
// leaves the cursor alone.
const KtGsDevice *TavoGraphics::deviceOfView(const KtGsView *view) const
{
    const KtGsView *real = repairRealView(*this, view);
    return real ? real->getDevice() : nullptr;
}

void TavoGraphics::repaintDrawingView()
{
    if (dwgView)
        dwgView->update();
}

// Returns the count after adding. Null and duplicates are accepted, and the pointer is kept as
// given, so a drawable must be removed before it is destroyed.
int TavoGraphics::addShortTermDrawable(ITavoShortTermDrawable *drawable)
{
    m_shortTermDrawables.push_back(drawable);
    return int(m_shortTermDrawables.size());
}

// Returns the count before the removal, whether or not the drawable was listed: with three entries
// the answer is 3 in both cases. A drawable added twice loses only its first entry.
int TavoGraphics::removeShortTermDrawable(ITavoShortTermDrawable *drawable)
{
    const int before = int(m_shortTermDrawables.size());
    const auto it = std::find(m_shortTermDrawables.begin(), m_shortTermDrawables.end(), drawable);
    if (it != m_shortTermDrawables.end())
        m_shortTermDrawables.erase(it);
    return before;
}

// The common path of the screen repairs; a null rect means the whole screen. A request made during
// a graphic edit is only remembered, and endGraphicEdit carries it out.
void TavoGraphics::repairScreenRect(const KtGsDCRect *rect)
{
    if (m_repairDisabled)
        return;
    if (m_graphicEditing) {
        m_repairPending = true;
        return;
    }
    m_repairPending = false;
    const DeviceRepair done = repairDisplayDevice(rect);
    if (done != DeviceRepair::kNoDevice) {
        // m_needFullUpdate is tested before it is cleared. An update caused only by a drawable
        // needing regeneration or a stale cache therefore keeps the blips.
        if (done == DeviceRepair::kUpdated) {
            // A full update leaves no blip of the former picture on the screen.
            if (m_needFullUpdate)
                if (TavoBlipMarkerManager *blips = blipMarkerManager())
                    blips->clearAllData();
            m_needFullUpdate = false;
        }
        // The device has just redrawn the picture, so the overlays follow from here on; painted
        // earlier, they would be covered by it.
        markCursorGraphicsUpdated();
        updateAlphaDisplay();
        if (activeGsView()) {
            drawOSnapMarks();
            drawBlipMarks();
            drawShortTermDrawables();
        }
        drawShortTermGiDrawables();
    }
    // This runs even when there is no display device.
    repaintDrawingView();
}

void TavoGraphics::drawCursor()
{
    paintCursor(m_cursorX, m_cursorY, false);
    repaintDrawingView();
}

void TavoGraphics::invalidateCursor()
{
    cursor.invalidateCursor();
}

std::uint32_t TavoGraphics::cursorColor() const
{
    // The colour the options set for the space the drawing shows, as the hairs are painted.
    const KtDbDatabase *db = database();
    // Without a database the colour is chosen as if tilemode were on.
    return getUseCrossColor(!db || db->tilemode());
}

std::uint32_t TavoGraphics::cursorType() const
{
    return std::uint32_t(cursor.cursorType());
}

// The cursor is erased while it still has its old type, so that the shape removed is the one that
// was painted. Setting the type it already has repaints it without invalidating it.
void TavoGraphics::setCursorType(std::uint32_t type)
{
    eraseCursor();
    if (type != cursorType())
        invalidateCursor();
    storeCursorType(type);
    drawCursor();
}

bool TavoGraphics::hasDrawableNeedRegen() const
{
    const ITavoGsDevice *device = getDisplayDevice();
    return device && device->hasDrawableNeedRegen();
}

bool TavoGraphics::hasInvalidScreenGraphCache() const
{
    const ITavoGsDevice *device = getDisplayDevice();
    return device && device->hasInvalidScreenGraphCache();
}

// The flag form of invalidate: redraw stands for the hover bit, as the bits form reads it.
void TavoGraphics::invalidate(bool redraw, bool allViewports, bool regenerate)
{
    // The int as first argument selects the bits form, so this does not call itself. The
    // regenerate flag arrives there as repairNow.
    invalidate(redraw ? int(kDirtyHover) : 0, allViewports, regenerate);
}

KtGiViewportDraw *TavoGraphics::beginFastDraw(bool &gdiFlag, unsigned &drawMode)
{
    // Both outputs are set before the view is looked up, so they hold false and 0 when null is
    // returned.
    gdiFlag = false;
    drawMode = 0;
    // Only a view of the graphics system has a fast draw; a harness's view gives none.
    ITavoGsView *view = activeTavoGsView();
    auto *real = view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
    return real ? real->beginFastDraw(gdiFlag, drawMode) : nullptr;
}

void TavoGraphics::endFastDraw(bool gdiFlag, unsigned drawMode)
{
    // The active view is looked up anew, so it must still be the one beginFastDraw used; otherwise
    // the call would reach a different view.
    ITavoGsView *view = activeTavoGsView();
    if (auto *real = view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr)
        real->endFastDraw(gdiFlag, drawMode);
}

// Records what is stale and repairs only when repairNow is set. The device and geometry bits both
// demand a full update, while allViewports matters to the geometry bit alone. Without a known bit
// the call returns at once, even with repairNow set.
void TavoGraphics::invalidate(int bits, bool allViewports, bool repairNow)
{
    const int known = kDirtyHover | kDirtyDevice | kDirtyGeometry;
    if ((bits & known) == 0)
        return;
    if (bits & kDirtyHover)
        forgetHoverPath();
    if (bits & (kDirtyDevice | kDirtyGeometry))
        m_needFullUpdate = true;
    if (bits & kDirtyGeometry)
        invalidateViewGeometry(allViewports);
    // The repair comes last because it reads m_needFullUpdate to choose between an update and a
    // refresh.
    if (repairNow)
        repairScreenRect(nullptr);
}

// Nothing is repaired when there is no active view or its device rectangle cannot be determined.
void TavoGraphics::repairCurrentViewport()
{
    KtGsView *view = activeGsView();
    KtGsDCRect rect;
    if (view && viewDeviceRect(view, rect))
        repairScreenRect(&rect);
}

// The rubber band of the active user interaction keeps half widths; the widths are given and
// answered whole.
void TavoGraphics::setRubberbandWidth(double startWidth, double endWidth)
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    if (!interaction)
        return;
    DragRubberBand &band = interaction->rubberBand();
    // A start width of 3.0 is kept as 1.5, and rubberbandStartWidth doubles it back to 3.0.
    band.setHalfWidths(0.5 * startWidth, 0.5 * endWidth);
    // This step can switch drawing with width on but never off; setRubberbandDisplayWidth can do
    // both.
    if (!band.drawsWithWidth())
        band.setDrawWithWidth(std::fabs(startWidth - 1.0) <= 1e-10
                              || std::fabs(endWidth - 1.0) <= 1e-10);
}

void TavoGraphics::setRubberbandDisplayWidth(bool display)
{
    if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
        interaction->rubberBand().setDrawWithWidth(display);
}

// The answer 0.0 also stands for no active user interaction, so it does not prove that a band of
// zero width exists.
double TavoGraphics::rubberbandStartWidth() const
{
    const TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    return interaction ? 2.0 * interaction->rubberBand().startHalfWidth() : 0.0;
}

double TavoGraphics::rubberbandEndWidth() const
{
    const TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    return interaction ? 2.0 * interaction->rubberBand().endHalfWidth() : 0.0;
}

bool TavoGraphics::autoRepairScreen(const KtGsDCRect *rect)
{
    // Without a rectangle the screen is repaired only when the device has something to
    // regenerate or a stale screen cache.
    if (!rect && !hasDrawableNeedRegen() && !hasInvalidScreenGraphCache())
        return false;
    repairScreenRect(rect);
    // A repair postponed by a graphic edit leaves m_repairPending set, and the caller gets false.
    return !m_repairPending;
}

// The rectangle is ignored: the whole screen is repaired, then the cursor is painted over it.
void TavoGraphics::repairScreenRectC(const KtGsDCRect *)
{
    repairScreenRect(nullptr);
    drawCursor();
}

// Moves the cursor and skips the repaint when it is already drawn at that position. The first call
// bypasses that test and so always paints.
void TavoGraphics::updateCursorDisplay(int x, int y)
{
    if (m_firstCursorDraw)
        m_firstCursorDraw = false;
    else if (isCursorDrawn() && x == m_cursorX && y == m_cursorY)
        return;
    // The erase must precede the new coordinates, because eraseCursor paints at the stored ones;
    // the other order would leave the old image behind.
    eraseCursor();
    m_cursorX = x;
    m_cursorY = y;
    drawCursor();
}

// Leaves the cursor erased at its new position; a later drawCursor makes it visible there.
void TavoGraphics::updateCursorPosition(int x, int y)
{
    eraseCursor();
    m_cursorX = x;
    m_cursorY = y;
}

void TavoGraphics::bypassShortTermGiDrawable(bool bypass)
{
    m_giDrawables.bypass(bypass);
}

bool TavoGraphics::isShortTermGiDrawableBypassed() const
{
    return m_giDrawables.isBypassed();
}

const ITavoGsView *TavoGraphics::shortTermView(const KtGsView *view) const
{
    return ktgsTavoViewOf(repairRealView(*this, view));
}

// Chooses the target in order: the view given, then the drawable's own viewport, then all views by
// way of the active one. A null drawable, or no target at all, gives 0.
int TavoGraphics::drawShortTermDrawable(KtGsView *view, ITavoShortTermDrawable *drawable)
{
    if (!drawable)
        return 0;
    if (view) {
        KtGsView *real = repairRealView(*this, view);
        // A given view that repairRealView does not recognise yields 0; there is no fallback to
        // the drawable's own viewport.
        return real ? real->drawShortTermDrawable(drawable) : 0;
    }
    if (KtGsView *own = repairRealView(*this, drawable->viewport()))
        return own->drawShortTermDrawable(drawable);
    ITavoGsView *active = activeTavoGsView();
    return active ? ktgsViewOf(active)->drawShortTermDrawableInAllView(drawable) : 0;
}

std::int64_t TavoGraphics::addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                                  ITavoProcInterrupter *interrupter,
                                                  const KtGeMatrix3d *matrix, const KtGsView *view)
{
    // The count is passed on as an int, so a vector too large for one is refused like an empty
    // one. Here -1 means nothing was added.
    if (drawables.empty() || drawables.size() > std::size_t(std::numeric_limits<int>::max()))
        return -1;
    // The drawable draws into the view as short-term drawables are attached to it; without a
    // view, into every view.
    ITavoGsView *target = view ? const_cast<ITavoGsView *>(shortTermView(view)) : nullptr;
    // m_giDrawables takes ownership of the new object. The handle returned is the one
    // removeShortTermGiDrawable expects.
    return m_giDrawables.add(std::make_unique<KtGiShortTermDrawable>(
            drawables.data(), int(drawables.size()), this, interrupter, matrix, target));
}

void TavoGraphics::removeShortTermGiDrawable(std::int64_t handle)
{
    (void)m_giDrawables.remove(handle);
}
