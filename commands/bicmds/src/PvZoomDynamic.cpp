// The dynamic zoom: the view zoomed out to the whole drawing, three rectangles painted over it,
// and a view box that follows the cursor until Enter makes it the view.

#include "PvZoomDynamic.h"

#include "ITavoBuildInCommandContext.h"
#include "ITavoScreenRenderer.h"
#include "ITavoViewport.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsView.h"
#include "PvGrMatrix3d.h"
#include "PvZoomUtil.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoCommandGlobal.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"
#include "TavoUndoController.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"
#include "TavoZoomFunctions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// The margin of the overview around the drawing.
constexpr double kDynOverviewMargin = 1.1;
// A start view that does not fit inside the overview gives way to a box of this part of it.
constexpr double kDynFirstBoxShare = 0.97;
// Rectangles apart by no more than this still touch.
constexpr double kDynDisjointTolerance = 1e-6;
// A view this low or lower is no view: the viewport keeps the one it had.
constexpr double kDynLeastViewHeight = 1e-10;

// The requester's word for the loop: a cursor movement and an empty input end the request, a
// cursor type is given, typed numbers are no distances, any blank ends the typed input, and the
// last values stay.
constexpr unsigned kDynInputFlags = 0x1B00824;
constexpr unsigned kDynThreeDimensionalPoint = 0x8;
// The low byte of the input event kind of a pick with the button.
constexpr std::uint32_t kDynPickEvent = 2;

ITavoBuildInCommandContext *dynRunningContext()
{
    return TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
}

// A screen coordinate as the renderer takes it: truncated toward zero and held inside 32 bits;
// a coordinate that is not a number lands on 0.
LONG dynScreenCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (truncated <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<LONG>(truncated);
}

tagPOINT dynScreenPoint(const ITavoViewport *viewport, double x, double y)
{
    KtGePoint3d screen;
    if (!viewport->dcs2scs(KtGePoint3d(x, y, 0.0), screen))
        screen = KtGePoint3d(x, y, 0.0);
    tagPOINT point;
    point.x = dynScreenCoordinate(screen.x);
    point.y = dynScreenCoordinate(screen.y);
    return point;
}

void dynDrawLine(ITavoScreenRenderer *renderer, const ITavoViewport *viewport, double x1, double y1,
                 double x2, double y2)
{
    const tagPOINT points[2] = {dynScreenPoint(viewport, x1, y1), dynScreenPoint(viewport, x2, y2)};
    (void)renderer->polyline(points, 2);
}

// Display units per screen pixel across the view; one when the view cannot tell.
double dynPixelSize(const ITavoGsView *view)
{
    double x = 1.0;
    const KtGsView *impl = view ? view->asViewImpl() : nullptr;
    if (impl)
        impl->unitSquarePerPixel(x, nullptr, KtGePoint3d::kOrigin, false);
    return x;
}

KtGeExtents2d dynRectAround(const KtGePoint2d &centre, double width, double height)
{
    return KtGeExtents2d(KtGePoint2d(centre.x - width / 2.0, centre.y - height / 2.0),
                         KtGePoint2d(centre.x + width / 2.0, centre.y + height / 2.0));
}

KtGePoint2d dynMidpoint(const KtGeExtents2d &rect)
{
    return KtGePoint2d((rect.minPoint().x + rect.maxPoint().x) / 2.0,
                       (rect.minPoint().y + rect.maxPoint().y) / 2.0);
}

// Whether inner lies inside outer; equal rectangles count as inside.
bool dynLiesInside(const KtGeExtents2d &inner, const KtGeExtents2d &outer)
{
    return inner.minPoint().x >= outer.minPoint().x && inner.minPoint().y >= outer.minPoint().y
           && outer.maxPoint().x >= inner.maxPoint().x && outer.maxPoint().y >= inner.maxPoint().y;
}

