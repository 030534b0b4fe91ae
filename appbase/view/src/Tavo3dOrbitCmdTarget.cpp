// The 3D orbit command target and its rotation handlers.

#include "Tavo3dOrbitCmdTarget.h"

#include "ITavoGsManager.h"
#include "KtGsView.h"
#include "PvUser32.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoResourceManager.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "CTavoDwgDoc.h"

namespace {

// The left Shift key as the window system numbers it, and the bit of a key held down.
constexpr int kLeftShiftKey = 160;
constexpr unsigned short kKeyDown = 0x8000;
// The device content of the views, as invalidate names it.
constexpr int kDeviceContentBit = 2;

KtGePoint2d orbitDeviceCentre(const KtGsDCRectDouble &rect)
{
    // The midpoint of the rectangle: sides at 100 and 500 give 100 + 0.5 * 400 = 300.
    return KtGePoint2d(rect.m_min.x + 0.5 * (rect.m_max.x - rect.m_min.x),
                       rect.m_min.y + 0.5 * (rect.m_max.y - rect.m_min.y));
}

} // namespace

// The rotation handlers.

Tavo3dOrbitCmdBase::Tavo3dOrbitCmdBase() = default;

Tavo3dOrbitCmdBase::~Tavo3dOrbitCmdBase() = default;

// Shows the cursor at once besides keeping it, so each call in initialize also changes the cursor
// on screen.
void Tavo3dOrbitCmdBase::setCursor(void *handle)
{
    cursor = handle;
    (void)PvUser32::SetCursor(handle);
}

// Leaves both vectors as they come in. KtGiZAxisOrbit needs none, since its transformView does not
// go through calculateRotation.
void Tavo3dOrbitCmdBase::calLastAndNewVec(CPoint, CPoint, const KtGePoint2d &, double,
                                          KtGeVector3d &, KtGeVector3d &)
{}

void *Tavo3dOrbitCmdBase::getCursor(CPoint) const
{
    return cursor;
}

bool Tavo3dOrbitCmdBase::beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (!TavoDragCmdTarget::beginDrag(flags, point, view) || !view)
        return false;
    lastPoint = point;
    dragging = true;
    return true;
}

// Each move turns the view by the step since the last point, not since the press. lastPoint may
// advance only after transformView, which reads it as the start of the step; a move to the same
// point reports false and changes nothing.
bool Tavo3dOrbitCmdBase::drag(unsigned int, CPoint point, CTavoDwgView *)
{
    if (point.x == lastPoint.x && point.y == lastPoint.y)
        return false;
    transformView(point);
    lastPoint = point;
    return true;
}

void Tavo3dOrbitCmdBase::endDrag()
{
    revCursor();
    TavoDragCmdTarget::endDrag();
}

// Keeps the world point to turn about and measures the active view's rectangle for the drag
// vectors. The screen values are a snapshot, so they have to be taken again when the view's
// rectangle changes.
void Tavo3dOrbitCmdBase::setRotCenter(const KtGePoint3d &center)
{
    rotateCenter = center;
    if (const KtGsView *view = activeView()) {
        KtGsDCRectDouble rect{};
        view->getViewport(rect);
        screenCenter = orbitDeviceCentre(rect);
        // Half the longer side: a rectangle of 800 by 600 gives 400.
        screenRadius = 0.5 * std::max(rect.m_max.x - rect.m_min.x, rect.m_max.y - rect.m_min.y);
    } else {
        // Without a view the radius is 1, not 0, because calLastAndNewVec divides by it.
        screenCenter = KtGePoint2d(0.0, 0.0);
        screenRadius = 1.0;
    }
}

// Turns the step from lastPoint to point into the axis, its two placing angles and the angle of
// turn. They are left in the members for transformView, so a call overwrites those of the step
// before.
void Tavo3dOrbitCmdBase::calculateRotation(CPoint point)
{
    KtGeVector3d from;
    KtGeVector3d to;
    calLastAndNewVec(lastPoint, point, screenCenter, screenRadius, from, to);
    const Tavo3dOrbit::Rotation rotation = Tavo3dOrbit::rotationBetween(from, to);
    axis = rotation.axis;
    azimuth = rotation.azimuth;
    polar = rotation.polar;
    angle = rotation.angle;
}

