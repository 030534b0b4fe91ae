// Repair and invalidation of the screen, and the overlays painted over the views after a
// repair: the selection window, snap marks, blips and short-term drawables.

#include "PvGsDeviceImpl.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoAutoSnapManager.h"
#include "TavoBlipMarkerManager.h"
#include "TavoGraphics.h"
#include "TavoUserInteraction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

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

void TavoGraphics::repaintDrawingView() {}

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

bool TavoGraphics::hasDrawableNeedRegen() const
{
    return false;
}

void TavoGraphics::invalidate(bool, bool, bool) {}

// Input point manager
KtGiViewportDraw *TavoGraphics::beginFastDraw(bool &gdiFlag, unsigned &drawMode)
{
    gdiFlag = false;
    drawMode = 0;
    return nullptr;
}

void TavoGraphics::endFastDraw(bool, unsigned) {}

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

const ITavoGsView *TavoGraphics::shortTermView(const KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::drawShortTermDrawable(KtGsView *, ITavoShortTermDrawable *)
{
    return 0;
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