bool dynAreDisjoint(const KtGeExtents2d &a, const KtGeExtents2d &b)
{
    return a.minPoint().x > b.maxPoint().x + kDynDisjointTolerance
           || b.minPoint().x > a.maxPoint().x + kDynDisjointTolerance
           || a.minPoint().y > b.maxPoint().y + kDynDisjointTolerance
           || b.minPoint().y > a.maxPoint().y + kDynDisjointTolerance;
}

// One axis of calcDynamicExt: a span of half length around p, pushed into [min, max] from the
// minimum side first.
void dynPlaceSpan(double min, double max, double p, double half, double &low, double &high)
{
    if (min > p - half) {
        low = min;
        high = min + 2.0 * half;
    } else if (p + half > max) {
        high = max;
        low = max - 2.0 * half;
    } else {
        low = p - half;
        high = p + half;
    }
}

// Sizing: the left edge stays, the right edge lies twice as far from it as the cursor-driven
// centre, the height follows the view's proportions, and the box stays inside the overview on
// the right and vertically.
KtGeExtents2d dynSizeBox(double left, KtGePoint2d centre, const KtGeExtents2d &overview,
                         double ratio)
{
    if (left > centre.x)
        centre.x = left;
    double halfWidth = centre.x - left;
    if (centre.x + halfWidth >= overview.maxPoint().x) {
        halfWidth = (overview.maxPoint().x - left) / 2.0;
        centre.x = left + halfWidth;
    }
    const double halfHeight = halfWidth / ratio;
    if (centre.y + halfHeight >= overview.maxPoint().y)
        centre.y = overview.maxPoint().y - halfHeight;
    else if (overview.minPoint().y >= centre.y - halfHeight)
        centre.y = overview.minPoint().y + halfHeight;
    return KtGeExtents2d(KtGePoint2d(centre.x - halfWidth, centre.y - halfHeight),
                         KtGePoint2d(centre.x + halfWidth, centre.y + halfHeight));
}

// Repairs the whole screen with the view's real-time motion on, as the overlays are painted
// over an unchanged picture; the motion goes back to none also when the repair throws.
class DynRealtimeMotionScope
{
public:
    explicit DynRealtimeMotionScope(KtGsView *view) : m_view(view)
    {
        if (m_view)
            m_view->setRealtimeMotions(1);
    }

    ~DynRealtimeMotionScope()
    {
        if (m_view)
            m_view->setRealtimeMotions(0);
    }

    DynRealtimeMotionScope(const DynRealtimeMotionScope &) = delete;
    DynRealtimeMotionScope &operator=(const DynRealtimeMotionScope &) = delete;

private:
    KtGsView *m_view;
};

// Keeps the three overlays in the graphics' list for its life: whatever ends the dynamic zoom,
// an exception too, the graphics no longer paint rectangles of objects that are gone.
class DynOverlayScope
{
public:
    DynOverlayScope(TavoGraphics *graphics, ITavoShortTermDrawable *extents,
                    ITavoShortTermDrawable *start, ITavoShortTermDrawable *box)
        : m_graphics(graphics), m_drawables{extents, start, box}
    {
        if (!m_graphics)
            return;
        for (ITavoShortTermDrawable *drawable : m_drawables)
            (void)m_graphics->addShortTermDrawable(drawable);
    }

    ~DynOverlayScope() { remove(); }

    DynOverlayScope(const DynOverlayScope &) = delete;
    DynOverlayScope &operator=(const DynOverlayScope &) = delete;

    void remove()
    {
        if (!m_graphics)
            return;
        for (ITavoShortTermDrawable *drawable : m_drawables)
            (void)m_graphics->removeShortTermDrawable(drawable);
        m_graphics = nullptr;
    }

private:
    TavoGraphics *m_graphics;
    ITavoShortTermDrawable *m_drawables[3];
};

// Redraws the view at once, with the real-time motion on while it does.
void dynRedrawNow(TavoGraphics *graphics, KtGsView *view, int bits)
{
    if (!graphics)
        return;
    DynRealtimeMotionScope motion(view);
    graphics->invalidate(bits, false, true);
}

