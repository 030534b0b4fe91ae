// Hover highlight, picking, window selection and grips of the graphics.

#include "ITavoDoEntSelect.h"
#include "ITavoGsDevice.h"
#include "KtGsView.h"
#include "PvDoSelectorLink.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"
#include "TavoAlphaWindow.h"
#include "TavoEntSelectParameter.h"
#include "TavoGraphics.h"
#include "TavoNameToRegVarLink.h"
#include "TavoPickfirstProc.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>

// Hover highlight, picking, window selection and grips. The active view is the graphics
// system's view behind the active viewport, reached through its interface.
namespace {

/// The group and hatch query of the hits the graphics add to a selection set.
constexpr int kGraphicsSelectGroupQueryFlags = 2048;
/// PICKBOX 0 picks with this many pixels.
constexpr int kGraphicsSelectDefaultPickBox = 5;
/// The tolerance, in pixels, within which the cursor snaps to a grip.
constexpr double kGraphicsSelectGripTolerance = 6.0;

/// The graphics system's view behind viewport; null without viewport or view.
KtGsView *graphicsSelectView(TavoViewport *viewport)
{
    return viewport ? ktgsViewOf(viewport->gsView()) : nullptr;
}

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

/// parameter, a box (mode 3) decided by its drag direction: to the right inside (mode 0), else
/// crossing (mode 1). A parameter without two vertices decides by its corners.
TavoEntSelectParameter graphicsSelectDecided(const TavoEntSelectParameter &parameter)
{
    TavoEntSelectParameter decided = parameter;
    if (decided.selectionMode == TavoEntSelectParameter::kModeBox) {
        const bool twoVertices = decided.points.length() >= 2;
        const double first = twoVertices ? decided.points[0].x : decided.firstCorner.x;
        const double second = twoVertices ? decided.points[1].x : decided.secondCorner.x;
        decided.selectionMode = second > first ? TavoEntSelectParameter::kModeWindow
                                               : TavoEntSelectParameter::kModeCrossing;
    }
    return decided;
}

/// Adds the members of the groups and hatches of what set holds.
void graphicsSelectAddGroupMembers(TavoSelectSet &set)
{
    TavoSelectSet groupSet;
    KtArray<KtDbObjectId> groupIds(0, 8);
    ITavoDoEntSelect::_handleGroupAndHatchMembers(set, groupSet, groupIds,
                                                  kGraphicsSelectGroupQueryFlags);
}

/// The half sizes in pixels of the cursor box: the pick box while the cursor selects entities
/// (type 4), else the box of the cross-hair. A box narrower than 2 pixels counts 1 each side.
void graphicsSelectCursorHalfSizes(TavoCursor &cursor, int &halfWidth, int &halfHeight)
{
    const int half = cursor.cursorType() == TavoCursor::kEntSelect ? cursor.pickBox().halfSize()
                                                                   : cursor.crossHair().halfSize();
    // The boxes are squares of twice their half size.
    const long long width = 2LL * half;
    halfWidth = width < 2 ? 1 : int(width / 2);
    halfHeight = halfWidth;
}

/// The view-space box of the cursor box around the device point (x, y): both device corners
/// through the inverse of the view's screen matrix, and the extents of the two.
void graphicsSelectViewBox(const KtGsView &view, TavoCursor &cursor, double x, double y,
                           KtGePoint3d &low, KtGePoint3d &high)
{
    int halfWidth = 1;
    int halfHeight = 1;
    graphicsSelectCursorHalfSizes(cursor, halfWidth, halfHeight);
    const KtGeMatrix3d toView = view.screenMatrix().inverse();
    const KtGePoint3d a = toView * KtGePoint3d(x - halfWidth, y - halfHeight, 0.0);
    const KtGePoint3d b = toView * KtGePoint3d(x + halfWidth, y + halfHeight, 0.0);
    low.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    high.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

} // namespace

bool TavoGraphics::_hoverHLSel(int x, int y, KtArray<KtDbObjectId> &ids)
{
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (!view)
        return false;
    KtGePoint3d low;
    KtGePoint3d high;
    graphicsSelectViewBox(*view, cursor, x, y, low, high);
    hoverInterrupter.reset();
    const bool hit =
            view->targetBoxHoverSelect(low, high, ids, &hoverInterrupter) && !ids.isEmpty();
    if (TavoCycleSelectSet *cycle = cycleSelectSet())
        cycle->set(x, y, ids);
    return hit;
}

// The entity under the cursor's pick box around pickPoint (UCS) in view, with the box's corners
// in view coordinates; false when the point is not finite on the screen or nothing is there.
static bool graphicsSelectPickBox(const TavoViewport &viewport, KtGsView &view, TavoCursor &cursor,
                                  const KtGePoint3d &pickPoint, KtGePoint3d &low, KtGePoint3d &high,
                                  KtDbObjectId &entity)
{
    const KtGePoint3d screen = viewport.ucs2scs(pickPoint);
    if (!graphicsSelectFinite(screen))
        return false;
    graphicsSelectViewBox(view, cursor, screen.x, screen.y, low, high);
    return view.targetBoxPickSelect(low, high, entity, nullptr) && !entity.isNull();
}

bool TavoGraphics::selectByPick(const TavoEntSelectParameter &parameter,
                                const KtGePoint3d &pickPoint, TavoSelectSet *set, bool)
{
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (!view || !set)
        return false;
    KtGePoint3d low;
    KtGePoint3d high;
    KtDbObjectId entity;
    if (!graphicsSelectPickBox(*viewport, *view, cursor, pickPoint, low, high, entity))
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

bool TavoGraphics::pickEntity(const KtGePoint3d &pickPoint, TavoSelectSet *set)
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
    KtGsView *view = graphicsSelectView(viewport);
    if (!view)
        return false;
    KtGePoint3d low;
    KtGePoint3d high;
    KtDbObjectId entity;
    if (!graphicsSelectPickBox(*viewport, *view, cursor, pickPoint, low, high, entity))
        return false;
    const KtGePoint3d wcs = viewport->ucs2wcs(pickPoint);
    set->select(entity, KtDbObjectId(), -1, graphicsSelectInfo(0, 0, &wcs, 1), nullptr);
    graphicsSelectAddGroupMembers(*set);
    return true;
}

bool TavoGraphics::windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                TavoSelectSet *set, bool useInterrupter)
{
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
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

bool TavoGraphics::selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                                     bool flag)
{
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (!view || !set)
        return false;
    return view->selectByParameter(graphicsSelectDecided(parameter), *set, flag, nullptr);
}

