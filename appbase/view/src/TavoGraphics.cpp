#include "TavoGraphics.h"

#include "ITavoDoEntSelect.h"
#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtGePoint2d.h"
#include "KtGsDevice.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvDoSelectorLink.h"
#include "PvGsDeviceImpl.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"
#include "PvGsViewImpl.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoAutoSnapManager.h"
#include "TavoBlipMarkerManager.h"
#include "TavoCycleSelectSet.h"
#include "TavoDocContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoEntSelectParameter.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphicsProcInter.h"
#include "TavoInternalServices.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"
#include "TavoSelectedEntInfo.h"
#include "TavoSnapshot.h"
#include "TavoSnapshotManager.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <memory>

#include "CTavoDwgDoc.h"

KtGsView *TavoGraphics::activeGsView() const
{
    return nullptr;
}

TavoViewport *TavoGraphics::activeTavoViewport() const
{
    return nullptr;
}

bool TavoGraphics::isPaperSpaceView(const KtGsView *) const
{
    return false;
}

TavoUcsSaveList *TavoGraphics::ucsPaperSpaceSaveList(KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::addShortTermDrawable(ITavoShortTermDrawable *drawable)
{
    m_shortTermDrawables.push_back(drawable);
    return int(m_shortTermDrawables.size());
}

int TavoGraphics::removeShortTermDrawable(ITavoShortTermDrawable *drawable)
{
    const int before = int(m_shortTermDrawables.size());
    const auto it = std::find(m_shortTermDrawables.begin(), m_shortTermDrawables.end(), drawable);
    if (it != m_shortTermDrawables.end())
        m_shortTermDrawables.erase(it);
    return before;
}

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
        if (done == DeviceRepair::kUpdated) {
            // A full update leaves no blip of the former picture on the screen.
            if (m_needFullUpdate)
                if (TavoBlipMarkerManager *blips = blipMarkerManager())
                    blips->clearAllData();
            m_needFullUpdate = false;
        }
        markCursorGraphicsUpdated();
        updateAlphaDisplay();
        if (activeGsView()) {
            drawOSnapMarks();
            drawBlipMarks();
            drawShortTermDrawables();
        }
        drawShortTermGiDrawables();
    }
    repaintDrawingView();
}

void TavoGraphics::drawCursor()
{
    paintCursor(m_cursorX, m_cursorY, false);
    repaintDrawingView();
}

void TavoGraphics::invalidateCursor() {}

std::uint32_t TavoGraphics::cursorColor() const
{
    return 0xFFFFFF;
}

// What the input requester asks of the graphics
std::uint32_t TavoGraphics::cursorType() const
{
    return 1;
}

void TavoGraphics::setCursorType(std::uint32_t type)
{
    eraseCursor();
    if (type != cursorType())
        invalidateCursor();
    storeCursorType(type);
    drawCursor();
}

bool TavoGraphics::isAlphaDrawing() const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area && area->isActive();
}

bool TavoGraphics::hasDrawableNeedRegen() const
{
    return false;
}

void TavoGraphics::applySysOsMode()
{
    if (TavoOSnapManager *manager = osnapManager())
        manager->applySysOsMode();
}

int TavoGraphics::hitTestGrips(KtGsView *, double, double, int)
{
    return 0;
}

void TavoGraphics::invalidate(bool, bool, bool) {}

bool TavoGraphics::isActiveViewPerspective() const
{
    return false;
}

void TavoGraphics::snapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end())
        return;
    (void)takeLayoutSnapshot(*found);
}

int TavoGraphics::commitSnapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end() || !found->snapshot)
        return -1;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoSnapshotManager *manager = context ? context->snapshotManager() : nullptr;
    return manager ? manager->commitSnapshot(found->snapshot, false) : -1;
}

Tavo::ErrorStatus TavoGraphics::rollbackView(TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoGraphics::switchViewportUndoHandler(TavoUndoController *controller,
                                                          TavoDwgUndoFiler *filer)
{
    PvGsDeviceImpl *device =
            m_activeView ? static_cast<PvGsViewImpl *>(m_activeView)->getDevice() : nullptr;
    if (!controller || !filer || !device)
        return Tavo::eNullPtr;
    int fromNumber = 0;
    int toNumber = 0;
    bool notify = false;
    if (filer->readInt32(&fromNumber) != Tavo::eOk || filer->readInt32(&toNumber) != Tavo::eOk
        || filer->readBoolean(&notify) != Tavo::eOk)
        return filer->filerStatus();
    PvGsViewImpl *from = static_cast<PvGsViewImpl *>(device->getGsViewByVpNumb(fromNumber));
    PvGsViewImpl *to = static_cast<PvGsViewImpl *>(device->getGsViewByVpNumb(toNumber));
    if (!from || !to)
        return Tavo::ErrorStatus(511);
    switchViewportUndoBackup(to, from, notify);
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // A count beyond what the record can hold is a damaged record.
    if (count < 0 || count > filer->recordLength() / 4)
        return Tavo::eInvalidInput;
    PvVector<int> history;
    for (int i = 0; i < count; ++i) {
        int number = 0;
        if (filer->readInt32(&number) != Tavo::eOk)
            return filer->filerStatus();
        history.push_back(number);
    }
    m_viewportHistory = history;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    if (count < 0 || count > filer->recordLength() / 4)
        return Tavo::eInvalidInput;
    for (int i = 0; i < count; ++i) {
        int number = 0;
        if (filer->readInt32(&number) != Tavo::eOk)
            return filer->filerStatus();
        if (number < 0)
            continue;
        bool visible = false;
        if (filer->readBoolean(&visible) != Tavo::eOk)
            return filer->filerStatus();
        PvGsViewImpl *view = static_cast<PvGsViewImpl *>(device->getGsViewByVpNumb(number));
        if (!view)
            return Tavo::ErrorStatus(511);
        view->setViewportBorderVisibility(visible);
    }
    int weight = 0;
    KtGsColor color;
    int current = 0;
    if (filer->readInt32(&weight) != Tavo::eOk)
        return filer->filerStatus();
    from->getViewportBorderProperties(color, current);
    from->setViewportBorderProperties(color, weight);
    if (filer->readInt32(&weight) != Tavo::eOk)
        return filer->filerStatus();
    to->getViewportBorderProperties(color, current);
    to->setViewportBorderProperties(color, weight);
    KtEditorImp *editor = notify ? KtEditorImp::getKtEditorObj() : nullptr;
    if (editor)
        editor->fire_sysVarWillChange(L"CVPORT");
    m_activeView = from;
    invalidateCursor();
    if (editor)
        editor->fire_sysVarChanged(L"CVPORT", true);
    invalidate(2, false, false);
    return Tavo::eOk;
}

void TavoGraphics::highlightSelectionSet(const TavoSelectSet *set, bool highlight)
{
    if (set)
        (void)highlightSelectionSet(*set, highlight);
}

// Input point manager
KtGiViewportDraw *TavoGraphics::beginFastDraw(bool &gdiFlag, unsigned &drawMode)
{
    gdiFlag = false;
    drawMode = 0;
    return nullptr;
}

void TavoGraphics::endFastDraw(bool, unsigned) {}

void TavoGraphics::setActiveTavoViewport(TavoViewport *viewport)
{
    (void)setActiveTavoViewport(static_cast<ITavoViewport *>(viewport));
}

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
    if (repairNow)
        repairScreenRect(nullptr);
}

void TavoGraphics::repairCurrentViewport()
{
    KtGsView *view = activeGsView();
    KtGsDCRect rect;
    if (view && viewDeviceRect(view, rect))
        repairScreenRect(&rect);
}

void TavoGraphics::directGenerate(const std::vector<KtGiDrawable *> &, const KtGeMatrix3d *,
                                  ITavoProcInterrupter *)
{}

void TavoGraphics::directGenerateInAllView(const std::vector<KtGiDrawable *> &,
                                           const KtGeMatrix3d *, ITavoProcInterrupter *)
{}

// The forms taking a writable entity are those of the entity forms further down.
void TavoGraphics::regenEntity(KtDbEntity *entity, int allViews)
{
    regenEntity(static_cast<const KtDbEntity *>(entity), allViews != 0);
}

void TavoGraphics::drawEntity(KtDbEntity *entity, int mode, bool allViews,
                              const KtGeMatrix3d *transform, const std::vector<int> *markers)
{
    PvVector<int> indexes;
    if (markers) {
        for (int index : *markers)
            indexes.push_back(index);
    }
    drawEntity(static_cast<const KtDbEntity *>(entity), mode, allViews, transform,
               markers ? &indexes : nullptr);
}

void TavoGraphics::eraseEntityDisplay(KtDbEntity *entity, bool allViews, bool repair)
{
    eraseEntityDisplay(static_cast<const KtDbEntity *>(entity), allViews, repair);
}

void TavoGraphics::eraseEntityDisplay(const KtDbObjectId &id, bool allViews, bool repair)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    eraseEntityDisplay(static_cast<const KtDbEntity *>(entity), allViews, repair);
    (void)entity->close();
}

TavoGripManager *TavoGraphics::gripManager() const
{
    return nullptr;
}

TavoOSnapManager *TavoGraphics::osnapManager() const
{
    return nullptr;
}

// The rubber band of the active user interaction keeps half widths; the widths are given and
// answered whole.
void TavoGraphics::setRubberbandWidth(double startWidth, double endWidth)
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    if (!interaction)
        return;
    DragRubberBand &band = interaction->rubberBand();
    band.setHalfWidths(0.5 * startWidth, 0.5 * endWidth);
    if (!band.drawsWithWidth())
        band.setDrawWithWidth(std::fabs(startWidth - 1.0) <= 1e-10
                              || std::fabs(endWidth - 1.0) <= 1e-10);
}