// Writes the accepted box into the view's viewport object; whether a regeneration is needed to
// show it. Nothing is written for a box without height, an object that does not open for write
// or one of another class.
bool dynWriteBox(KtGsView *view, const KtGePoint2d &centre, double width, double height)
{
    if (!std::isfinite(height) || !std::isfinite(width))
        return false;
    const KtDbObjectId id = view->getDbViewportObjectId();
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, nullptr, false) != Tavo::eOk || !object)
        return false;
    const bool regen = view->isRegenRequiredAfterZoom(height, centre);
    if (object->isA() == KtDbViewportTableRecord::desc()) {
        auto *record = static_cast<KtDbViewportTableRecord *>(object);
        record->setCenterPoint(centre);
        record->setWidth(width);
        record->setHeight(height);
    } else if (object->isA() == KtDbViewport::desc()) {
        auto *viewport = static_cast<KtDbViewport *>(object);
        (void)viewport->setViewCenter(centre);
        (void)viewport->setViewHeight(height);
    }
    (void)object->close();
    return regen;
}

} // namespace

void calcDynamicExt(const KtGeExtents2d &area, const KtGePoint2d &centre, double halfHeight,
                    double halfWidth, KtGeExtents2d &result)
{
    double lowX = 0.0;
    double highX = 0.0;
    double lowY = 0.0;
    double highY = 0.0;
    dynPlaceSpan(area.minPoint().x, area.maxPoint().x, centre.x, halfWidth, lowX, highX);
    dynPlaceSpan(area.minPoint().y, area.maxPoint().y, centre.y, halfHeight, lowY, highY);
    result.addPoint(KtGePoint2d(lowX, lowY));
    result.addPoint(KtGePoint2d(highX, highY));
}

// ---- The overlays -----------------------------------------------------------------------------

bool _ZoomExtentMarkRect::drawsIn(const ITavoGsView *view, const ITavoViewport *&viewport) const
{
    if (!view || (m_pView && m_pView != view))
        return false;
    if (!viewport) {
        const KtGsView *impl = view->asViewImpl();
        viewport = impl ? impl->getTavoViewport() : nullptr;
    }
    return viewport != nullptr;
}

void _ZoomExtentMarkRect::takePen(ITavoScreenRenderer *renderer)
{
    m_savedColor = renderer->setStrockColor(m_color);
    m_savedLineWidth = renderer->setStrockLineWidth(1);
    m_savedLineType = renderer->setStrockLineType(m_lineType);
}

void _ZoomExtentMarkRect::givePenBack(ITavoScreenRenderer *renderer)
{
    (void)renderer->setStrockLineType(m_savedLineType);
    (void)renderer->setStrockColor(m_savedColor);
    (void)renderer->setStrockLineWidth(m_savedLineWidth);
}

int _ZoomExtentMarkRect::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                              ITavoScreenRenderer *renderer)
{
    if (!drawsIn(view, viewport))
        return 0;
    if (!renderer)
        return 1;
    takePen(renderer);
    drawShapes(view, viewport, renderer);
    givePenBack(renderer);
    return 2;
}

void _ZoomExtentMarkRect::drawShapes(const ITavoGsView *view, const ITavoViewport *viewport,
                                     ITavoScreenRenderer *renderer)
{
    (void)drawRect(view, viewport, renderer);
}

int _ZoomExtentMarkRect::drawRect(const ITavoGsView *, const ITavoViewport *viewport,
                                  ITavoScreenRenderer *renderer)
{
    const KtGePoint2d &lo = m_rect.minPoint();
    const KtGePoint2d &hi = m_rect.maxPoint();
    const tagPOINT points[5] = {
            dynScreenPoint(viewport, lo.x, lo.y), dynScreenPoint(viewport, hi.x, lo.y),
            dynScreenPoint(viewport, hi.x, hi.y), dynScreenPoint(viewport, lo.x, hi.y),
            dynScreenPoint(viewport, lo.x, lo.y)};
    (void)renderer->polyline(points, 5);
    return 2;
}