KtGsView *Tavo3dOrbitCmdBase::activeView()
{
    TavoGraphics *active = GetActiveGraphics();
    KtGsView *view = active ? active->activeGsView() : nullptr;
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// The way from the view's target to the rotation centre, put through the viewing matrix because
// dolly gets it as a move of the camera.
KtGeVector3d Tavo3dOrbitCmdBase::centreShift(const KtGsView &view) const
{
    return (rotateCenter - view.target()).transformBy(view.viewingMatrix());
}

void Tavo3dOrbitCmdBase::transformView(CPoint point)
{
    calculateRotation(point);
    KtGsView *view = activeView();
    if (!view)
        return;
    // Taken once, before the camera moves: the same vector has to serve both dollies, or the view
    // would drift with every step.
    const KtGeVector3d shift = centreShift(*view);
    // Turn the axis onto the camera's vertical, turn about it, and turn back.
    view->dolly(shift);
    // The turns do not commute, so they are undone in the opposite order: roll, tilt, turn by
    // angle, tilt back, roll back. With an angle of 0 the steps cancel and the view stays as it
    // was.
    view->roll(azimuth);
    view->orbit(0.0, polar);
    view->orbit(angle, 0.0);
    view->orbit(0.0, -polar);
    view->roll(-azimuth);
    view->dolly(-shift);
}

KtGi3dFreeOrbit::KtGi3dFreeOrbit(TavoDragCmdTarget *owner) : KtGi3dOrbitBase(owner) {}

void KtGi3dFreeOrbit::calLastAndNewVec(CPoint last, CPoint current, const KtGePoint2d &center,
                                       double radius, KtGeVector3d &lastVector,
                                       KtGeVector3d &currentVector)
{
    // Offsets from the centre in units of the radius, with y negated because device y grows
    // downwards. With centre (400, 300) and radius 400, the point (600, 200) gives (0.5, 0.25, 0).
    lastVector = KtGeVector3d((last.x - center.x) / radius, (center.y - last.y) / radius, 0.0);
    currentVector =
            KtGeVector3d((current.x - center.x) / radius, (center.y - current.y) / radius, 0.0);
}

KtGiXYAxisOrbit::KtGiXYAxisOrbit(TavoDragCmdTarget *owner) : KtGi3dOrbitBase(owner) {}

void KtGiXYAxisOrbit::calLastAndNewVec(CPoint last, CPoint current, const KtGePoint2d &center,
                                       double radius, KtGeVector3d &lastVector,
                                       KtGeVector3d &currentVector)
{
    // Only the offset along one screen direction is kept, so movement across it does not turn the
    // view. With kHorizontalAxis, centre (400, 300) and radius 400, a step from (400, 300) to
    // (500, 350) gives 0 and 0.25 in x; the 50 in y are dropped. Other cursor types take the
    // vertical branch.
    if (cursorType == kHorizontalAxis) {
        lastVector = KtGeVector3d((last.x - center.x) / radius, 0.0, 0.0);
        currentVector = KtGeVector3d((current.x - center.x) / radius, 0.0, 0.0);
    } else {
        lastVector = KtGeVector3d(0.0, (center.y - last.y) / radius, 0.0);
        currentVector = KtGeVector3d(0.0, (center.y - current.y) / radius, 0.0);
    }
}

void KtGiZAxisOrbit::transformView(CPoint point)
{
    double turn = 0.0;
    // Without a usable angle the view stays, but drag still moves lastPoint on, so the next step
    // is measured from the new point.
    if (!Tavo3dOrbit::rollAngle(KtGePoint2d(lastPoint.x, lastPoint.y),
                                KtGePoint2d(point.x, point.y), screenCenter, turn))
        return;
    KtGsView *view = activeView();
    if (!view)
        return;
    const KtGeVector3d shift = centreShift(*view);
    view->dolly(shift);
    view->roll(turn);
    view->dolly(-shift);
}

// The orbit target.

Tavo3dOrbitCmdTarget::Tavo3dOrbitCmdTarget() = default;

Tavo3dOrbitCmdTarget::~Tavo3dOrbitCmdTarget()
{
    deleteHandlers();
}

// Builds the handlers afresh, sets their cursors and types, and places the circles. It does not
// show them; that is left to addGraphicsData.
void Tavo3dOrbitCmdTarget::initialize()
{
    graphics = GetActiveGraphics();
    // The drag base's cursor handling: the graphics cursor hidden, running object snap off.
    TavoDragCmdTarget::setCursor();
    const TavoAppResourceScope resources;
    // Frees the handlers of an earlier call, whose pointers are overwritten below.
    deleteHandlers();
    auto free = std::make_unique<KtGi3dFreeOrbit>(this);
    free->setCursor(freeCursor);
    free->setCursorType(Tavo3dOrbitCmdBase::kFree);
    auto top = std::make_unique<KtGiXYAxisOrbit>(this);
    auto bottom = std::make_unique<KtGiXYAxisOrbit>(this);
    for (KtGiXYAxisOrbit *handle : {top.get(), bottom.get()}) {
        handle->setCursor(verticalCursor);
        handle->setCursorType(Tavo3dOrbitCmdBase::kVerticalAxis);
    }
    auto right = std::make_unique<KtGiXYAxisOrbit>(this);
    auto left = std::make_unique<KtGiXYAxisOrbit>(this);
    for (KtGiXYAxisOrbit *handle : {right.get(), left.get()}) {
        handle->setCursor(horizontalCursor);
        handle->setCursorType(Tavo3dOrbitCmdBase::kHorizontalAxis);
    }
    auto roll = std::make_unique<KtGiZAxisOrbit>();
    roll->setCursor(rollCursor);
    roll->setCursorType(Tavo3dOrbitCmdBase::kRoll);
    auto pan = std::make_unique<TavoPanCmdTarget>();
    // The members take ownership only once all the handlers exist, so an exception while building
    // them leaks none and leaves the members null.
    freeOrbit = free.release();
    topOrbit = top.release();
    bottomOrbit = bottom.release();
    rightOrbit = right.release();
    leftOrbit = left.release();
    rollOrbit = roll.release();
    panTarget = pan.release();
    // With no current handler, the next _changeOrbitTarget is sure to see a change and set the
    // cursor.
    currentHandler = nullptr;
    update();
}

void Tavo3dOrbitCmdTarget::unInitialize()
{
    currentHandler = nullptr;
    // Circles still shown would be drawn after they are gone.
    if (circlesShown)
        removeGraphicsData();
    deleteHandlers();
    revCursor();
    dragging = false;
}

// The target owns these seven objects, while currentHandler and savedHandler only point at one of
// them and must be cleared too. Nulling the members makes a second call harmless, as when the
// destructor follows unInitialize.
void Tavo3dOrbitCmdTarget::deleteHandlers()
{
    currentHandler = nullptr;
    savedHandler = nullptr;
    delete freeOrbit;
    delete topOrbit;
    delete bottomOrbit;
    delete rightOrbit;
    delete leftOrbit;
    delete rollOrbit;
    delete panTarget;
    freeOrbit = nullptr;
    topOrbit = bottomOrbit = rightOrbit = leftOrbit = nullptr;
    rollOrbit = nullptr;
    panTarget = nullptr;
}

// The centre is also kept here, because MButtonUp hands it out again after a pan. Each handler
// measures the screen centre and radius anew on the way.
void Tavo3dOrbitCmdTarget::setRotCenter(const KtGePoint3d &center)
{
    Tavo3dOrbitCmdBase *handlers[] = {freeOrbit,   leftOrbit, rightOrbit,
                                      bottomOrbit, topOrbit,  rollOrbit};
    for (Tavo3dOrbitCmdBase *handler : handlers) {
        if (handler)
            handler->setRotCenter(center);
    }
    rotateCenter = center;
}

// The order is shared with the placed array in update: free, top, bottom, right, left. Changing it
// in one place alone would give circles the wrong positions. The entries are null without
// handlers, so callers test freeOrbit first.
void Tavo3dOrbitCmdTarget::circles(KtGi3dOrbitBase *(&list)[5]) const
{
    list[0] = freeOrbit;
    list[1] = topOrbit;
    list[2] = bottomOrbit;
    list[3] = rightOrbit;
    list[4] = leftOrbit;
}

void Tavo3dOrbitCmdTarget::addGraphicsData()
{
    TavoGraphics *active = graphics ? graphics : GetActiveGraphics();
    KtGsView *gsView = active ? active->activeGsView() : nullptr;
    auto *view = gsView ? const_cast<KtGsView *>(gsView->asViewImpl()) : nullptr;
    ITavoGsManager *manager = active ? active->getGsManager() : nullptr;
    KtGsModel *model = manager ? manager->getDBModel() : nullptr;
    // The handlers are made and deleted together, so freeOrbit answers for all five circles.
    if (!view || !model || !freeOrbit)
        return;
    KtGi3dOrbitBase *list[5];
    circles(list);
    for (KtGi3dOrbitBase *circle : list)
        (void)view->addFront(circle, model);
    circlesShown = true;
}

void Tavo3dOrbitCmdTarget::removeGraphicsData()
{
    TavoGraphics *active = graphics ? graphics : GetActiveGraphics();
    KtGsView *gsView = active ? active->activeGsView() : nullptr;
    auto *view = gsView ? const_cast<KtGsView *>(gsView->asViewImpl()) : nullptr;
    if (!view || !freeOrbit)
        return;
    KtGi3dOrbitBase *list[5];
    circles(list);
    for (KtGi3dOrbitBase *circle : list)
        (void)view->erase(circle);
    circlesShown = false;
}

void Tavo3dOrbitCmdTarget::update()
{
    TavoGraphics *active = graphics ? graphics : GetActiveGraphics();
    TavoViewport *viewport = active ? active->activeTavoViewport() : nullptr;
    const ITavoGsView *gsView = viewport ? viewport->gsView() : nullptr;
    const KtGsView *view = gsView ? gsView->asViewImpl() : nullptr;
    if (!view || !freeOrbit)
        return;
    // The circles follow from the view as it is now, so this has to run again when the view's
    // arcball changes.
    const Tavo3dOrbit::Arcball ball = Tavo3dOrbit::arcball(*view);
    const Tavo3dOrbit::Circle *placed[5] = {&ball.free, &ball.top, &ball.bottom, &ball.right,
                                            &ball.left};
    KtGi3dOrbitBase *list[5];
    circles(list);
    for (int i = 0; i < 5; ++i) {
        list[i]->setCircleCenter(placed[i]->center);
        list[i]->setCircleRadius(placed[i]->radius);
    }
}

void Tavo3dOrbitCmdTarget::repaint()
{
    if (!graphics)
        return;
    graphics->invalidate(kDeviceContentBit, false, false);
    graphics->repairScreenRect(nullptr);
}

// The handler has been chosen before the press, by _changeOrbitTarget as the mouse moved.
bool Tavo3dOrbitCmdTarget::beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    return currentHandler ? currentHandler->beginDrag(flags, point, view) : false;
}