bool TavoGraphics::pickEntityInViewPort(ITavoGsView *gsView, const KtGePoint3d &pickPoint,
                                        TavoSelectSet *set, KtDbObjectId &viewportId,
                                        ITavoProcInterrupter *)
{
    KtGsView *view = ktgsViewOf(gsView);
    if (!view || !set)
        return false;
    const TavoViewport *viewport = activeTavoViewport();
    const KtGePoint3d wcs = viewport ? viewport->ucs2wcs(pickPoint) : pickPoint;
    if (!graphicsSelectFinite(wcs))
        return false;
    const KtGePoint3d device = view->worldToDeviceMatrix() * wcs;
    // A point far outside the screen saturates instead of overflowing the whole pixel.
    const KtGePoint2d pixel(tavoDeviceCoordToInt(device.x), tavoDeviceCoordToInt(device.y));
    ITavoGsDevice *displayDevice = view->getDevice();
    KtGsView *top = displayDevice ? displayDevice->getTopGsViewOnDevicePoint(pixel) : nullptr;
    if (!top)
        return false;
    KtGsView *picked = top;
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
    forgetHoverPath();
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

void TavoGraphics::hoverHLProc(int x, int y, bool cycle, bool enabled)
{
    TavoCycleSelectSet *cycling = cycleSelectSet();
    // A pointer that has not moved searches nothing, unless the next candidate is asked for.
    if (cycling && cycling->x() == x && cycling->y() == y) {
        if (!cycle)
            return;
    } else if (cycling) {
        cycling->reset();
    }
    if (!enabled || isGraphicEditing() || (g_regSELECTIONPREVIEW & 1) == 0)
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

    // Nothing is drawn without an active view; a highlight left behind was taken off all the same.
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (view && !candidates.isEmpty()) {
        KtDbObjectId space;
        if (ITavoGsDevice *device = view->getDevice()) {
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
        // The UCS icon is drawn again over what the pass drew.
        if (drawn)
            view->drawUcsIcon(8);
    }
    if (redrawCursor)
        drawCursor(x, y);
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

bool TavoGraphics::gripMagnetic(KtGePoint2d &screenPoint, KtGePoint3d *gripPoint)
{
    m_magnetGrip = nullptr;
    ITavoGripManager *manager = gsGripManager();
    if (!manager || manager->numbGrips() < 1)
        return false;
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (!view)
        return false;
    ITavoGrip *grip = manager->hitTest(view, screenPoint, kGraphicsSelectGripTolerance, nullptr);
    if (!grip)
        return false;
    m_magnetGrip = grip;
    const KtGePoint3d world = grip->position();
    const KtGePoint3d device = view->worldToDeviceMatrix() * world;
    screenPoint.x = device.x;
    screenPoint.y = device.y;
    if (gripPoint)
        *gripPoint = world;
    return true;
}

bool TavoGraphics::isAlphaDrawing() const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area && area->isActive();
}

int TavoGraphics::hitTestGrips(KtGsView *view, double x, double y, int aperture)
{
    ITavoGripManager *manager = gsGripManager();
    if (!manager || !view || !std::isfinite(x) || !std::isfinite(y))
        return 0;
    KtArray<ITavoGrip *> grips(0, 4);
    return manager->hitTest(view, KtGePoint2d(x, y), double(std::max(aperture, 0)), grips, nullptr);
}

bool TavoGraphics::notifyGripMagnet(bool attracted)
{
    ITavoGripManager *manager = gsGripManager();
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (!manager || !view)
        return false;
    // The grip under the cursor becomes the magnetic one; leaving it draws the old one warm.
    ITavoGrip *grip = attracted ? m_magnetGrip : nullptr;
    if (!grip)
        m_magnetGrip = nullptr;
    return manager->setMagneticGrip(view, grip);
}

// What the dispatcher asks of the graphics: the translucent window. Each drives the graphics'
// area, when there is one.
bool TavoGraphics::beginWindowAlpha(const KtGePoint3d &corner)
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || area->isActive())
        return false;
    // The translucent area is painted over the screen without the cursor on it.
    eraseCursor();
    area->addUCSVertex(corner);
    area->setActive(true);
    return true;
}

