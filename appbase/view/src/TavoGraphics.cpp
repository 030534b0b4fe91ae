#include "TavoGraphics.h"

#include "ITavoDoEntSelect.h"
#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtGePoint2d.h"
#include "PvDoSelectorLink.h"
#include "PvGsDeviceImpl.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"
#include "PvGsViewImpl.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoCycleSelectSet.h"
#include "TavoDocContext.h"
#include "TavoEntSelectParameter.h"
#include "TavoGraphicsProcInter.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoPickfirstProc.h"
#include "TavoSelectSet.h"
#include "TavoSelectedEntInfo.h"
#include "TavoViewport.h"

#include <algorithm>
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

void TavoGraphics::invalidate(bool, bool, bool) {}

bool TavoGraphics::isActiveViewPerspective() const
{
    return false;
}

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

bool TavoGraphics::notifyGripMagnet(bool)
{
    return false;
}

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

/// Takes the hover highlight off: the path emptied, the views invalidated and repaired at once.
void TavoGraphics::clearHoverPath()
{
    hoverPath.setLogicalLength(0);
    invalidate(1, true, false);
    repairScreenRectC(nullptr);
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
// (F) end

// (G)
// (G) end

// (H)
// (H) end