void TavoGraphics::setRubberbandDisplayWidth(bool display)
{
    if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
        interaction->rubberBand().setDrawWithWidth(display);
}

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

void TavoGraphics::applyUCS(const KtDbUCSInfo &, bool) {}

// Screen-point pipeline
KtGsView *TavoGraphics::getGsViewByScreenPoint(int x, int y) const
{
    PvGsDeviceImpl *device =
            m_activeView ? static_cast<PvGsViewImpl *>(m_activeView)->getDevice() : nullptr;
    return device ? device->getTopGsViewOnDevicePoint(KtGePoint2d(double(x), double(y))) : nullptr;
}

// A view held as KtGsView may be any implementation of that interface (the harnesses' views
// are not the graphics system's), so these forms do nothing; the ITavoGsView forms switch.
void TavoGraphics::activateGsView(KtGsView *) {}

void TavoGraphics::saveLastActiveViewport(KtGsView *) {}

bool TavoGraphics::autoRepairScreen(const KtGsDCRect *rect)
{
    // Without a rectangle the screen is repaired only when the device has something to
    // regenerate or a stale screen cache.
    if (!rect && !hasDrawableNeedRegen() && !hasInvalidScreenGraphCache())
        return false;
    repairScreenRect(rect);
    return !m_repairPending;
}

void TavoGraphics::repairScreenRectC(const KtGsDCRect *)
{
    repairScreenRect(nullptr);
    drawCursor();
}

bool TavoGraphics::notifyGripMagnet(bool)
{
    return false;
}

void TavoGraphics::updateCursorDisplay(int x, int y)
{
    if (m_firstCursorDraw)
        m_firstCursorDraw = false;
    else if (isCursorDrawn() && x == m_cursorX && y == m_cursorY)
        return;
    eraseCursor();
    m_cursorX = x;
    m_cursorY = y;
    drawCursor();
}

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

TavoGridSnapManager *TavoGraphics::gridSnapManager() const
{
    return nullptr;
}

TavoAutoSnapManager *TavoGraphics::autoSnapManager() const
{
    return nullptr;
}

KtGePoint2d TavoGraphics::screenToView(const KtGsView *, int x, int y, bool &inside) const
{
    inside = true;
    return KtGePoint2d(double(x), double(y));
}

void TavoGraphics::viewToScreen(const KtGsView *, const KtGePoint2d &point, int &x, int &y) const
{
    x = int(std::lround(point.x));
    y = int(std::lround(point.y));
}

bool TavoGraphics::isViewLocked(const KtGsView *) const
{
    return false;
}

int TavoGraphics::viewingSpaceId(const KtGsView *) const
{
    return -1;
}

bool TavoGraphics::isFloatingVp(const KtGsView *) const
{
    return false;
}

TavoViewport *TavoGraphics::viewportOfView(const KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::snapMode(const KtGsView *) const
{
    return 0;
}

double TavoGraphics::snapAngle(const KtGsView *) const
{
    return 0.0;
}

bool TavoGraphics::isPerspectiveView(const KtGsView *) const
{
    return false;
}

void TavoGraphics::updateCoordinateDisplay(const wchar_t *) {}

void TavoGraphics::updateLayout() {}

bool TavoGraphics::hasDisplayDevice() const
{
    return false;
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, bool)
{
    // The layout manager asks while a layout is shown and passes whether the plot is rotated;
    // the sheet's own plot rotation turns the shadow, so the paper is stored for the space the
    // drawing shows.
    if (db)
        updateDevicePaperInfo(db, getDisplayDevice(), !db->tilemode());
}

bool TavoGraphics::viewportsAtPaperPoint(const KtGePoint3d &, std::vector<KtDbObjectId> &)
{
    return false;
}

bool isViewingPaperSpace()
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    return view && graphics->isPaperSpaceView(view);
}

bool isViewingModelSpace()
{
    return !isViewingPaperSpace();
}

Tavo::ErrorStatus ktedSetCurrentVPortImp(int number, bool)
{
    TavoViewport *viewport = tavoActiveViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view)
        return Tavo::eInvalidInput;
    const int current = view->viewNumb();
    if (isViewingPaperSpace() && number != current)
        return Tavo::eOutOfRange;
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (number == 1 && !(db && db->tilemode()))
        return Tavo::eOutOfRange;
    if (number == current)
        return Tavo::eOk;
    // The view of another number comes from the display device of the active graphics.
    return Tavo::eInvalidInput;
}

int tavoActiveCmdTarget()
{
    return 0;
}

TavoGraphics *CTavoDwgView::GetGraphics() const
{
    return nullptr;
}

// What the dispatcher asks of the graphics: the translucent window. Each drives the graphics'
// area, when there is one.
bool TavoGraphics::beginWindowAlpha(const KtGePoint3d &corner)
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || area->isActive())
        return false;
    area->addUCSVertex(corner);
    area->setActive(true);
    return true;
}

void TavoGraphics::updateAlphaWndOppositeCornerPoint(int x, int y)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->drawAlphaRect(CPoint{x, y});
}

void TavoGraphics::endWindowAlpha()
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || !area->isActive())
        return;
    area->setActive(false);
    area->clearVertexes();
    repairScreenRect(nullptr);
    drawCursor();
}

TavoAlphaWindow *TavoGraphics::alphaWindow() const
{
    return nullptr;
}

AlphaWinStyle *TavoGraphics::alphaWindowStyle() const
{
    TavoAlphaWindow *area = alphaWindow();
    return area ? &area->style() : nullptr;
}

void TavoGraphics::setAlphaWindowStyle(const AlphaWinStyle &style)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->setStyle(style);
}

void TavoGraphics::addAlphaPolygonVertex(const KtGePoint3d &point)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->addUCSVertex(point);
}

void TavoGraphics::updateAlphaPolygonLastVertex(int x, int y)
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || !area->isActive())
        return;
    area->drawAlphaArea(CPoint{x, y});
    area->setCursor(CPoint{x, y});
}

void TavoGraphics::removeAlphaPolygonLastVertex()
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->removeLastVertex();
}

KtGePoint3d TavoGraphics::getAlphaPolygonUCSVertexAt(int index) const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area ? area->getUCSVertexByIndex(index) : KtGePoint3d();
}

int TavoGraphics::getAlphaPolygonVertexesCount() const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area ? area->getNumOfVertexes() : 0;
}

void TavoGraphics::updateAlphaWindowVertexes()
{
    TavoAlphaWindow *area = alphaWindow();
    if (area && area->isActive())
        area->updateAllVertexes();
}

TavoCycleSelectSet *TavoGraphics::cycleSelectSet()
{
    return &m_cycleSelectSet;
}

// Every view of the graphics system is a PvGsViewImpl, whose type information lives in
// libPvGraphics, which this library does not link: the sanitizer's dynamic type check is left
// out of this reader.
__attribute__((no_sanitize("vptr"))) int TavoGraphics::activeViewNumber() const
{
    const TavoViewport *viewport = activeTavoViewport();
    const PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    return view ? view->viewNumb() : -1;
}

int TavoGraphics::highlightSelectionSetInAllVp(const TavoSelectSet *set, bool highlight)
{
    // Without a set or a view nothing is drawn.
    if (!set || !m_activeView)
        return 1;
    return highlightSelectionSetInAllVp(*set, highlight);
}

void TavoGraphics::highlightEntity(const KtDbObjectId &id, const std::vector<int> &viewports,
                                   bool highlight)
{
    PvVector<int> numbers;
    for (int number : viewports)
        numbers.push_back(number);
    if (highlight)
        highlightEntity(id, numbers, true);
    else
        dehighlightEntity(id, numbers, true);
}

void TavoGraphics::dehighlightEntity(const KtDbObjectId &id)
{
    dehighlightEntity(id, PvVector<int>(), true);
}

void TavoGraphics::drawGripNodeInAllVps(const KtGsDCRect &) {}

KtGeMatrix3d TavoGraphics::viewScreenMatrix(const KtGsView *) const
{
    return KtGeMatrix3d::kIdentity;
}

KtGeMatrix3d TavoGraphics::viewWorldToDeviceMatrix(const KtGsView *) const
{
    return KtGeMatrix3d::kIdentity;
}

bool TavoGraphics::selectInViewByParameter(KtGsView *, const TavoEntSelectParameter &parameter,
                                           TavoSelectSet *set, bool multiple,
                                           ITavoProcInterrupter *)
{
    return selectByParameter(parameter, set, multiple);
}

int TavoGraphics::snapStyle(const KtGsView *) const
{
    return 0;
}

KtGePoint2d TavoGraphics::snapBase(const KtGsView *) const
{
    return KtGePoint2d(0.0, 0.0);
}

KtGePoint2d TavoGraphics::snapUnit(const KtGsView *) const
{
    return KtGePoint2d(0.0, 0.0);
}

void TavoGraphics::unitSquarePerPixel(const KtGsView *, double &x, double *y, const KtGePoint3d *,
                                      bool) const
{
    x = 1.0;
    if (y)
        *y = 1.0;
}