void _ZoomDynamicVpRect::drawShapes(const ITavoGsView *view, const ITavoViewport *viewport,
                                    ITavoScreenRenderer *renderer)
{
    if (m_rect.maxPoint().x > m_rect.minPoint().x && m_rect.maxPoint().y > m_rect.minPoint().y)
        (void)drawRect(view, viewport, renderer);
    if (m_mode == 0)
        (void)drawX(view, viewport, renderer);
    else if (m_mode == 1)
        (void)drawArrow(view, viewport, renderer);
}

int _ZoomDynamicVpRect::drawArrow(const ITavoGsView *view, const ITavoViewport *viewport,
                                  ITavoScreenRenderer *renderer)
{
    const double u = dynPixelSize(view);
    const double tipX = m_rect.maxPoint().x;
    const double tipY = (m_rect.minPoint().y + m_rect.maxPoint().y) / 2.0;
    dynDrawLine(renderer, viewport, tipX, tipY, tipX - 30.0 * u, tipY);
    dynDrawLine(renderer, viewport, tipX, tipY, tipX - 14.0 * u, tipY + 14.0 * u);
    dynDrawLine(renderer, viewport, tipX, tipY, tipX - 14.0 * u, tipY - 14.0 * u);
    return 2;
}

int _ZoomDynamicVpRect::drawX(const ITavoGsView *view, const ITavoViewport *viewport,
                              ITavoScreenRenderer *renderer)
{
    const double d = 10.0 * dynPixelSize(view);
    const KtGePoint2d c = dynMidpoint(m_rect);
    dynDrawLine(renderer, viewport, c.x - d, c.y - d, c.x + d, c.y + d);
    dynDrawLine(renderer, viewport, c.x - d, c.y + d, c.x + d, c.y - d);
    return 2;
}

// ---- The preliminary zoom ---------------------------------------------------------------------

int PvZoomUtil::zoomToLimitAndExtents(KtGePoint2d &oldCenter, double &oldWidth, double &oldHeight,
                                      KtGePoint2d &newCenter, double &newWidth, double &newHeight,
                                      KtGeExtents3d &box)
{
    ITavoBuildInCommandContext *context = dynRunningContext();
    KtGsView *view = context ? context->activeGsView() : nullptr;
    if (!view)
        return Tavo::RTFAILED;
    const KtDbObjectId id = view->getDbViewportObjectId();
    if (id.isNull())
        return Tavo::RTFAILED;
    KtDbHeaderVar *header = context->activeDbHeader();
    const ITavoViewport *viewport = view->getTavoViewport();
    if (!header || !viewport)
        return Tavo::RTFAILED;
    const bool paper = view->viewingSpace() != 0;

    const KtGeExtents3d extents = paper ? KtGeExtents3d(header->pextmin(), header->pextmax())
                                        : KtGeExtents3d(header->extmin(), header->extmax());
    if (extents.isValidExtents()) {
        if (!transformExtents(extents, viewport->wcs2dcsMtx(), box))
            return Tavo::RTFAILED;
    } else {
        box = KtGeExtents3d();
        (void)view->dcsWorldExtend(box, true);
    }
    if (!box.isValidExtents()) {
        const KtGePoint2d lo = paper ? header->plimmin() : header->limmin();
        const KtGePoint2d hi = paper ? header->plimmax() : header->limmax();
        const KtGeExtents3d limits(KtGePoint3d(lo.x, lo.y, 0.0), KtGePoint3d(hi.x, hi.y, 0.0));
        if (!transformExtents(limits, viewport->wcs2dcsMtx(), box))
            return Tavo::RTFAILED;
    }

    // A view without proportions, or a box without height, would write a view that is none.
    const double ratio = view->fieldWidth() / view->fieldHeight();
    if (!std::isfinite(ratio) || !(ratio > 0.0))
        return Tavo::RTFAILED;
    const double dx = box.maxPoint().x - box.minPoint().x;
    const double dy = box.maxPoint().y - box.minPoint().y;
    double width = 0.0;
    double height = 0.0;
    if (dx / ratio > dy) {
        width = dx;
        height = dx / ratio;
    } else {
        height = dy;
        width = ratio * dy > dx ? ratio * dy : dx;
    }
    newCenter = KtGePoint2d((box.minPoint().x + box.maxPoint().x) / 2.0,
                            (box.minPoint().y + box.maxPoint().y) / 2.0);
    newWidth = kDynOverviewMargin * width;
    newHeight = kDynOverviewMargin * height;
    if (!(newHeight > kDynLeastViewHeight) || !std::isfinite(newHeight))
        return Tavo::RTFAILED;

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, nullptr, false) != Tavo::eOk || !object)
        return Tavo::RTFAILED;
    oldWidth = view->fieldWidth();
    oldHeight = view->fieldHeight();
    const bool regen = view->isRegenRequiredAfterZoom(newHeight, newCenter);
    if (object->isA() == KtDbViewportTableRecord::desc()) {
        auto *record = static_cast<KtDbViewportTableRecord *>(object);
        oldCenter = record->centerPoint();
        record->setCenterPoint(newCenter);
        record->setWidth(newWidth);
        record->setHeight(newHeight);
    } else if (object->isA() == KtDbViewport::desc()) {
        auto *entity = static_cast<KtDbViewport *>(object);
        oldCenter = entity->viewCenter();
        (void)entity->setViewCenter(newCenter);
        (void)entity->setViewHeight(newHeight);
    } else {
        (void)object->close();
        return Tavo::RTFAILED;
    }
    (void)object->close();
    SaveCurrentViewportParamForPrevious(view);
    if (regen) {
        if (TavoGraphics *graphics = context->graphics())
            graphics->invalidate(4, false, false);
    }
    return Tavo::RTNORMAL;
}