void TavoGraphics::updateAlphaWndOppositeCornerPoint(int x, int y)
{
    TavoAlphaWindow *area = alphaWindow();
    if (area && area->isActive())
        area->drawAlphaRect(CPoint{x, y});
}

void TavoGraphics::endWindowAlpha()
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || !area->isActive())
        return;
    area->setActive(false);
    area->clearVertexes();
    area->setLastShape(TavoAlphaWindow::kInitialShape);
    repairScreenRect(nullptr);
    drawCursor();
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

void TavoGraphics::drawGripNodeInAllVps(const KtGsDCRect &rect)
{
    TavoViewport *viewport = activeTavoViewport();
    KtGsView *view = graphicsSelectView(viewport);
    if (ITavoGsDevice *device = view ? view->getDevice() : nullptr)
        device->drawGripNodeInAllVps(rect);
}

bool TavoGraphics::selectInViewByParameter(KtGsView *view, const TavoEntSelectParameter &parameter,
                                           TavoSelectSet *set, bool multiple,
                                           ITavoProcInterrupter *interrupter)
{
    // Only a view of the graphics system selects; a view of another kind selects nothing.
    auto *impl = view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
    if (!impl || !set)
        return false;
    return impl->selectByParameter(graphicsSelectDecided(parameter), *set, multiple, interrupter);
}