const ITavoGsView *TavoGraphics::shortTermView(const KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::drawShortTermDrawable(KtGsView *, ITavoShortTermDrawable *)
{
    return 0;
}

TavoBlipMarkerManager *TavoGraphics::blipMarkerManager()
{
    return nullptr;
}

std::uint32_t TavoGraphics::getBKGColor(bool) const
{
    return 0;
}

KtGeMatrix3d TavoGraphics::worldToDeviceMatrix(const ITavoGsView *) const
{
    return KtGeMatrix3d::kIdentity;
}

const ITavoViewport *TavoGraphics::getTavoViewport(const ITavoGsView *) const
{
    return nullptr;
}

std::int64_t TavoGraphics::addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                                  ITavoProcInterrupter *interrupter,
                                                  const KtGeMatrix3d *matrix, const KtGsView *view)
{
    if (drawables.empty() || drawables.size() > std::size_t(std::numeric_limits<int>::max()))
        return -1;
    // The drawable draws into the view as short-term drawables are attached to it; without a
    // view, into every view.
    ITavoGsView *target = view ? const_cast<ITavoGsView *>(shortTermView(view)) : nullptr;
    return m_giDrawables.add(std::make_unique<KtGiShortTermDrawable>(
            drawables.data(), int(drawables.size()), this, interrupter, matrix, target));
}

void TavoGraphics::removeShortTermGiDrawable(std::int64_t handle)
{
    (void)m_giDrawables.remove(handle);
}

bool TavoGraphics::viewDeviceRect(const KtGsView *, KtGsDCRect &) const
{
    return false;
}

ITavoGripManager *TavoGraphics::gsGripManager() const
{
    return nullptr;
}

// (A)

TavoGraphics::TavoGraphics(CTavoDwgView *view)
    : gsManager(TavoGraphicSystem::createTavoGsManager()), dwgView(view)
{}

TavoGraphics::~TavoGraphics()
{
    // The model handed to the document's database goes with the manager; another view of the
    // same drawing keeps its own.
    KtGsModel *model = gsManager ? gsManager->getDBModel() : nullptr;
    releaseGsManager();
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    KtDbDatabase *db = document ? document->GetDatabase() : nullptr;
    if (db && model && db->gsModel() == model)
        db->setGsModel(nullptr);
}

bool TavoGraphics::initGraphics()
{
    if (!dwgView)
        return false;
    return createGsDevice(dwgView->GetSafeHwnd());
}

bool TavoGraphics::createGsDevice(void *window)
{
    if (!gsManager)
        return false;
    KtGsDevice *device = gsManager->createMORVADevice(window);
    if (!device)
        return false;
    gsManager->setGUIDevice(device);
    return true;
}

bool TavoGraphics::initDBModel(KtDbDatabase *db)
{
    if (!gsManager)
        return true;
    KtGsModel *model = gsManager->createMORVAModel();
    gsManager->setDBModel(model);
    if (db)
        db->setGsModel(model);
    return true;
}

KtGsModel *TavoGraphics::createModel(int renderType)
{
    if (!gsManager)
        return nullptr;
    return gsManager->createMORVAModelWithRT(static_cast<KtGsModel::RenderType>(renderType));
}

namespace {

// Takes the space block of id off model's scene-graph roots.
void tavoGraphicsEraseSpaceRoot(KtGsModel *model, const KtDbObjectId &id)
{
    KtDbObject *space = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(space, id, KtDb::kForRead) != Tavo::eOk || !space)
        return;
    (void)model->eraseSceneGraphRoot(space);
    (void)space->close();
}

} // namespace

void TavoGraphics::releaseGsManager()
{
    if (!gsManager)
        return;
    if (KtGsDevice *device = gsManager->getGUIDevice()) {
        const int count = device->numViews();
        for (int i = 0; i < count; ++i) {
            if (KtGsView *view = device->viewAt(i))
                view->eraseAll();
        }
    }
    KtGsModel *model = gsManager->getDBModel();
    KtDbDatabase *db = gsManager->getDatabase();
    if (model && db) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc()) {
            tavoGraphicsEraseSpaceRoot(model, symbols->blockModelSpaceId(db));
            tavoGraphicsEraseSpaceRoot(model, symbols->blockPaperSpaceId(db));
        }
        if (db->gsModel() == model)
            db->setGsModel(nullptr);
    }
    gsManager->setDatabase(nullptr);
    delete gsManager;
    gsManager = nullptr;
}

ITavoGsDevice *TavoGraphics::getDisplayDevice()
{
    // The manager's GUI device is always the graphics system's screen device.
    return gsManager ? static_cast<ITavoGsDevice *>(gsManager->getGUIDevice()) : nullptr;
}

const ITavoGsDevice *TavoGraphics::getDisplayDevice() const
{
    return const_cast<TavoGraphics *>(this)->getDisplayDevice();
}

KtDbDatabase *TavoGraphics::database() const
{
    return gsManager ? gsManager->getDatabase() : nullptr;
}

void TavoGraphics::getViewSize(int &width, int &height) const
{
    width = 0;
    height = 0;
    if (dwgView)
        dwgView->GetViewSize(width, height);
}

void *TavoGraphics::graphicWindowData()
{
    return dwgView ? dwgView->GetWindowsData() : nullptr;
}

const void *TavoGraphics::graphicWindowData() const
{
    return dwgView ? dwgView->GetWindowsData() : nullptr;
}

int TavoGraphics::maximizedViewportPadding() const
{
    return 10;
}

std::uint64_t TavoGraphics::getLastMousePoint() const
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(lastMousePointX))
           | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lastMousePointY)) << 32);
}

// (A) end

