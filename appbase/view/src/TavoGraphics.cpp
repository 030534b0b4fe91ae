#include "TavoGraphics.h"

#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtGePoint2d.h"
#include "PvGsViewImpl.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoDocContext.h"
#include "TavoOSnapManager.h"
#include "TavoViewport.h"

#include <cmath>

#include "CTavoDwgDoc.h"

TavoGraphics::~TavoGraphics() = default;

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

int TavoGraphics::addShortTermDrawable(ITavoShortTermDrawable *)
{
    return 0;
}

void TavoGraphics::removeShortTermDrawable(ITavoShortTermDrawable *) {}

void TavoGraphics::repairScreenRect(const KtGsDCRect *) {}

void TavoGraphics::drawCursor() {}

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

void TavoGraphics::setCursorType(std::uint32_t) {}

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

void TavoGraphics::invalidate(int, bool, bool) {}

void TavoGraphics::repairCurrentViewport() {}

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

void TavoGraphics::setRubberbandWidth(double, double) {}

void TavoGraphics::setRubberbandDisplayWidth(bool) {}

double TavoGraphics::rubberbandStartWidth() const
{
    return 0.0;
}

double TavoGraphics::rubberbandEndWidth() const
{
    return 0.0;
}

void TavoGraphics::applyUCS(const KtDbUCSInfo &, bool) {}

// Screen-point pipeline
KtGsView *TavoGraphics::getGsViewByScreenPoint(int, int) const
{
    return nullptr;
}

void TavoGraphics::activateGsView(KtGsView *) {}

void TavoGraphics::saveLastActiveViewport(KtGsView *) {}

void TavoGraphics::autoRepairScreen(const KtGsDCRect *) {}

void TavoGraphics::repairScreenRectC(const KtGsDCRect *) {}

bool TavoGraphics::gripMagnetic(KtGePoint2d &, KtGePoint3d *)
{
    return false;
}

bool TavoGraphics::notifyGripMagnet(bool)
{
    return false;
}

void TavoGraphics::hoverHLProc(int, int, bool, bool) {}

void TavoGraphics::updateCursorDisplay(int, int) {}

void TavoGraphics::updateCursorPosition(int, int) {}

void TavoGraphics::bypassShortTermGiDrawable(bool) {}

bool TavoGraphics::isShortTermGiDrawableBypassed() const
{
    return false;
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

std::int64_t TavoGraphics::addShortTermGiDrawable(const std::vector<KtGiDrawable *> &,
                                                  ITavoProcInterrupter *, const KtGeMatrix3d *,
                                                  const KtGsView *)
{
    return -1;
}

void TavoGraphics::removeShortTermGiDrawable(std::int64_t) {}

bool TavoGraphics::viewDeviceRect(const KtGsView *, KtGsDCRect &) const
{
    return false;
}

ITavoGripManager *TavoGraphics::gsGripManager() const
{
    return nullptr;
}

// (A)
// (A) end

// (B)
// (B) end

// (C)
// (C) end

// (D)
bool TavoGraphics::pointInViewport(const KtGsView *, const KtGePoint2d &) const
{
    return true;
}

double TavoGraphics::viewFieldHeight(const KtGsView *) const
{
    return 0.0;
}

bool TavoGraphics::isGraphicEditing() const
{
    return false;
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
// (E) end

// (F)
// (F) end

// (G)
// (G) end

// (H)
// (H) end