// ---- The dynamic zoom -------------------------------------------------------------------------

int PvZoomUtil::zoomDynamicSelect()
{
    if (TavoUndoController *undo = curDocUndoController())
        (void)undo->putSubCommandKnote();

    KtGePoint2d startCentre;
    double startWidth = 0.0;
    double startHeight = 0.0;
    KtGePoint2d overviewCentre;
    double overviewWidth = 0.0;
    double overviewHeight = 0.0;
    KtGeExtents3d extents;
    if (zoomToLimitAndExtents(startCentre, startWidth, startHeight, overviewCentre, overviewWidth,
                              overviewHeight, extents)
        != Tavo::RTNORMAL)
        return Tavo::RTFAILED;

    ITavoBuildInCommandContext *context = dynRunningContext();
    KtGsView *view = context->activeGsView();
    TavoGraphics *graphics = context->graphics();
    // The overlays belong to the view as the graphics hand it to the drawables they paint.
    const ITavoGsView *ownView = graphics ? graphics->shortTermView(view) : nullptr;
    if (!ownView)
        ownView = ktgsTavoViewOf(view);
    const ITavoViewport *viewport = view->getTavoViewport();

    const KtGeExtents2d startView = dynRectAround(startCentre, startWidth, startHeight);
    const KtGeExtents2d overview = dynRectAround(overviewCentre, overviewWidth, overviewHeight);
    _ZoomExtentMarkRect extentsMark(
            KtGeExtents2d(KtGePoint2d(extents.minPoint().x, extents.minPoint().y),
                          KtGePoint2d(extents.maxPoint().x, extents.maxPoint().y)),
            1, 0x00FF0000, ownView);
    _ZoomExtentMarkRect startMark(startView, 1, 0x0000FF00, ownView);

    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    // Without a pointer position the cursor starts at the middle of the overview.
    KtGePoint3d cursor(overviewCentre.x, overviewCentre.y, 0.0);
    if (const TavoUserInteraction::InputCache *cache = input->getInputCache()) {
        cursor.set(double(cache->screenX), double(cache->screenY), 0.0);
        if (viewport)
            (void)viewport->scs2dcs(cursor, cursor);
    }

    double halfWidth = startWidth / 2.0;
    double halfHeight = startHeight / 2.0;
    if (dynAreDisjoint(startView, overview) || dynLiesInside(overview, startView)
        || !dynLiesInside(startView, overview)) {
        halfWidth = kDynFirstBoxShare * overviewWidth / 2.0;
        halfHeight = kDynFirstBoxShare * overviewHeight / 2.0;
    }
    KtGeExtents2d first;
    calcDynamicExt(overview, KtGePoint2d(cursor.x, cursor.y), halfHeight, halfWidth, first);
    KtDbHeaderVar *header = context->activeDbHeader();
    const bool modelTab = !header || header->tilemode();
    _ZoomDynamicVpRect box(first, 0, modelTab ? 0x00FFFFFF : 0x00000000, ownView);
    box.m_center = dynMidpoint(first);

    bool accepted = false;
    {
        DynOverlayScope overlays(graphics, &extentsMark, &startMark, &box);
        if (graphics) {
            graphics->invalidate(2, false, false);
            DynRealtimeMotionScope motion(view);
            graphics->repairScreenRect(nullptr);
        }

        unsigned oldFlags = input->ctxFlags();
        input->setCtxFlags(kDynInputFlags);
        input->onCtxFlagChange(oldFlags);
        oldFlags = input->ctxFlags();
        input->setCtxFlags(oldFlags & ~kDynThreeDimensionalPoint);
        input->onCtxFlagChange(oldFlags);

        const PvGrMatrix3d ucsToDcs = viewport ? viewport->wcs2dcsGrMtx() * viewport->ucs2wcsGrMtx()
                                               : PvGrMatrix3d::kIdentity;
        const double ratio = view->fieldWidth() / view->fieldHeight();

        for (;;) {
            (void)input->setCursor(0);
            double picked[3] = {0.0, 0.0, 0.0};
            const int status = input->getPoint(picked);
            if (status == Tavo::RTNONE) {
                accepted = true;
                break;
            }
            if (status != Tavo::RTNORMAL)
                break;
            const TavoUserInteraction::InputCache *cache = input->getInputCache();
            // A point typed in is a cursor movement to it, whatever the last button did.
            if (cache && (cache->pointerKind & 0xFF) == kDynPickEvent
                && (cache->pointerKind & TavoUserInteraction::kTypedPointKind) == 0) {
                box.m_mode = box.m_mode == 0 ? 1 : 0;
            } else {
                // The box follows the cursor's movement, not its position.
                const KtGePoint3d point = ucsToDcs * KtGePoint3d(picked[0], picked[1], 0.0);
                const double moveX = point.x - cursor.x;
                const double moveY = point.y - cursor.y;
                cursor = point;
                const KtGePoint2d centre(box.m_center.x + moveX, box.m_center.y + moveY);
                const double boxWidth = box.m_rect.maxPoint().x - box.m_rect.minPoint().x;
                const double boxHeight = box.m_rect.maxPoint().y - box.m_rect.minPoint().y;
                if (box.m_mode == 0) {
                    KtGeExtents2d moved;
                    calcDynamicExt(overview, centre, boxHeight / 2.0, boxWidth / 2.0, moved);
                    box.m_rect = moved;
                } else if (box.m_mode == 1) {
                    box.m_rect = dynSizeBox(box.m_rect.minPoint().x, centre, overview, ratio);
                }
                box.m_center = dynMidpoint(box.m_rect);
            }
            if (graphics)
                graphics->repairScreenRect(nullptr);
        }
        overlays.remove();
    }

    const double width = box.m_rect.maxPoint().x - box.m_rect.minPoint().x;
    const double height = box.m_rect.maxPoint().y - box.m_rect.minPoint().y;
    // A box sized down to nothing chooses no view: the start view comes back as on Esc.
    if (accepted && !(height > kDynLeastViewHeight))
        accepted = false;
    if (!accepted) {
        // Undoes the preliminary zoom with its previous-view record.
        if (TavoUndoController *undo = curDocUndoController())
            (void)undo->undoInCommand(-1, true);
        dynRedrawNow(graphics, view, 2);
        return Tavo::RTCANCELLED;
    }
    const bool regen = dynWriteBox(view, box.m_center, width, height);
    dynRedrawNow(graphics, view, regen ? 4 : 2);
    return Tavo::RTNORMAL;
}