// (B)
namespace {

// Case-insensitive equality of two layout names.
bool layoutNameEquals(const std::wstring &a, const wchar_t *b)
{
    const std::size_t length = std::wcslen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Whether the 16-bit system variable name is not 0.
bool layoutSysVarOn(const wchar_t *name)
{
    resbuf value = {};
    return ktedGetVar(name, &value) == RTNORM && value.resval.rint != 0;
}

// The layout of db's active layout block and its plot rotation; false when it does not open.
bool openActiveLayoutOf(KtDbDatabase *db, KtDbObjectId &layoutId, int &rotation)
{
    KtApLayoutManagerImp *manager = KtApLayoutManagerImp::getInstance();
    if (!manager)
        return false;
    KtDbObjectId blockId = manager->getActiveLayoutBTRId();
    if (blockId.isNull())
        blockId = manager->getActiveLayoutBTRId(db);
    KtDbObject *object = nullptr;
    if (blockId.isNull() || ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    object = nullptr;
    if (layoutId.isNull() || ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbLayout *layout = KtDbLayout::cast(object);
    if (layout)
        rotation = static_cast<int>(layout->plotRotation());
    (void)object->close();
    return layout != nullptr;
}

} // namespace

TavoGraphics::LayoutSnapshotStore::~LayoutSnapshotStore()
{
    for (LayoutSnapshotEntry &entry : entries)
        delete entry.snapshot;
}

bool TavoGraphics::initLayout()
{
    // The views are built on the GS manager and display device of the graphics object; without
    // them there is nothing to set up.
    return false;
}

void TavoGraphics::paperOutlines(const KtGePoint2d &paperLowerLeft,
                                 const KtGePoint2d &paperUpperRight,
                                 const KtGePoint2d &printLowerLeft,
                                 const KtGePoint2d &printUpperRight, int plotRotation,
                                 std::vector<KtGePoint3d> &paperOutline,
                                 std::vector<KtGePoint3d> &printableArea,
                                 std::vector<KtGePoint3d> &shadowOutline)
{
    const KtGePoint2d &l = paperLowerLeft;
    const KtGePoint2d &u = paperUpperRight;
    const KtGePoint2d &p = printLowerLeft;
    const KtGePoint2d &q = printUpperRight;
    paperOutline = {{l.x, l.y, 0.0}, {u.x, l.y, 0.0}, {u.x, u.y, 0.0}, {l.x, u.y, 0.0}};
    printableArea = {{p.x, p.y, 0.0}, {p.x, q.y, 0.0}, {q.x, q.y, 0.0}, {q.x, p.y, 0.0}};
    const double w = std::fabs(u.x - l.x);
    const double h = std::fabs(u.y - l.y);
    const double s = 0.008 * std::min(w, h);
    const double ax = l.x + w - s;
    const double ay = l.y + h - s;
    // The shadow falls to the lower right of the sheet as it is turned on the paper.
    const bool turned = plotRotation == 2 || plotRotation == 3;
    const double dx = turned ? -s : 2.0 * s;
    const double dy = turned ? 2.0 * s : -s;
    shadowOutline = {{l.x + dx, l.y + dy, 0.0},
                     {ax + dx, l.y + dy, 0.0},
                     {ax + dx, ay + dy, 0.0},
                     {l.x + dx, ay + dy, 0.0}};
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, KtGsDevice *device, bool paperSpace)
{
    if (!db || !device)
        return;
    bool showBackground = false;
    bool showShadow = false;
    bool showPlotableArea = false;
    std::vector<KtGePoint3d> paper;
    std::vector<KtGePoint3d> printable;
    std::vector<KtGePoint3d> shadow;
    if (paperSpace) {
        showBackground = layoutSysVarOn(L"_PV_DISPAPERBACKGROUND");
        showShadow = layoutSysVarOn(L"_PV_DISPAPERSHADOW");
        showPlotableArea = layoutSysVarOn(L"_PV_DISPLOTABLEAREA");
        KtDbObjectId layoutId;
        int rotation = 0;
        if (!openActiveLayoutOf(db, layoutId, rotation))
            return; // no paper is stored
        double l[2] = {0.0, 0.0};
        double u[2] = {0.0, 0.0};
        double p[2] = {0.0, 0.0};
        double q[2] = {0.0, 0.0};
        if (KtApLayoutManagerImp::getBorders(layoutId, l, u, p, q) == Tavo::eOk)
            paperOutlines(KtGePoint2d(l[0], l[1]), KtGePoint2d(u[0], u[1]), KtGePoint2d(p[0], p[1]),
                          KtGePoint2d(q[0], q[1]), rotation, paper, printable, shadow);
    }
    device->setPaperInfo(showBackground, showShadow, showPlotableArea,
                         paper.empty() ? nullptr : paper.data(),
                         printable.empty() ? nullptr : printable.data(),
                         shadow.empty() ? nullptr : shadow.data(), static_cast<int>(paper.size()));
}

Tavo::ErrorStatus TavoGraphics::addViewport(const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

bool TavoGraphics::initGsViewForViewport(const KtDbObjectId &)
{
    return false;
}

void TavoGraphics::onSize(int width, int height)
{
    if (ITavoGsDevice *device = getDisplayDevice())
        device->onSize(width, height);
}

void TavoGraphics::setActiveLayoutName(const wchar_t *name)
{
    if (!name || !*name)
        return;
    m_activeLayoutName = name;
    if (findLayout(name) == m_layoutSnapshots.entries.end())
        m_layoutSnapshots.entries.push_back({name, nullptr});
}

TavoGraphics::LayoutSnapshotList::iterator TavoGraphics::findLayout(const wchar_t *name)
{
    LayoutSnapshotList &entries = m_layoutSnapshots.entries;
    if (!name || !*name)
        return entries.end();
    return std::find_if(entries.begin(), entries.end(), [name](const LayoutSnapshotEntry &entry) {
        return layoutNameEquals(entry.name, name);
    });
}

void TavoGraphics::removeLayoutName(const wchar_t *name)
{
    const auto found = findLayout(name);
    if (found == m_layoutSnapshots.entries.end())
        return;
    if (layoutNameEquals(m_activeLayoutName, found->name.c_str()))
        m_activeLayoutName.clear();
    delete found->snapshot;
    m_layoutSnapshots.entries.erase(found);
}

bool TavoGraphics::getLayoutSnapshot(const wchar_t *name, TavoSnapshot *target)
{
    if (!name || !target || !*name)
        return false;
    const auto found = findLayout(name);
    if (found == m_layoutSnapshots.entries.end())
        return false;
    if (!found->snapshot) {
        // A layout not shown is captured only while it is the active one.
        if (!layoutNameEquals(m_activeLayoutName, name) || !takeLayoutSnapshot(*found))
            return false;
    }
    *target = *found->snapshot;
    return true;
}

bool TavoGraphics::takeLayoutSnapshot(LayoutSnapshotEntry &entry)
{
    if (!entry.snapshot) {
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        TavoSnapshotManager *manager = context ? context->snapshotManager() : nullptr;
        entry.snapshot = manager ? manager->createSnapshot() : nullptr;
        if (!entry.snapshot)
            return false;
    }
    ITavoGsDevice *device = getDisplayDevice();
    return device && device->snapshot(entry.snapshot, 0, 0);
}

bool TavoGraphics::getCurrentSnapshot(TavoSnapshot *target)
{
    if (!target || m_activeLayoutName.empty())
        return false;
    return getLayoutSnapshot(m_activeLayoutName.c_str(), target);
}

void TavoGraphics::clearSnapshots()
{
    for (LayoutSnapshotEntry &entry : m_layoutSnapshots.entries)
        delete entry.snapshot;
    m_layoutSnapshots.entries.clear();
}

void TavoGraphics::updateUcsIcon(KtGsView *, bool, bool) {}

void TavoGraphics::deleteUcsIcon(KtGsView *) {}

KtGiDrawable *TavoGraphics::ucsIconDrawable(KtGsView *)
{
    return nullptr;
}

bool TavoGraphics::doPerspectiveTransformIfPossible(const KtGePoint3d &, KtGePoint3d &)
{
    return false;
}

bool TavoGraphics::doInversePerspectiveTransformIfPossible(const KtGePoint3d &, KtGePoint3d &)
{
    return false;
}

TavoViewportIterator *TavoGraphics::newTavoViewportIterator() const
{
    return nullptr;
}

// (B) end

// (C)
void TavoGraphics::repairCurrentViewportC()
{
    repairCurrentViewport();
    drawCursor();
}

bool TavoGraphics::isBufferValid(int bits) const
{
    if (bits & kDirtyGeometry)
        if (const KtGsView *view = activeGsView())
            return isViewValid(view);
    return !((bits & kDirtyDevice) && m_needFullUpdate);
}

void TavoGraphics::processModifiedDrawableQueue() {}

void TavoGraphics::endGraphicEdit()
{
    m_graphicEditing = false;
    if (m_repairPending)
        repairScreenRect(nullptr);
}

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
    return 0;
}

void TavoGraphics::syncCursorState(const KtGsDevice *device, const KtGsDCRect &rect, bool whole)
{
    if (!isCursorDrawn())
        return;
    const KtGsView *view = activeGsView();
    if (!view || !device || deviceOfView(view) != device)
        return;
    bool inView = false;
    const KtGePoint2d point = screenToView(view, m_cursorX, m_cursorY, inView);
    if (!inView || !pointInViewport(view, point))
        return;
    const bool inRect = rect.m_min.x <= m_cursorX && m_cursorX <= rect.m_max.x
                        && rect.m_min.y <= m_cursorY && m_cursorY <= rect.m_max.y;
    if (whole || inRect)
        markCursorGraphicsUpdated();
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
    if (!tavoGetShortSysvar(L"BLIPMODE", blipMode) || blipMode == 0)
        return;
    if (TavoBlipMarkerManager *blips = blipMarkerManager())
        blips->drawBlipPointMarkers(view);
}

void TavoGraphics::drawShortTermDrawables()
{
    if (KtGsView *view = activeGsView())
        drawShortTermDrawablesInAllViews(view, m_shortTermDrawables);
}

void TavoGraphics::drawShortTermGiDrawables()
{
    m_giDrawables.drawAll(m_dragInterrupter);
}

void TavoGraphics::clearShortTermDrawables()
{
    m_shortTermDrawables.clear();
}

TavoGraphics::DeviceRepair TavoGraphics::repairDisplayDevice(const KtGsDCRect *)
{
    return DeviceRepair::kNoDevice;
}

void TavoGraphics::markCursorGraphicsUpdated() {}

bool TavoGraphics::hasInvalidScreenGraphCache() const
{
    return false;
}

bool TavoGraphics::isCursorDrawn() const
{
    return false;
}

void TavoGraphics::paintCursor(int, int, bool) {}

void TavoGraphics::storeCursorType(std::uint32_t) {}

void TavoGraphics::invalidateViewGeometry(bool) {}

bool TavoGraphics::isViewValid(const KtGsView *) const
{
    return true;
}

const KtGsDevice *TavoGraphics::deviceOfView(const KtGsView *) const
{
    return nullptr;
}

void TavoGraphics::drawShortTermDrawablesInAllViews(
        KtGsView *view, const std::vector<ITavoShortTermDrawable *> &drawables)
{
    for (ITavoShortTermDrawable *drawable : drawables)
        if (drawable)
            drawShortTermDrawable(view, drawable);
}

bool TavoGraphics::pointInViewport(const KtGsView *, const KtGePoint2d &) const
{
    return true;
}

void TavoGraphics::repaintDrawingView() {}

// (C) end

// (D)
double TavoGraphics::viewFieldHeight(const KtGsView *) const
{
    return 0.0;
}

std::uint32_t TavoGraphics::getUseCrossColor(bool) const
{
    return cursorColor();
}

int TavoGraphics::snapIsoPair(const KtGsView *) const
{
    return 0;
}

// (D) end

// (E)
// Hover highlight, picking, window selection and grips. The active view is the graphics
// system's PvGsViewImpl behind the active viewport; it is reached through its virtual operations
// only, so the sanitizer's dynamic type check is left out of these readers (see activeViewNumber).
namespace {

/// The group and hatch query of the hits the graphics add to a selection set.
constexpr int kGraphicsSelectGroupQueryFlags = 2048;
/// PICKBOX 0 picks with this many pixels.
constexpr int kGraphicsSelectDefaultPickBox = 5;
/// The tolerance, in pixels, within which the cursor snaps to a grip.
constexpr double kGraphicsSelectGripTolerance = 6.0;

bool graphicsSelectFinite(const KtGePoint3d &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// A new information record of how the entities were selected; null when the heap is exhausted.
TavoSelectedEntInfo *graphicsSelectInfo(std::int32_t type, std::int32_t flag,
                                        const KtGePoint3d *points, int count)
{
    TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
    if (!info)
        return nullptr;
    info->selType = type;
    info->selMode = flag;
    info->value = -1;
    for (int i = 0; i < count; ++i)
        info->points.push_back(points[i]);
    return info;
}

/// A copy of model for one more selected entity; null for a null model.
TavoSelectedEntInfo *graphicsSelectCopyInfo(const TavoSelectedEntInfo *model)
{
    if (!model)
        return nullptr;
    return graphicsSelectInfo(model->selType, model->selMode, model->points.asArrayPtr(),
                              model->points.length());
}

/// Adds the members of the groups and hatches of what set holds.
void graphicsSelectAddGroupMembers(TavoSelectSet &set)
{
    TavoSelectSet groupSet;
    KtArray<KtDbObjectId> groupIds(0, 8);
    ITavoDoEntSelect::_handleGroupAndHatchMembers(set, groupSet, groupIds,
                                                  kGraphicsSelectGroupQueryFlags);
}

/// The cursor box in pixels: the pick box, whose half size is PICKBOX raised to 2 pixels.
void graphicsSelectCursorBox(int &width, int &height)
{
    const int half = std::max<int>(g_regPICKBOX, 2);
    width = 2 * half;
    height = 2 * half;
}

/// The view-space box around the device point (x, y) from the cursor box: both device corners
/// through the inverse of the view's screen matrix, and the extents of the two.
__attribute__((no_sanitize("vptr"))) void graphicsSelectViewBox(const PvGsViewImpl &view, double x,
                                                                double y, KtGePoint3d &low,
                                                                KtGePoint3d &high)
{
    int width = 0;
    int height = 0;
    graphicsSelectCursorBox(width, height);
    const int halfWidth = width < 2 ? 1 : width / 2;
    const int halfHeight = height < 2 ? 1 : height / 2;
    const KtGeMatrix3d toView = view.screenMatrix().inverse();
    const KtGePoint3d a = toView * KtGePoint3d(x - halfWidth, y - halfHeight, 0.0);
    const KtGePoint3d b = toView * KtGePoint3d(x + halfWidth, y + halfHeight, 0.0);
    low.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    high.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

} // namespace

__attribute__((no_sanitize("vptr"))) bool TavoGraphics::_hoverHLSel(int x, int y,
                                                                    KtArray<KtDbObjectId> &ids)
{
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view)
        return false;
    KtGePoint3d low;
    KtGePoint3d high;
    graphicsSelectViewBox(*view, x, y, low, high);
    hoverInterrupter.reset();
    const bool hit =
            view->targetBoxHoverSelect(low, high, ids, &hoverInterrupter) && !ids.isEmpty();
    if (TavoCycleSelectSet *cycle = cycleSelectSet())
        cycle->set(x, y, ids);
    return hit;
}

__attribute__((no_sanitize("vptr"))) bool
TavoGraphics::selectByPick(const TavoEntSelectParameter &parameter, const KtGePoint3d &pickPoint,
                           TavoSelectSet *set, bool)
{
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view || !set)
        return false;
    const KtGePoint3d screen = viewport->ucs2scs(pickPoint);
    if (!graphicsSelectFinite(screen))
        return false;
    KtGePoint3d low;
    KtGePoint3d high;
    graphicsSelectViewBox(*view, screen.x, screen.y, low, high);
    KtDbObjectId entity;
    if (!view->targetBoxPickSelect(low, high, entity, nullptr) || entity.isNull())
        return false;
    // The view tests that one entity exactly, as a crossing pick box.
    TavoEntSelectParameter pick = parameter;
    pick.selectionType = 2;
    pick.selectionMode = TavoEntSelectParameter::kModeCrossing;
    pick.points.setLogicalLength(0);
    pick.points.push_back(low);
    pick.points.push_back(high);
    pick.firstCorner = low;
    pick.secondCorner = high;
    return view->selectByPickParam(pick, pickPoint, entity, *set, nullptr);
}

__attribute__((no_sanitize("vptr"))) bool TavoGraphics::pickEntity(const KtGePoint3d &pickPoint,
                                                                   TavoSelectSet *set)
{
    if (!set)
        return false;
    // The candidate shown by the hover cycling is picked without a new search.
    const TavoCycleSelectSet *cycle = cycleSelectSet();
    if (cycle && cycle->currentIndex() >= 0 && !cycle->candidates().isEmpty()) {
        cycle->currentIds(*set);
        if (set->length() > 0)
            return true;
    }
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view)
        return false;
    const KtGePoint3d screen = viewport->ucs2scs(pickPoint);
    if (!graphicsSelectFinite(screen))
        return false;
    KtGePoint3d low;
    KtGePoint3d high;
    graphicsSelectViewBox(*view, screen.x, screen.y, low, high);
    KtDbObjectId entity;
    if (!view->targetBoxPickSelect(low, high, entity, nullptr) || entity.isNull())
        return false;
    const KtGePoint3d wcs = viewport->ucs2wcs(pickPoint);
    set->select(entity, KtDbObjectId(), -1, graphicsSelectInfo(0, 0, &wcs, 1), nullptr);
    graphicsSelectAddGroupMembers(*set);
    return true;
}

__attribute__((no_sanitize("vptr"))) bool TavoGraphics::windowSelect(const KtGePoint3d &corner1,
                                                                     const KtGePoint3d &corner2,
                                                                     TavoSelectSet *set,
                                                                     bool useInterrupter)
{
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view || !set)
        return false;
    KtGePoint3d rpp[2] = {viewport->ucs2rpp(corner1), viewport->ucs2rpp(corner2)};
    if (!graphicsSelectFinite(rpp[0]) || !graphicsSelectFinite(rpp[1]))
        return false;
    // Dragged to the right: only what lies inside; to the left: what the window crosses.
    const bool inside = rpp[1].x > rpp[0].x;
    const KtGePoint3d low(std::min(rpp[0].x, rpp[1].x), std::min(rpp[0].y, rpp[1].y),
                          std::min(rpp[0].z, rpp[1].z));
    const KtGePoint3d high(std::max(rpp[0].x, rpp[1].x), std::max(rpp[0].y, rpp[1].y),
                           std::max(rpp[0].z, rpp[1].z));
    PvVector<PvDoFullSubentPathGsMarker> paths;
    if (!view->windowSelect(low, high, inside, paths,
                            useInterrupter ? &windowSelectInterrupter : nullptr))
        return false;
    if (paths.isEmpty())
        return true;
    KtGePoint3d wcs[2];
    viewport->rpp2wcs(rpp, 2, wcs);
    TavoSelectedEntInfo *model = graphicsSelectInfo(2, inside ? 0 : 1, wcs, 2);
    for (const PvDoFullSubentPathGsMarker &hit : paths) {
        if (hit.path.length() < 2)
            continue;
        set->select(hit.path[1], KtDbObjectId(), -1, graphicsSelectCopyInfo(model), nullptr);
    }
    TavoSelectedEntInfo::destroy(model);
    graphicsSelectAddGroupMembers(*set);
    return true;
}

__attribute__((no_sanitize("vptr"))) bool
TavoGraphics::selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                                bool flag)
{
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view || !set)
        return false;
    TavoEntSelectParameter decided = parameter;
    // A box decides by the drag direction: to the right inside, else crossing.
    // A parameter without two vertices decides by its corners.
    if (decided.selectionMode == TavoEntSelectParameter::kModeBox) {
        const bool twoVertices = decided.points.length() >= 2;
        const double first = twoVertices ? decided.points[0].x : decided.firstCorner.x;
        const double second = twoVertices ? decided.points[1].x : decided.secondCorner.x;
        decided.selectionMode = second > first ? TavoEntSelectParameter::kModeWindow
                                               : TavoEntSelectParameter::kModeCrossing;
    }
    return view->selectByParameter(decided, *set, flag, nullptr);
}

