// Wheel zoom, real-time pan and the zoom/pan timer of the graphics object, and what the drawing
// view answers for its timers and capture until the shell gives it a window.

#include "KtApDocImpManager.h"
#include "KtEdFlatFunctions.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "TavoActiveDocument.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoZoomFunctions.h"

#include <cmath>
#include <cstdlib>

#include "CTavoDwgDoc.h"

namespace {

// Turns wheel steps and pointer drags into view changes and gathers successive ones into a single
// undoable burst. The wheel zoom and the pan first ask the view whether a step is allowed, then
// call beginIntelliMotion, and only then move the view and redraw; zoom by a plain factor stays
// outside the burst. A nonzero intelliTimerId marks a running burst, intelliView is the view it
// moved last, and intelliUndoGroupOpen tells whether the burst opened its undo group itself.
// onIntelliTimer ends the burst and resets that state.
constexpr double kMotionTolerance = 1e-10;
constexpr unsigned int kIntelliUndoFlags = 0x103;
constexpr int kWheelNotch = 120;

KtGsView *motionViewImpl(ITavoGsView *view)
{
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// A short system variable; false when it cannot be read.
bool motionShortVar(const wchar_t *name, int &value)
{
    resbuf rb{};
    if (ktedGetVar(name, &rb) != RTNORM)
        return false;
    value = rb.resval.rint;
    return true;
}

// Converts a pixel displacement, not a position: callers pass the difference of two points or a
// one-pixel step.
KtGeVector3d motionPixelsToView(const KtGsView *view, double x, double y)
{
    KtGeVector3d v(x, y, 0.0);
    v.transformBy(view->pixelToViewMatrix().m_matrix);
    return v;
}

} // namespace

// The drawing view without a window.

std::uint64_t CTavoDwgView::InstallTimer(std::uint64_t, unsigned int, TimerCallback, void *)
{
    // Zero means no timer; establishIntelliTimer then stores its own id instead.
    return 0;
}

bool CTavoDwgView::KillTimerByPtr(std::uint64_t)
{
    return true;
}

const CTavoDwgView *CTavoDwgView::GetCapture() const
{
    // A caller that compares the capture with this view finds them equal.
    return this;
}

void CTavoDwgView::SetCapture() {}

ITavoCmdTarget *CTavoDwgView::getActiveCmdTarget() const
{
    return nullptr;
}

// The burst.

bool TavoGraphics::lockViewDocument(const wchar_t *name, bool &locked)
{
    // The return value says whether to go on, locked whether there is a lock to give back. Without
    // a current document the answer is true with locked false, so pass locked on to
    // unlockViewDocument.
    locked = false;
    KtApDocImpManager *manager = KtApDocImpManager::s_SingleInstance;
    if (!manager || !manager->curDocument())
        return true;
    if (manager->lockCurDocument(name, KtAp::kLockWrite, true, false) != Tavo::eOk)
        return false;
    locked = true;
    return true;
}

void TavoGraphics::unlockViewDocument(bool locked)
{
    if (locked && KtApDocImpManager::s_SingleInstance)
        (void)KtApDocImpManager::s_SingleInstance->unlockCurDocument();
}

void TavoGraphics::beginIntelliMotion(const wchar_t *groupName)
{
    // Only the first motion of a burst gets here, before the view changes, so the saved view is
    // the one from before the whole burst.
    if (intelliTimerId == 0) {
        TavoUndoController *controller = curDocUndoController();
        if (controller && controller->isUndoEnabled()) {
            // A record that is already open takes in the motion; the flag is not set here, so
            // onIntelliTimer does not close a group that belongs to someone else.
            if (!controller->currentRecord()) {
                (void)controller->beginCommand(groupName, groupName, false, kIntelliUndoFlags);
                intelliUndoGroupOpen = controller->currentRecord() != nullptr;
            }
            SaveCurrentViewportParamForPrevious(tavoKtGsViewOf(m_activeView));
        }
    }
    // The burst has moved to another view, so the icon of the one left behind is updated now.
    if (intelliView && intelliView != m_activeView)
        ucsIconManager()->update(intelliView, false, true);
    intelliView = m_activeView;
    establishIntelliTimer();
}

void TavoGraphics::establishIntelliTimer()
{
    const std::uint64_t handle =
            dwgView ? dwgView->InstallTimer(kIntelliTimerId, kIntelliTimerPeriod,
                                            &_TavoGraphicIntelliTimerCB, this)
                    : 0;
    // Without a timer (no drawing view, or one without a window) the burst still counts as
    // running, so that it opens one undo group and saves the view once; onIntelliTimer or a
    // kill ends it.
    intelliTimerId = handle ? handle : kIntelliTimerId;
}

void TavoGraphics::resetIntelliTimer()
{
    establishIntelliTimer();
}

bool TavoGraphics::killIntelliTimer()
{
    // Ends the timer only: intelliView and the undo group stay as they are until onIntelliTimer
    // runs.
    if (intelliTimerId == 0)
        return true;
    const bool killed = dwgView ? dwgView->KillTimerByPtr(intelliTimerId) : true;
    intelliTimerId = 0;
    return killed;
}

void TavoGraphics::onIntelliTimer()
{
    // A refused lock returns before any state changes, so a later call can still finish the burst.
    bool locked = false;
    if (!lockViewDocument(L"Intellizoompan", locked))
        return;
    if (intelliTimerId != 0) {
        if (dwgView)
            (void)dwgView->KillTimerByPtr(intelliTimerId);
        intelliTimerId = 0;
    }
    setNeedFullUpdate();
    // Synchronised while the undo group is still open, so that whatever this records belongs to
    // the group.
    if (KtGsView *view = motionViewImpl(intelliView))
        (void)view->synchroDbView();
    TavoUndoController *controller = curDocUndoController();
    if (controller && intelliUndoGroupOpen && controller->isUndoEnabled()
        && controller->currentRecord()) {
        (void)controller->endCommand(false);
        intelliUndoGroupOpen = false;
    }
    intelliTimerId = 0;
    intelliView = nullptr;
    repairScreenRectC(nullptr);
    unlockViewDocument(locked);
}

void _TavoGraphicIntelliTimerCB(std::uint64_t, void *data)
{
    // data is the TavoGraphics that establishIntelliTimer passed, so the object must outlive its
    // timer.
    if (data)
        static_cast<TavoGraphics *>(data)->onIntelliTimer();
}

// The motions.

bool TavoGraphics::calculateZoomFactor(int delta, double &factor) const
{
    factor = 1.0;
    if (delta == 0)
        return false;
    int wheel = 0;
    const int d = motionShortVar(L"ZOOMWHEEL", wheel) && wheel != 0 ? -delta : delta;
    int zoomFactor = 1;
    if (!motionShortVar(L"ZOOMFACTOR", zoomFactor))
        zoomFactor = 1;
    // With ZOOMFACTOR 60, one notch of 120 gives 1 + 5 * 60 / 1000 = 1.3, and the opposite notch 1
    // / 1.3, so the two cancel out. A nonzero ZOOMWHEEL swaps the directions.
    factor = 1.0 + (std::abs(d) * 5.0 / kWheelNotch) * zoomFactor / 1000.0;
    if (d <= 0)
        factor = 1.0 / factor;
    return true;
}

int TavoGraphics::zoom(int delta, int x, int y)
{
    KtGsView *view = motionViewImpl(m_activeView);
    if (!view)
        return 0;
    bool inside = false;
    const KtGsDCPoint p = view->screenToView(x, y, &inside);
    const KtGsDCPoint s = view->viewToScreen(p.x, p.y);
    updateCursorPosition(s.x, s.y);
    drawCursor();
    if (delta == 0)
        return 0x20;

    const KtGePoint2d centre = view->viewRectCenter();
    const KtGeVector3d c0 = motionPixelsToView(view, centre.x - p.x, centre.y - p.y);
    // A refused step shrinks by a third of the wheel delta: 120 is tried as 120, 80 and 40.
    const int step = std::max(1, std::abs(delta) / 3);
    const int sign = delta >= 1 ? 1 : -1;
    const int refused = delta >= 1 ? 0x10 : 0x20;
    int d = delta;
    double f = 1.0;
    KtGeVector3d w;
    bool accepted = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        (void)calculateZoomFactor(d, f);
        if (std::fabs(f - 1.0) <= kMotionTolerance)
            break;
        // Keeps the point under the cursor in place. With the centre 100 units right of it and f =
        // 1.25, w is 100 * (0.8 - 1) = -20; the remaining 80 units times 1.25 are 100 again.
        w = c0 * (1.0 / f - 1.0);
        if (view->canZoom(f, &w) == 0) {
            accepted = true;
            break;
        }
        d -= sign * step;
        if (d * sign <= 0)
            break;
    }
    if (!accepted)
        return refused;