// The handler's answer is ignored: even a move to the same point, which it refuses, repaints and
// counts as handled.
bool Tavo3dOrbitCmdTarget::drag(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (!dragging || !graphics || !currentHandler)
        return false;
    (void)currentHandler->drag(flags, point, view);
    repaint();
    return true;
}

// panTarget is left out because MButtonUp passes it the button release itself.
void Tavo3dOrbitCmdTarget::endDrag()
{
    // The handler's drag ends with the target's, giving back what it took.
    if (currentHandler && currentHandler != panTarget && currentHandler->isDragging())
        currentHandler->endDrag();
    TavoDragCmdTarget::endDrag();
}

// A running drag comes first, so the handler stays the same even when the mouse leaves its circle.
// A set savedHandler means a middle-button pan is running, and only otherwise does the mouse
// position choose the handler.
void Tavo3dOrbitCmdTarget::MouseMove(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (dragging)
        TavoDragCmdTarget::MouseMove(flags, point, view);
    else if (savedHandler && panTarget)
        panTarget->MouseMove(flags, point, view);
    else
        _changeOrbitTarget(point);
}

void Tavo3dOrbitCmdTarget::_changeOrbitTarget(CPoint point)
{
    if (savedHandler || !freeOrbit)
        return;
    // Outside every circle the view rolls. The small circles are tested before the free one, so
    // they win where they overlap it. Left shares the handler of right, and bottom that of top, as
    // each pair has the same type and cursor.
    Tavo3dOrbitCmdBase *under = rollOrbit;
    if (rightOrbit->insideCircle(point) || leftOrbit->insideCircle(point))
        under = rightOrbit;
    else if (topOrbit->insideCircle(point) || bottomOrbit->insideCircle(point))
        under = topOrbit;
    else if (freeOrbit->insideCircle(point))
        under = freeOrbit;
    if (under == currentHandler)
        return;
    currentHandler = under;
    (void)PvUser32::SetCursor(under->getCursor(point));
}