__attribute__((no_sanitize("vptr"))) bool
TavoGraphics::pickEntityInViewPort(ITavoGsView *gsView, const KtGePoint3d &pickPoint,
                                   TavoSelectSet *set, KtDbObjectId &viewportId,
                                   ITavoProcInterrupter *)
{
    PvGsViewImpl *view = static_cast<PvGsViewImpl *>(gsView);
    if (!view || !set)
        return false;
    const TavoViewport *viewport = activeTavoViewport();
    const KtGePoint3d wcs = viewport ? viewport->ucs2wcs(pickPoint) : pickPoint;
    if (!graphicsSelectFinite(wcs))
        return false;
    const KtGePoint3d device = view->worldToDeviceMatrix() * wcs;
    // A point far outside the screen saturates instead of overflowing the whole pixel.
    const KtGePoint2d pixel(tavoDeviceCoordToInt(device.x), tavoDeviceCoordToInt(device.y));
    PvGsDeviceImpl *displayDevice = view->getDevice();
    KtGsView *top = displayDevice ? displayDevice->getTopGsViewOnDevicePoint(pixel) : nullptr;
    if (!top)
        return false;
    PvGsViewImpl *picked = static_cast<PvGsViewImpl *>(top);
    viewportId = picked->getDbViewportObjectId();

    KtGsDCRectDouble rect;
    picked->getViewport(rect);
    double width = rect.m_max.x - rect.m_min.x;
    double height = rect.m_max.y - rect.m_min.y;
    if (width < 0.0)
        width = 1.0;
    if (height < 0.0)
        height = 1.0;
    const int pickBox = g_regPICKBOX == 0 ? kGraphicsSelectDefaultPickBox : g_regPICKBOX;
    // A view of no extent picks with its centre only.
    const double halfWidth = width > 0.0 ? 2.0 * pickBox / width : 0.0;
    const double halfHeight = height > 0.0 ? 2.0 * pickBox / height : 0.0;
    const KtGePoint3d centre =
            picked->screenMatrix().inverse() * KtGePoint3d(pixel.x, pixel.y, 0.0);
    const KtGePoint3d low(centre.x - halfWidth, centre.y - halfHeight, centre.z);
    const KtGePoint3d high(centre.x + halfWidth, centre.y + halfHeight, centre.z);
    KtDbObjectId entity;
    if (picked->targetBoxPickSelect(low, high, entity, nullptr) && !entity.isNull())
        set->select(entity, KtDbObjectId(), -1, graphicsSelectInfo(0, 0, &wcs, 1), nullptr);
    return true;
}

void TavoGraphics::forgetHoverPath()
{
    hoverPath.setLogicalLength(0);
}

/// Takes the hover highlight off: the path emptied, the views invalidated and repaired at once.
void TavoGraphics::clearHoverPath()
{
    invalidate(kDirtyHover, true, true);
}

void TavoGraphics::clearHoverHL(bool redrawCursor)
{
    if (hoverPath.isEmpty())
        return;
    clearHoverPath();
    if (redrawCursor)
        drawCursor();
}