    // Begun only after a step was accepted, so a refused one opens no undo group.
    beginIntelliMotion(L"Intellizoom");
    view->dolly(w);
    view->zoom(f);
    osnapMgr.clearOsnapContext();
    autoSnapMgr.clearAllContexData();
    setNeedFullUpdate();
    if (isAlphaDrawing())
        m_alphaWindow.updateAllVertexes();
    invalidate(2, false, true);
    updateCursorPosition(s.x, s.y);
    drawCursor();
    return 0;
}

int TavoGraphics::zoom(double factor)
{
    KtGsView *view = motionViewImpl(m_activeView);
    // An invalid factor or a missing view returns 0, the same as a completed zoom.
    if (factor <= 0.0 || !view)
        return 0;
    if (view->canZoom(factor, nullptr) != 0)
        return factor > 1.0 ? 0x10 : 0x20;
    view->zoom(factor);
    setNeedFullUpdate();
    if (isAlphaDrawing())
        m_alphaWindow.updateAllVertexes();
    invalidate(2, false, true);
    drawCursor();
    return 0;
}

int TavoGraphics::dolly(int x, int y)
{
    KtGsView *view = motionViewImpl(m_activeView);
    if (!view)
        return 0;
    if (x == lastMousePointX && y == lastMousePointY)
        return 0x100;
    updateCursorPosition(x, y);
    drawCursor();
    // Old minus new, since the view moves against the pointer: a drag from 100 to 110 shifts it by
    // -10 pixels and the drawing follows the hand.
    const KtGeVector3d d =
            motionPixelsToView(view, double(lastMousePointX) - x, double(lastMousePointY) - y);
    // Stored even when the step is refused, so that pushing against a boundary builds up no
    // distance to be undone on the way back.
    lastMousePointX = x;
    lastMousePointY = y;
    const KtGeVector3d u = motionPixelsToView(view, 1.0, 1.0);

    // Each axis alone: a refused step is tried once more at half its length; an axis that
    // does not move reports the boundary it touches either way.
    auto onAxis = [](int axis, double value) {
        KtGeVector3d v(0.0, 0.0, 0.0);
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    KtGeVector3d m(0.0, 0.0, 0.0);
    int bits[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const double da = axis == 0 ? d.x : d.y;
        const double ua = axis == 0 ? u.x : u.y;
        double &ma = axis == 0 ? m.x : m.y;
        if (std::fabs(da) <= kMotionTolerance) {
            // An axis without movement is probed one pixel each way, only to report a boundary.
            bits[axis] = view->canDolly(onAxis(axis, ua));
            if (bits[axis] == 0)
                bits[axis] = view->canDolly(onAxis(axis, -ua));
            continue;
        }
        double t = da;
        bits[axis] = view->canDolly(onAxis(axis, t));
        if (bits[axis] == 0) {
            ma += t;
            continue;
        }
        t /= 2.0;
        if (std::fabs(t) > kMotionTolerance) {
            // Overwrites the first refusal: if 8 is refused but 4 accepted, the axis moves 4 and
            // reports no boundary.
            bits[axis] = view->canDolly(onAxis(axis, t));
            if (bits[axis] == 0)
                ma += t;
        }
    }
    // An axis with bits set has not moved, so with both set there is nothing to apply.
    if (bits[0] != 0 && bits[1] != 0)
        return bits[0] | bits[1];
    const int result = bits[0] != 0 ? bits[0] : bits[1];
    if (std::fabs(m.x) <= kMotionTolerance && std::fabs(m.y) <= kMotionTolerance)
        return result;

    beginIntelliMotion(L"Intellipan");
    view->dolly(m);
    setNeedFullUpdate();
    if (isAlphaDrawing())
        m_alphaWindow.updateAllVertexes();
    invalidate(2, false, true);
    updateCursorPosition(x, y);
    drawCursor();
    return result;
}