void Tavo3dOrbitCmdTarget::MButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (!freeOrbit)
        return;
    // The top bit tells that the key is down. The low bit is a toggle state, so a test for nonzero
    // would also accept a released key.
    const bool shiftDown =
            (static_cast<unsigned short>(GetKeyState(kLeftShiftKey)) & kKeyDown) != 0;
    if (shiftDown && startMethod == 1) {
        // Orbit with the middle button, as a left press would.
        dragging = true;
        startPoint = point;
        lastPoint = point;
        if (view)
            view->SetCapture();
        // The handler must be chosen for this point before its drag begins, as the mouse may not
        // have moved since the last choice.
        _changeOrbitTarget(point);
        if (currentHandler && !currentHandler->beginDrag(flags, point, view))
            endDrag();
        return;
    }
    // A second press while a pan runs keeps the handler the pan will give back.
    if (!savedHandler) {
        // This must not end up null, because a set savedHandler is what marks the pan as running.
        // If no orbit handler was current yet, rollOrbit stands in.
        savedHandler = currentHandler && currentHandler != panTarget
                               ? static_cast<Tavo3dOrbitCmdBase *>(currentHandler)
                               : rollOrbit;
        removeGraphicsData();
    }
    currentHandler = panTarget;
    panTarget->MButtonDown(flags, point, view);
    panTarget->setCursor();
    repaint();
}