__attribute__((no_sanitize("vptr"))) void TavoGraphics::hoverHLProc(int x, int y, bool cycle,
                                                                    bool enabled)
{
    TavoCycleSelectSet *cycling = cycleSelectSet();
    // A pointer that has not moved searches nothing, unless the next candidate is asked for.
    if (cycling && cycling->x() == x && cycling->y() == y) {
        if (!cycle)
            return;
    } else if (cycling) {
        cycling->reset();
    }
    if (!enabled || (g_regSELECTIONPREVIEW & 1) == 0)
        return;
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view)
        return;

    KtArray<KtDbObjectId> candidates(0, 8);
    bool redrawCursor = false;
    const bool cyclable =
            cycling && cycling->currentIndex() >= 0 && !cycling->candidates().isEmpty();
    if (cycle && cyclable) {
        if (!cycling->cycleNext())
            return;
        for (const KtDbObjectId &id : cycling->currentIds())
            candidates.append(id);
        if (!hoverPath.isEmpty())
            clearHoverPath();
        redrawCursor = true;
    } else {
        KtArray<KtDbObjectId> hits(0, 8);
        if (_hoverHLSel(x, y, hits) && cycling && cycling->currentIndex() >= 0
            && !cycling->candidates().isEmpty()) {
            for (const KtDbObjectId &id : cycling->currentIds())
                candidates.append(id);
            // The entity shown is still under the cursor: nothing to draw again.
            if (hoverPath.length() == 2 && candidates.contains(hoverPath[1]))
                return;
        }
        if (!hoverPath.isEmpty()) {
            clearHoverPath();
            redrawCursor = true;
        }
    }

    if (!candidates.isEmpty()) {
        KtDbObjectId space;
        if (PvGsDeviceImpl *device = view->getDevice()) {
            int count = 0;
            if (view->viewingSpace() == 0)
                device->getModelSpaceIdAndEntNum(space, count);
            else if (view->viewingSpace() == 1)
                device->getPaperSpaceIdAndEntNum(space, count);
        }
        TavoPickfirstProc *pickfirst = tavoGetPickfirstProc();
        TavoSelectSet *pickfirstSet = pickfirst ? pickfirst->getPickfirst() : nullptr;
        bool drawn = false;
        for (const KtDbObjectId &id : candidates) {
            if (pickfirstSet && pickfirstSet->findMain(id).isValid())
                continue;
            if (hoverPath.isEmpty()) {
                hoverPath.push_back(space);
                hoverPath.push_back(candidates[0]);
            }
            PvVector<KtDbObjectId> path;
            path.push_back(space);
            path.push_back(id);
            view->drawEntity(path, 9, nullptr, nullptr, &hoverInterrupter);
            drawn = true;
            // Input arrived: stop at once and start afresh at the next pointer move.
            if (hoverInterrupter.procControllerCall() == 1) {
                if (cycling)
                    cycling->reset();
                if (!hoverPath.isEmpty()) {
                    clearHoverPath();
                    drawCursor();
                }
                return;
            }
        }
        if (drawn)
            view->updateUcsIcon(8, false);
    }
    if (redrawCursor) {
        updateCursorPosition(x, y);
        drawCursor();
    }
}

void TavoGraphics::clearGrips()
{
    if (ITavoGripManager *manager = gsGripManager())
        manager->clear();
}

void TavoGraphics::resetGrips()
{
    if (ITavoGripManager *manager = gsGripManager())
        manager->reset();
}

__attribute__((no_sanitize("vptr"))) bool TavoGraphics::gripMagnetic(KtGePoint2d &screenPoint,
                                                                     KtGePoint3d *gripPoint)
{
    ITavoGripManager *manager = gsGripManager();
    if (!manager || manager->numbGrips() < 1)
        return false;
    TavoViewport *viewport = activeTavoViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view)
        return false;
    ITavoGrip *grip = manager->hitTest(view, screenPoint, kGraphicsSelectGripTolerance, nullptr);
    if (!grip)
        return false;
    const KtGePoint3d world = grip->position();
    const KtGePoint3d device = view->worldToDeviceMatrix() * world;
    screenPoint.x = device.x;
    screenPoint.y = device.y;
    if (gripPoint)
        *gripPoint = world;
    return true;
}

// (E) end

// (F)
// Every real view of a device is the graphics system's PvGsViewImpl, so a view held through one
// of its interfaces is that class; the conversions are static and need nothing of the library.
static PvGsViewImpl *activeVpImpl(ITavoGsView *view)
{
    return static_cast<PvGsViewImpl *>(view);
}

static const PvGsViewImpl *activeVpImpl(const ITavoGsView *view)
{
    return static_cast<const PvGsViewImpl *>(view);
}

static PvGsViewImpl *activeVpImpl(KtGsView *view)
{
    return static_cast<PvGsViewImpl *>(view);
}

static ITavoGsView *activeVpInterface(KtGsView *view)
{
    return view ? static_cast<ITavoGsView *>(activeVpImpl(view)) : nullptr;
}

// The display device of the views: the active view's device.
static PvGsDeviceImpl *activeVpDevice(ITavoGsView *active)
{
    return active ? activeVpImpl(active)->getDevice() : nullptr;
}

ITavoGsView *TavoGraphics::activeTavoGsView() const
{
    return m_activeView;
}

void TavoGraphics::setActiveGsView(ITavoGsView *view)
{
    m_activeView = view;
    invalidateCursor();
}

ITavoViewport *TavoGraphics::setActiveTavoViewport(ITavoViewport *viewport)
{
    if (!viewport || !viewport->gsView())
        return nullptr;
    ITavoViewport *previous =
            m_activeView ? activeVpImpl(m_activeView)->getTavoViewport() : nullptr;
    m_activeView = viewport->gsView();
    return previous;
}

bool TavoGraphics::isActiveGsView(const ITavoGsView *view) const
{
    return view == m_activeView;
}

bool TavoGraphics::isActiveTavoViewport(const ITavoViewport *viewport) const
{
    return viewport && isActiveGsView(viewport->gsView());
}

ITavoGsView *TavoGraphics::activateGsViewByScreePoint(int x, int y)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!device)
        return nullptr;
    KtGsView *view = device->getTopGsViewOnDevicePoint(KtGePoint2d(double(x), double(y)));
    return activateGsView(activeVpInterface(view), true);
}

ITavoGsView *TavoGraphics::activateGsView(ITavoGsView *view, bool notify)
{
    if (!view || !activeVpImpl(view)->getTavoViewport() || view == m_activeView)
        return nullptr;
    ITavoGsView *old = m_activeView;
    if (old)
        switchViewportUndoBackup(old, view, notify);
    PvGsViewImpl *impl = activeVpImpl(view);
    PvGsDeviceImpl *device = impl->getDevice();
    // TILEMODE of the working drawing: 0 while a layout is shown.
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    const bool tiled = !db || db->tilemode();
    if (!tiled && device) {
        for (int i = 0; i < device->numViews(); ++i) {
            if (PvGsViewImpl *each = activeVpImpl(device->viewAt(i)))
                each->setViewportBorderVisibility(false);
        }
    }
    KtEditorImp *editor = notify ? KtEditorImp::getKtEditorObj() : nullptr;
    if (editor)
        editor->fire_sysVarWillChange(L"CVPORT");
    m_activeView = view;
    invalidateCursor();
    KtGsColor color;
    int weight = 0;
    if (old) {
        activeVpImpl(old)->getViewportBorderProperties(color, weight);
        activeVpImpl(old)->setViewportBorderProperties(color, 1);
    }
    impl->getViewportBorderProperties(color, weight);
    impl->setViewportBorderProperties(color, 3);
    if (tiled) {
        impl->setViewportBorderVisibility(true);
    } else {
        KtGsClientViewInfo info;
        impl->clientViewInfo(info);
        if (info.tavoWindowId != 1) {
            impl->setViewportBorderVisibility(true);
            saveLastActiveViewport(view);
        }
    }
    impl->updateUcsIcon(0, false);
    if (isAlphaDrawing())
        updateAlphaWindowVertexes();
    invalidate(2, false, false);
    repairCurrentViewport();
    if (editor)
        editor->fire_sysVarChanged(L"CVPORT", true);
    return view;
}

// Fills the history from the application viewports the first time it is used: the first
// viewport of the walk ends up the most recent.
static void activeVpFillHistory(PvVector<int> &history, ITavoGsView *active)
{
    if (!history.isEmpty())
        return;
    PvGsDeviceImpl *device = activeVpDevice(active);
    if (!device)
        return;
    for (int i = 0; i < device->numViews(); ++i) {
        PvGsViewImpl *view = activeVpImpl(device->viewAt(i));
        if (view && view->getTavoViewport() && view->viewingSpace() == 0)
            history.insertAt(0, view->viewNumb());
    }
}

void TavoGraphics::saveLastActiveViewport(ITavoGsView *view)
{
    activeVpFillHistory(m_viewportHistory, m_activeView);
    if (!view || activeVpImpl(view)->viewingSpace() == 1)
        return;
    const int number = activeVpImpl(view)->viewNumb();
    PvVector<int> kept;
    for (int i = 0; i < m_viewportHistory.length(); ++i) {
        if (m_viewportHistory[i] != number)
            kept.push_back(m_viewportHistory[i]);
    }
    kept.push_back(number);
    m_viewportHistory = kept;
}

