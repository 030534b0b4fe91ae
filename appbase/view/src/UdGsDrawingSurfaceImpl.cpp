/*
 * Carries out drawing, highlighting and view requests by passing them to the active graphics
 * object, which each working call looks up afresh. Draw modes are first reduced to an action and a
 * graphics draw mode, and one table serves both single drawables and selection sets. Without
 * active graphics the calls do nothing or return null. Database viewports are opened just long
 * enough to fetch their view and are closed before it is used or returned. The only state kept is
 * a count of update suspensions, which decides when setAutomaticUpdate repaints.
 */
#include "ITavoBuildInCommandContext.h"
#include "ITavoGsDevice.h"
#include "KtDbEntity.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsView.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

#include "UdEdSelectionSet.h"
#include "UdGsDrawingSurface.h"

namespace {

// What a draw mode asks of the graphics object.
enum class SurfaceDrawAction { kNone, kDraw, kHighlight, kDehighlight };

struct SurfaceDrawStep
{
    SurfaceDrawAction action;
    // It is 0 for the other actions, where nobody reads it.
    int drawMode; // the graphics object's draw mode for kDraw
};

// Modes 0 to 9; any other mode draws nothing.
SurfaceDrawStep surfaceDrawStepOf(int mode)
{
    // Several modes share one result: 0, 4 and 9 draw with graphics mode 0, while 5 and 8 draw
    // with 4. The numbers do not carry over, so mode 6 becomes 2 and mode 7 becomes 3.
    switch (mode) {
    case 0:
    case 4:
    case 9:
        return {SurfaceDrawAction::kDraw, 0};
    case 1:
    case 2:
        return {SurfaceDrawAction::kHighlight, 0};
    case 3:
        return {SurfaceDrawAction::kDehighlight, 0};
    case 5:
    case 8:
        return {SurfaceDrawAction::kDraw, 4};
    case 6:
        return {SurfaceDrawAction::kDraw, 2};
    case 7:
        return {SurfaceDrawAction::kDraw, 3};
    default:
        return {SurfaceDrawAction::kNone, 0};
    }
}

// Opens id for read as an object of class T; null (nothing left open) when it does not open or
// is of another class.
template <class T> T *surfaceOpenForRead(const KtDbObjectId &id)
{
    if (id.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    // The object is returned still open, so the caller has to close it.
    if (T *typed = T::cast(object))
        return typed;
    // An object of another class is closed here, since the caller gets null and could not do it.
    object->close();
    return nullptr;
}

} // namespace

UdGsDrawingSurface::~UdGsDrawingSurface() = default;

UdGsDrawingSurfaceImpl::UdGsDrawingSurfaceImpl() = default;
UdGsDrawingSurfaceImpl::~UdGsDrawingSurfaceImpl() = default;

void UdGsDrawingSurfaceImpl::draw(const KtGiDrawable *drawable, UdGs::DrawMode mode, bool)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics || !drawable)
        return;
    const SurfaceDrawStep step = surfaceDrawStepOf(static_cast<int>(mode));
    // The graphics object draws and highlights entities; a drawable of another kind has
    // nothing it could draw it with.
    // (The language's cast: the runtime classes need not be registered for drawables made
    // outside a drawing.)
    KtDbEntity *entity = dynamic_cast<KtDbEntity *>(const_cast<KtGiDrawable *>(drawable));
    if (!entity)
        return;
    const PvVector<int> allViewports;
    switch (step.action) {
    case SurfaceDrawAction::kDraw:
        graphics->drawEntity(static_cast<const KtDbEntity *>(entity), step.drawMode, true, nullptr,
                             static_cast<const PvVector<int> *>(nullptr));
        break;
    case SurfaceDrawAction::kHighlight:
        graphics->highlightEntity(static_cast<const KtDbEntity *>(entity), allViewports, true);
        break;
    case SurfaceDrawAction::kDehighlight:
        graphics->dehighlightEntity(static_cast<const KtDbEntity *>(entity), allViewports, true);
        break;
    case SurfaceDrawAction::kNone:
        break;
    }
}