void Tavo3dOrbitCmdTarget::MButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view)
{
    if (savedHandler) {
        // The pan's drag ends with the button that began it.
        if (panTarget)
            panTarget->MButtonUp(flags, point, view);
        // Undoes what MButtonDown did for the pan: the orbit handler returns and the circles are
        // shown again.
        currentHandler = savedHandler;
        addGraphicsData();
        // Cleared before _changeOrbitTarget, which does nothing while it is set.
        savedHandler = nullptr;
        setRotCenter(rotateCenter);
        _changeOrbitTarget(point);
    } else if (dragging) {
        // An orbit started with Shift and the middle button ends with its release.
        endDrag();
    }
    repaint();
}

// The wheel changes nothing in the orbit itself; the view is only drawn again.
void Tavo3dOrbitCmdTarget::MouseWheel(unsigned int, CPoint, CTavoDwgView *)
{
    repaint();
}

void Tavo3dOrbitCmdTarget::setCursor()
{
    if (currentHandler) {
        currentHandler->setCursor();
        return;
    }
    // Taken already by initialize: taking it again would keep the hidden cursor and the snap
    // switched off as what to give back.
    if (!cursorTaken)
        TavoDragCmdTarget::setCursor();
    (void)PvUser32::SetCursor(freeCursor);
}

void *Tavo3dOrbitCmdTarget::getCursor(CPoint point) const
{
    return currentHandler ? currentHandler->getCursor(point) : nullptr;
}

int Tavo3dOrbitCmdTarget::getType() const
{
    return kType;
}