ITavoGsView *TavoGraphics::getLastActiveViewport()
{
    activeVpFillHistory(m_viewportHistory, m_activeView);
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!device)
        return nullptr;
    for (int i = m_viewportHistory.length() - 1; i >= 0; --i) {
        PvGsViewImpl *view = activeVpImpl(device->getGsViewByVpNumb(m_viewportHistory[i]));
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

void TavoGraphics::switchViewportUndoBackup(const ITavoGsView *from, const ITavoGsView *to,
                                            bool notify)
{
    TavoUndoController *controller = curDocUndoController();
    if (!controller || !from || !to)
        return;
    TavoDwgUndoFiler *filer = controller->createTavoUndoFiler(TavoUndo::kViewportSwitchRecord);
    if (!filer)
        return;
    const PvGsViewImpl *fromView = activeVpImpl(from);
    const PvGsViewImpl *toView = activeVpImpl(to);
    (void)filer->writeInt32(fromView->viewNumb());
    (void)filer->writeInt32(toView->viewNumb());
    (void)filer->writeBoolean(notify);
    (void)filer->writeInt32(m_viewportHistory.length());
    for (int i = 0; i < m_viewportHistory.length(); ++i)
        (void)filer->writeInt32(m_viewportHistory[i]);
    PvGsDeviceImpl *device = fromView->getDevice();
    const int count = device ? device->numViews() : 0;
    (void)filer->writeInt32(count);
    for (int i = 0; i < count; ++i) {
        const PvGsViewImpl *view = activeVpImpl(device->viewAt(i));
        if (!view) {
            (void)filer->writeInt32(-1);
            continue;
        }
        (void)filer->writeInt32(view->viewNumb());
        (void)filer->writeBoolean(view->isViewportBorderVisible());
    }
    KtGsColor color;
    int weight = 0;
    fromView->getViewportBorderProperties(color, weight);
    (void)filer->writeInt32(weight);
    toView->getViewportBorderProperties(color, weight);
    (void)filer->writeInt32(weight);
    if (controller->commitAndReleaseTavoUndoFiler(filer) == Tavo::eUndoOperationNotAvailable)
        controller->releaseTavoUndoFiler(filer);
}

// The space block of view's device for its viewing space: paper space unless it shows model
// space.
static KtDbObjectId hlSpaceIdOfView(const PvGsViewImpl *view)
{
    PvGsDeviceImpl *device = view->getDevice();
    if (!device)
        return KtDbObjectId();
    return view->viewingSpace() != 0 ? device->getPaperSpaceId() : device->getModelSpaceId();
}

int TavoGraphics::_getEntityPath(const KtDbEntity *entity, PvVector<KtDbObjectId> &path) const
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!device || !entity)
        return -1;
    path.setLogicalLength(0);
    path.push_back(entity->objectId());
    KtDbObjectId owner = entity->ownerId();
    // An owner chain of a sound drawing is short; a cycle in a damaged one must not hang.
    for (int depth = 0; depth < 256; ++depth) {
        if (owner.isNull())
            return -1;
        path.insertAt(0, owner);
        if (owner == device->getModelSpaceId())
            return 0;
        if (owner == device->getPaperSpaceId())
            return 1;
        KtDbEntity *parent = nullptr;
        if (ktdbOpenObjectAs(owner, parent, KtDb::kForRead) != Tavo::eOk)
            return -1;
        owner = parent->ownerId();
        (void)parent->close();
    }
    return -1;
}

int TavoGraphics::highlightEntityAtVp(const KtDbObjectId &id, ITavoGsView *view, bool highlight,
                                      bool rollover)
{
    if (!view)
        return Tavo::eNullPtr;
    if (id.isNull())
        return 0;
    PvGsViewImpl *impl = activeVpImpl(view);
    const KtDbObjectId space = hlSpaceIdOfView(impl);
    if (space.isNull())
        return Tavo::eNullObjectId;
    PvGsDeviceImpl *device = impl->getDevice();
    if (device && device->hasDrawableNeedRegen())
        repairScreenRect(nullptr);
    KtArray<KtDbObjectId> ids;
    ids.append(id);
    if (!impl->highlight(space, ids, highlight, rollover))
        return 2;
    if (highlight)
        repairScreenRectWhenHighlight(view, nullptr);
    else
        invalidate(2, false, false);
    return 0;
}

int TavoGraphics::highlightEntityInAllVp(const KtDbObjectId &id, bool highlight, bool rollover)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    int status = 0;
    for (int i = 0; device && i < device->numViews(); ++i)
        status = highlightEntityAtVp(id, activeVpInterface(device->viewAt(i)), highlight, rollover);
    return status;
}

int TavoGraphics::highlightSelectionSet(const TavoSelectSet &selectSet, bool highlight)
{
    return highlightSelectionSetAtVp(selectSet, m_activeView, highlight);
}

int TavoGraphics::highlightSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                            bool highlight)
{
    if (!view)
        return Tavo::eNullPtr;
    if (selectSet.isEmpty())
        return 0;
    PvGsViewImpl *impl = activeVpImpl(view);
    const KtDbObjectId space = hlSpaceIdOfView(impl);
    if (space.isNull())
        return Tavo::eNullObjectId;
    PvGsDeviceImpl *device = impl->getDevice();
    if (highlight && device && device->hasDrawableNeedRegen())
        repairScreenRect(nullptr);
    KtDbObjectId firstId;
    if (!selectSet.getAt(0, firstId))
        return 0;
    KtDbEntity *first = nullptr;
    if (ktdbOpenObjectAs(firstId, first, KtDb::kForRead) != Tavo::eOk)
        return 0;
    const bool sameSpace = first->ownerId() == space;
    (void)first->close();
    if (!sameSpace)
        return 0;
    KtArray<KtDbObjectId> ids;
    for (std::int32_t i = 0; i < selectSet.length(); ++i) {
        const TavoSelectSet::Iterator entry(const_cast<TavoSelectSet *>(&selectSet), i);
        if (entry.isNestedEnt()) {
            PvVector<KtDbObjectId> path = entry.nestedEntFullPath();
            path.insertAt(0, space);
            (void)impl->highlight(path, highlight, false);
            continue;
        }
        KtDbObjectId id;
        if (selectSet.getAt(i, id))
            ids.append(id);
    }
    if (!ids.isEmpty() && !impl->highlight(space, ids, highlight, false))
        return 2;
    if (highlight)
        repairScreenRectWhenHighlight(view, nullptr);
    else
        invalidate(2, false, false);
    return 0;
}

int TavoGraphics::highlightSelectionSetInAllVp(const TavoSelectSet &selectSet, bool highlight)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    int status = 0;
    for (int i = 0; device && i < device->numViews(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(i));
        if (!view)
            continue;
        const int es = highlightSelectionSetAtVp(selectSet, view, highlight);
        if (es != 0)
            status = es;
    }
    return status;
}

int TavoGraphics::highlightSelectionSetAtVps(const TavoSelectSet &selectSet,
                                             const PvVector<int> &views, bool highlight)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!device)
        return 0;
    if (views.isEmpty())
        return highlightSelectionSetInAllVp(selectSet, highlight);
    int status = 0;
    for (int i = 0; i < views.length(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(views[i]));
        if (!view)
            continue;
        const int es = highlightSelectionSetAtVp(selectSet, view, highlight);
        if (es != 0)
            status = es;
    }
    return status;
}

void TavoGraphics::repairScreenRectWhenHighlight(ITavoGsView *, const KtGsDCRect *rect)
{
    repairScreenRect(rect);
}

// The next repair must update the device. The repair state is not kept here yet.
static void hlSetNeedFullUpdate(TavoGraphics &) {}

// The path of the owner walk: the space of the active view, then the entity's owners down to the
// entity. False when an owner is null or cannot be opened.
static bool hlOwnerWalkPath(const KtDbEntity *entity, const PvGsViewImpl *active,
                            PvVector<KtDbObjectId> &path)
{
    const KtDbObjectId space = hlSpaceIdOfView(active);
    path.setLogicalLength(0);
    path.push_back(space);
    path.insertAt(1, entity->objectId());
    KtDbObjectId owner = entity->ownerId();
    for (int depth = 0; depth < 256; ++depth) {
        if (owner.isNull())
            return false;
        if (owner == space)
            return true;
        path.insertAt(1, owner);
        KtDbEntity *parent = nullptr;
        if (ktdbOpenObjectAs(owner, parent, KtDb::kForRead) != Tavo::eOk)
            return false;
        owner = parent->ownerId();
        (void)parent->close();
    }
    return false;
}

// Whether entity is drawn from the database (resident, with an id) rather than directly.
static bool hlIsResident(const KtDbEntity *entity)
{
    return entity->isPersistent() && !entity->objectId().isNull();
}

void TavoGraphics::regenEntity(const KtDbEntity *entity, bool allViews)
{
    if (!entity || !m_activeView)
        return;
    if (!hlIsResident(entity)) {
        KtGiDrawable *drawable = const_cast<KtDbEntity *>(entity);
        if (allViews)
            directGenerateInAllView(drawable, nullptr, nullptr);
        else
            directGenerate(drawable, nullptr, nullptr);
        return;
    }
    PvGsViewImpl *active = activeVpImpl(m_activeView);
    PvGsDeviceImpl *device = active->getDevice();
    if (!device)
        return;
    PvVector<KtDbObjectId> path;
    if (!hlOwnerWalkPath(entity, active, path))
        return;
    if (allViews) {
        for (int i = 0; i < device->numViews(); ++i) {
            if (PvGsViewImpl *view = activeVpImpl(device->viewAt(i)))
                (void)view->onChanged(path, ITavoGsView::kModified);
        }
    } else {
        (void)active->onChanged(path, ITavoGsView::kModified);
    }
    hlSetNeedFullUpdate(*this);
}

void TavoGraphics::drawEntity(const KtDbEntity *entity, int mode, const PvVector<int> &views,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    if (!entity || !m_activeView)
        return;
    if (!hlIsResident(entity)) {
        KtGiDrawable *drawable = const_cast<KtDbEntity *>(entity);
        if (!views.isEmpty())
            directGenerate(drawable, transform, nullptr);
        else
            directGenerateInAllView(drawable, transform, nullptr);
        return;
    }
    PvGsViewImpl *active = activeVpImpl(m_activeView);
    PvGsDeviceImpl *device = active->getDevice();
    if (!device)
        return;
    PvVector<KtDbObjectId> path;
    if (!hlOwnerWalkPath(entity, active, path))
        return;
    const int count = views.isEmpty() ? device->numViews() : views.length();
    for (int i = 0; i < count; ++i) {
        PvGsViewImpl *view = activeVpImpl(device->viewAt(views.isEmpty() ? i : views[i]));
        if (view)
            view->drawEntity(path, unsigned(mode), transform, subEntityIndexes, nullptr);
    }
}

