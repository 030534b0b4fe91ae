#include "TavoGraphics.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbObject.h"
#include "KtDbSymbolUtilities.h"
#include "KtGePoint2d.h"
#include "KtGsView.h"
#include "PvGsViewImpl.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoAutoSnapManager.h"
#include "TavoBlipMarkerManager.h"
#include "TavoDocContext.h"
#include "TavoGraphicSystem.h"
#include "TavoOSnapManager.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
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

void TavoGraphics::clearGrips() {}

void TavoGraphics::invalidate(bool, bool, bool) {}

bool TavoGraphics::isActiveViewPerspective() const
{
    return false;
}

void TavoGraphics::clearHoverHL(bool) {}

void TavoGraphics::snapshot() {}

int TavoGraphics::commitSnapshot()
{
    return -1;
}

Tavo::ErrorStatus TavoGraphics::rollbackView(TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoGraphics::switchViewportUndoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

void TavoGraphics::highlightSelectionSet(const TavoSelectSet *, bool) {}

// Input point manager
KtGiViewportDraw *TavoGraphics::beginFastDraw(bool &gdiFlag, unsigned &drawMode)
{
    gdiFlag = false;
    drawMode = 0;
    return nullptr;
}

void TavoGraphics::endFastDraw(bool, unsigned) {}

void TavoGraphics::setActiveTavoViewport(TavoViewport *) {}

void TavoGraphics::invalidate(int bits, bool allViewports, bool repairNow)
{
    const int known = kDirtyHover | kDirtyDevice | kDirtyGeometry;
    if ((bits & known) == 0)
        return;
    if (bits & kDirtyHover)
        clearHoverPath();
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

void TavoGraphics::regenEntity(KtDbEntity *, int) {}

void TavoGraphics::drawEntity(KtDbEntity *, int, bool, const KtGeMatrix3d *,
                              const std::vector<int> *)
{}

void TavoGraphics::eraseEntityDisplay(KtDbEntity *, bool, bool) {}

void TavoGraphics::eraseEntityDisplay(const KtDbObjectId &, bool, bool) {}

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
KtGsView *TavoGraphics::getGsViewByScreenPoint(int, int) const
{
    return nullptr;
}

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

bool TavoGraphics::gripMagnetic(KtGePoint2d &, KtGePoint3d *)
{
    return false;
}

bool TavoGraphics::notifyGripMagnet(bool)
{
    return false;
}

void TavoGraphics::hoverHLProc(int, int, bool, bool) {}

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

bool TavoGraphics::pickEntity(const KtGePoint3d &, TavoSelectSet *)
{
    return false;
}

void TavoGraphics::updateLayout() {}

bool TavoGraphics::hasDisplayDevice() const
{
    return false;
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *, bool) {}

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
void TavoGraphics::beginWindowAlpha(const KtGePoint3d &corner)
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || area->isActive())
        return;
    area->addUCSVertex(corner);
    area->setActive(true);
}

void TavoGraphics::updateAlphaWndOppositeCornerPoint(int x, int y)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->drawAlphaRect(CPoint{x, y});
}

void TavoGraphics::endWindowAlpha()
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area)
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

bool TavoGraphics::windowSelect(const KtGePoint3d &, const KtGePoint3d &, TavoSelectSet *, bool)
{
    return false;
}

bool TavoGraphics::selectByPick(const TavoEntSelectParameter &, const KtGePoint3d &,
                                TavoSelectSet *, bool)
{
    return false;
}

bool TavoGraphics::selectByParameter(const TavoEntSelectParameter &, TavoSelectSet *, bool)
{
    return false;
}

TavoCycleSelectSet *TavoGraphics::cycleSelectSet()
{
    return nullptr;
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

int TavoGraphics::highlightSelectionSetInAllVp(const TavoSelectSet *, bool)
{
    return 1;
}

void TavoGraphics::highlightEntity(const KtDbObjectId &, const std::vector<int> &, bool) {}

void TavoGraphics::dehighlightEntity(const KtDbObjectId &) {}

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

void TavoGraphics::clearHoverPath() {}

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
// (D) end

// (E)
// (E) end

// (F)
// (F) end

// (G)
// (G) end

// (H)
// (H) end