void UdGsDrawingSurfaceImpl::draw(const UdEdSelectionSet *set, UdGs::DrawMode mode, bool)
{
    TavoGraphics *graphics = GetActiveGraphics();
    // The selection set behind the wrapper is borrowed; it is not released here. A null set and a
    // wrapper without a source both end the call.
    TavoSelectSet *source = set ? set->getSrcSelectSet() : nullptr;
    if (!graphics || !source)
        return;
    const SurfaceDrawStep step = surfaceDrawStepOf(static_cast<int>(mode));
    switch (step.action) {
    case SurfaceDrawAction::kHighlight:
        // Unlike entities, sets are highlighted and dehighlighted through one call, with the flag
        // telling which.
        graphics->highlightSelectionSet(source, true);
        break;
    case SurfaceDrawAction::kDehighlight:
        graphics->highlightSelectionSet(source, false);
        break;
    case SurfaceDrawAction::kDraw:
        (void)graphics->drawSelectionSet(*source, step.drawMode);
        break;
    case SurfaceDrawAction::kNone:
        break;
    }
}

// The view comes from the current command context, whereas activeViewportId asks the graphics
// object. Active graphics are still required, although they are not used for the answer.
KtGsView *UdGsDrawingSurfaceImpl::activeView()
{
    if (!GetActiveGraphics())
        return nullptr;
    ITavoBuildInCommandContext *context = TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
    return context ? context->activeGsView() : nullptr;
}

void UdGsDrawingSurfaceImpl::invalidateDevice()
{
    TavoGraphics *graphics = GetActiveGraphics();
    ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    // The display device is always the graphics system's screen device.
    if (device)
        (void)device->invalidate();
}

int UdGsDrawingSurfaceImpl::makeSnapshot()
{
    return 0;
}

int UdGsDrawingSurfaceImpl::makeSnapshot(int, int)
{
    return 0;
}

// Short-term drawables are cleared first, so that the repair at the end does not bring them back.
// The invalidation must also come before the repair, which repaints what has been marked. A null
// rect is allowed and is what setAutomaticUpdate passes.
void UdGsDrawingSurfaceImpl::update(const KtGsDCRect *rect, bool clearShortTerm, bool, bool)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    if (clearShortTerm)
        graphics->clearShortTermDrawables();
    graphics->invalidate(2, false, false);
    graphics->repairScreenRect(rect);
}

void UdGsDrawingSurfaceImpl::updateIfRequired() {}

// Suspensions nest, so each call with false needs its own call with true before updates resume.
void UdGsDrawingSurfaceImpl::setAutomaticUpdate(bool on)
{
    m_updateSuspendCount += on ? -1 : 1;
    // A repaint runs on the first suspension and on the last resumption. The calls off, off, on,
    // on take the count through 1, 2, 1, 0 and repaint at the first and the last.
    const bool runUpdate = on ? m_updateSuspendCount == 0 : m_updateSuspendCount == 1;
    // An extra resumption takes the count to -1, which repaints nothing, and it is set back to 0.
    // Otherwise the next suspension would reach just 0 and not count.
    if (m_updateSuspendCount < 0)
        m_updateSuspendCount = 0;
    if (runUpdate)
        update(nullptr, false, false, false);
}

bool UdGsDrawingSurfaceImpl::automaticUpdate() const
{
    return m_updateSuspendCount == 0;
}

void UdGsDrawingSurfaceImpl::markUpdateRequired() {}

// Takes the id of a viewport table record; an id of any other class is ignored, including that of
// a layout viewport.
void UdGsDrawingSurfaceImpl::makeViewActive(const KtDbObjectId &viewportRecordId)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    KtDbViewportTableRecord *record = surfaceOpenForRead<KtDbViewportTableRecord>(viewportRecordId);
    if (!record)
        return;
    KtGsView *view = record->gsView();
    // The record is closed before the view is activated, so activation does not run with the
    // record still open for read.
    record->close();
    if (view)
        (void)graphics->activateGsView(ktgsTavoViewOf(view), true);
}

int UdGsDrawingSurfaceImpl::setActiveViewport(const KtGePoint2d &)
{
    return 0;
}

int UdGsDrawingSurfaceImpl::setActiveViewport(const KtDbObjectId &)
{
    return 0;
}

KtDbObjectId UdGsDrawingSurfaceImpl::activeViewportId()
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!view)
        return KtDbObjectId::kNull;
    return view->getDbViewportObjectId();
}

// Takes the id of a layout viewport, the counterpart of makeViewActive: the id of a viewport table
// record gives null here. The result can also be null when the viewport opens but has no view.
KtGsView *UdGsDrawingSurfaceImpl::getGsView(const KtDbObjectId &viewportId)
{
    if (!GetActiveGraphics())
        return nullptr;
    KtDbViewport *viewport = surfaceOpenForRead<KtDbViewport>(viewportId);
    if (!viewport)
        return nullptr;
    KtGsView *view = viewport->getGsView();
    viewport->close();
    return view;
}