void TavoGraphics::drawEntity(const KtDbEntity *entity, int mode, bool allViews,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    if (allViews) {
        drawEntity(entity, mode, PvVector<int>(), transform, subEntityIndexes);
        return;
    }
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!device)
        return;
    for (int i = 0; i < device->numViews(); ++i) {
        if (device->viewAt(i) && activeVpInterface(device->viewAt(i)) == m_activeView) {
            PvVector<int> views;
            views.push_back(i);
            drawEntity(entity, mode, views, transform, subEntityIndexes);
            return;
        }
    }
}

void TavoGraphics::drawEntity(const KtDbObjectId &id, int mode, const PvVector<int> &views,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    drawEntity(static_cast<const KtDbEntity *>(entity), mode, views, transform, subEntityIndexes);
    (void)entity->close();
}

void TavoGraphics::drawEntity(const KtDbObjectId &id, int mode, bool allViews,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    drawEntity(static_cast<const KtDbEntity *>(entity), mode, allViews, transform,
               subEntityIndexes);
    (void)entity->close();
}

void TavoGraphics::eraseEntityDisplay(const KtDbEntity *entity, bool allViews, bool repair)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!entity || !device)
        return;
    drawEntity(entity, 4, allViews, nullptr, nullptr);
    PvVector<KtDbObjectId> path;
    const int space = _getEntityPath(entity, path);
    if (space != -1) {
        if (allViews) {
            for (int i = 0; i < device->numViews(); ++i) {
                PvGsViewImpl *view = activeVpImpl(device->viewAt(i));
                if (view && view->viewingSpace() == space)
                    (void)view->onChanged(path, ITavoGsView::kErased);
            }
        } else if (activeVpImpl(m_activeView)->viewingSpace() == space) {
            (void)activeVpImpl(m_activeView)->onChanged(path, ITavoGsView::kErased);
        }
    }
    if (repair)
        repairScreenRect(nullptr);
}

void TavoGraphics::directGenerate(KtGiDrawable *, const KtGeMatrix3d *, ITavoProcInterrupter *) {}

void TavoGraphics::directGenerateInAllView(KtGiDrawable *, const KtGeMatrix3d *,
                                           ITavoProcInterrupter *)
{}

// Highlights (on) or takes the highlight off entity in the views of viewport numbers.
static void hlEntityInViews(TavoGraphics &graphics, const KtDbEntity *entity,
                            const PvVector<int> &viewports, bool on, bool repair)
{
    if (!entity)
        return;
    PvGsDeviceImpl *device = activeVpDevice(graphics.activeTavoGsView());
    bool drawn = false;
    if (hlIsResident(entity) && device) {
        PvVector<KtDbObjectId> path;
        const int space = graphics._getEntityPath(entity, path);
        if (space != -1) {
            const int count = viewports.isEmpty() ? device->numViews() : viewports.length();
            for (int i = 0; i < count; ++i) {
                KtGsView *found = viewports.isEmpty() ? device->viewAt(i)
                                                      : device->getGsViewByVpNumb(viewports[i]);
                PvGsViewImpl *view = found ? activeVpImpl(found) : nullptr;
                if (view && view->viewingSpace() == space)
                    (void)view->highlight(path, on, false);
            }
            hlSetNeedFullUpdate(graphics);
            graphics.repairScreenRect(nullptr);
            drawn = true;
        }
    }
    if (!drawn)
        graphics.drawEntity(entity, 1, viewports, nullptr, nullptr);
    if (repair)
        graphics.repairScreenRect(nullptr);
}

// The same for an id that opens as an entity.
static void hlIdInViews(TavoGraphics &graphics, const KtDbObjectId &id,
                        const PvVector<int> &viewports, bool on, bool repair)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    hlEntityInViews(graphics, entity, viewports, on, repair);
    (void)entity->close();
}

// The same for a path below the space block.
static void hlPathInViews(TavoGraphics &graphics, const PvVector<KtDbObjectId> &path,
                          const PvVector<int> &viewports, bool on, bool repair)
{
    PvGsDeviceImpl *device = activeVpDevice(graphics.activeTavoGsView());
    if (path.isEmpty() || path[0].isNull() || !device)
        return;
    KtDbObject *first = nullptr;
    if (ktdbOpenKtDbObject(first, path[0], KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId owner = first->ownerId();
    (void)first->close();
    int space = -1;
    if (!owner.isNull() && owner == device->getModelSpaceId())
        space = 0;
    else if (!owner.isNull() && owner == device->getPaperSpaceId())
        space = 1;
    if (space == -1)
        return;
    PvVector<KtDbObjectId> full = path;
    full.insertAt(0, owner);
    const int count = viewports.isEmpty() ? device->numViews() : viewports.length();
    for (int i = 0; i < count; ++i) {
        KtGsView *found =
                viewports.isEmpty() ? device->viewAt(i) : device->getGsViewByVpNumb(viewports[i]);
        PvGsViewImpl *view = found ? activeVpImpl(found) : nullptr;
        if (view && view->viewingSpace() == space)
            (void)view->highlight(full, on, false);
    }
    if (repair) {
        graphics.invalidate(2, viewports.isEmpty(), false);
        graphics.repairScreenRect(nullptr);
    }
}

void TavoGraphics::highlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                   bool repair)
{
    hlEntityInViews(*this, entity, viewports, true, repair);
}

void TavoGraphics::highlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                   bool repair)
{
    hlIdInViews(*this, id, viewports, true, repair);
}

void TavoGraphics::highlightEntity(const PvVector<KtDbObjectId> &path,
                                   const PvVector<int> &viewports, bool repair)
{
    hlPathInViews(*this, path, viewports, true, repair);
}

void TavoGraphics::dehighlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                     bool repair)
{
    hlEntityInViews(*this, entity, viewports, false, repair);
}

void TavoGraphics::dehighlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                     bool repair)
{
    hlIdInViews(*this, id, viewports, false, repair);
}

void TavoGraphics::dehighlightEntity(const PvVector<KtDbObjectId> &path,
                                     const PvVector<int> &viewports, bool repair)
{
    hlPathInViews(*this, path, viewports, false, repair);
}

int TavoGraphics::drawSelectionSet(const TavoSelectSet &selectSet, int mode)
{
    return drawSelectionSetAtVp(selectSet, m_activeView, mode);
}

int TavoGraphics::drawSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view, int mode)
{
    if (!view)
        return Tavo::eNullPtr;
    if (selectSet.isEmpty())
        return 0;
    PvGsViewImpl *impl = activeVpImpl(view);
    if (hlSpaceIdOfView(impl).isNull())
        return Tavo::eNullObjectId;
    for (std::int32_t i = 0; i < selectSet.length(); ++i) {
        KtDbObjectId mainId;
        KtDbObjectId secondId;
        (void)selectSet.getAt(i, mainId, secondId);
        KtDbEntity *entity = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenObjectAs(mainId, entity, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        PvVector<KtDbObjectId> path;
        if (_getEntityPath(entity, path) == impl->viewingSpace()) {
            if (!secondId.isNull())
                path.push_back(secondId);
            impl->drawEntity(path, unsigned(mode), nullptr, nullptr, nullptr);
        }
        (void)entity->close();
    }
    return 0;
}

int TavoGraphics::drawSelectionSetAtVps(const TavoSelectSet &selectSet, const PvVector<int> &views,
                                        int mode)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    if (!device)
        return 0;
    if (views.isEmpty())
        return drawSelectionSetInAllVp(selectSet, mode);
    int status = 0;
    for (int i = 0; i < views.length(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(views[i]));
        if (!view)
            continue;
        const int es = drawSelectionSetAtVp(selectSet, view, mode);
        if (es != 0)
            status = es;
    }
    return status;
}

int TavoGraphics::drawSelectionSetInAllVp(const TavoSelectSet &selectSet, int mode)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    int status = 0;
    for (int i = 0; device && i < device->numViews(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(i));
        if (!view)
            continue;
        const int es = drawSelectionSetAtVp(selectSet, view, mode);
        if (es != 0)
            status = es;
    }
    return status;
}

int TavoGraphics::hideSelectionSetDisplayAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                              bool)
{
    if (selectSet.isEmpty())
        return 0;
    if (!view)
        return Tavo::eNullPtr;
    // The view's hideEntityDisplay is not there yet: nothing is hidden.
    invalidate(2, false, false);
    return 0;
}

int TavoGraphics::hideSelectionSetDisplayInAllVp(const TavoSelectSet &selectSet, bool hide)
{
    PvGsDeviceImpl *device = activeVpDevice(m_activeView);
    int status = 0;
    for (int i = 0; device && i < device->numViews(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(i));
        if (!view)
            continue;
        const int es = hideSelectionSetDisplayAtVp(selectSet, view, hide);
        if (es != 0)
            status = es;
    }
    return status;
}

// The host's highlighter of the entity base: the application's internal services highlight id
// through the active graphics, in its active view or in every view.
static void hlEntityHook(KtDbObjectId id, bool allViewports, bool on)
{
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!services)
        return;
    if (allViewports)
        (void)services->pvHighlightEntityInAllVp(id, on, false);
    else
        (void)services->pvHighlightEntityAtVp(id, on, false);
}

void tavoInstallEntityHighlightHook()
{
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.highlight = &hlEntityHook;
    (void)PvDbEntityDrawHooks::install(&hooks);
}

// (F) end

// (G)
// (G) end

// (H)
// (H) end
