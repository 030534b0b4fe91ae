// What a viewport looks at, changed through its database record: the record is written and the
// graphics repair the screen, the view following the record.

#include "TavoViewFunctions.h"

#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbUCSInfo.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoUcsFunctions.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>

namespace {

// asViewImpl hands out a const pointer, while the operations here change the view's lock state, so
// the const is cast away in this one place and in activeViewportView.
KtGsView *viewImpl(KtGsView *view)
{
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// The GS view of the active graphics' active viewport, or null.
KtGsView *activeViewportView(TavoGraphics *graphics)
{
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    ITavoGsView *view = viewport ? viewport->gsView() : nullptr;
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// The database record of view: the viewport object named by its client information.
KtDbObjectId recordIdOf(const KtGsView *view)
{
    // The view must not be null; both callers test it before asking.
    KtGsClientViewInfo info;
    view->clientViewInfo(info);
    return info.viewportObjectId;
}

// Whether the twist is to follow the drawing: not with keepWorldView under WORLDVIEW, nor for
// the world UCS.
bool twistFollowsDrawing(bool keepWorldView)
{
    // Examples: keepWorldView with WORLDVIEW on gives false whatever the UCS; keepWorldView false
    // leaves the decision to the UCS alone. A false answer means the caller's twist of 0 stands.
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return false;
    if (keepWorldView && db->worldview())
        return false;
    return !ucsCoincideWcs();
}

// A variable that cannot be read counts as 0, so the UCS is then left alone when an orthographic
// view is set.
short ucsOrtho()
{
    short value = 0;
    return tavoGetShortSysvar(L"UCSORTHO", value) ? value : 0;
}

// Sets the view's lock state back on every way out of the view-point operations.
class ViewLockGuard
{
public:
    // The lock state is read in the initializer list, before the body unlocks the view; read any
    // later, it would be lost. The view must not be null.
    explicit ViewLockGuard(KtGsView *view) : m_view(view), m_locked(view->isLocked())
    {
        (void)m_view->setLocked(false);
    }

    // Puts back the state found, so a view that was unlocked on entry stays unlocked.
    ~ViewLockGuard() { (void)m_view->setLocked(m_locked); }

    // A copy would set the lock state a second time when it is destroyed, possibly after others
    // have changed it.
    ViewLockGuard(const ViewLockGuard &) = delete;
    ViewLockGuard &operator=(const ViewLockGuard &) = delete;

private:
    // Not owned; the view has to outlive the guard.
    KtGsView *m_view;
    bool m_locked;
};

// The record of the view open for write, with the direction set (by a vector, or by an
// orthographic view when ortho is not 0); false when it does not open or is of another kind.
bool writeDirection(const KtDbObjectId &id, const KtGeVector3d &direction,
                    KtDb::OrthographicView ortho, bool keepWorldView)
{
    // Opened for write here because changeViewportTableRecordViewDir and changeViewportViewDir do
    // not upgrade the record themselves, unlike the ViewPos functions.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false) != Tavo::eOk || !object)
        return false;
    bool written = true;
    if (KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object)) {
        // With an orthographic view the direction argument and keepWorldView are ignored, and the
        // twist is 0 whatever the UCS.
        if (ortho != KtDb::kNonOrthoView) {
            (void)record->setViewDirection(ortho);
            record->setViewTwist(0.0);
        } else {
            changeViewportTableRecordViewDir(record, direction, keepWorldView);
        }
    } else if (KtDbViewport *viewport = KtDbViewport::cast(object)) {
        if (ortho != KtDb::kNonOrthoView) {
            (void)viewport->setViewDirection(ortho);
            (void)viewport->setTwistAngle(0.0);
        } else {
            changeViewportViewDir(viewport, direction, keepWorldView);
        }
    } else {
        // The object is still closed below; false makes turnActiveView stop before the framing.
        written = false;
    }
    (void)object->close();
    return written;
}

// Frames the drawing's extents in view and writes the framing to its record; ortho receives
// whether the record's direction is orthographic. False when the record does not open.
bool writeFraming(KtGsView *view, const KtDbObjectId &id, KtDb::OrthographicView *ortho)
{
    KtGePoint2d centre(0.0, 0.0);
    double height = 0.0;
    double width = 0.0;
    (void)zoomExtentsFactors(view, centre, height, &width);
    (void)adjustViewDrawingSize(width, height);
    KtDbObject *object = nullptr;
    // Read is enough here: the ViewPos functions upgrade the open record for their own writes and
    // downgrade it again, so the orthographic test afterwards still finds it open for read.
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk || !object)
        return false;
    KtDb::OrthographicView type = KtDb::kNonOrthoView;
    if (KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object)) {
        changeViewportTableRecordViewPos(record, centre, height, width);
        // Reset on a false answer, so that type holds an orthographic view just when the record
        // reports one.
        if (!record->isViewOrthographic(type))
            type = KtDb::kNonOrthoView;
    } else if (KtDbViewport *viewport = KtDbViewport::cast(object)) {
        changeViewportViewPos(viewport, centre, height, width);
        if (!viewport->isViewOrthographic(type))
            type = KtDb::kNonOrthoView;
    }
    (void)object->close();
    if (ortho)
        *ortho = type;
    // An object of another class also ends here, with kNonOrthoView; turnActiveView has already
    // ruled that out through writeDirection.
    return true;
}

// The steps of changeViewPt and setOrthoViewPt; ortho kNonOrthoView turns to direction. True
// when the operation ran to the end.
bool turnActiveView(const KtGeVector3d &direction, KtDb::OrthographicView ortho, bool keepWorldView)
{
    // Runs in a fixed order: unlock, check that the record can be written, save the view
    // parameters, write the direction, write the framing, relock, repair the screen, and finally
    // change the UCS. The framing comes after the direction, and the UCS change waits until the
    // record is closed.
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = graphics ? viewImpl(graphics->activeGsView()) : nullptr;
    if (!view)
        return false;
    // Declared outside the block because the UCS step needs it after the lock state has been
    // restored.
    KtDb::OrthographicView framed = KtDb::kNonOrthoView;
    {
        // The block ends the guard's life before the screen repair and the UCS change; the early
        // returns inside restore the lock as well.
        ViewLockGuard lock(view);
        const KtDbObjectId id = recordIdOf(view);
        // A trial open: a record that cannot be written ends the operation before
        // saveViewportParam is called or anything is changed. It is closed at once so that
        // writeDirection can open it.
        KtDbObject *probe = nullptr;
        if (ktdbOpenKtDbObject(probe, id, KtDb::kForWrite, false) != Tavo::eOk || !probe)
            return false;
        (void)probe->close();
        (void)view->saveViewportParam(ucsOrtho() != 0);
        if (!writeDirection(id, direction, ortho, keepWorldView))
            return false;
        if (!writeFraming(view, id, &framed))
            return false;
    }
    graphics->repairScreenRect(nullptr);
    // The UCS follows just for a requested orthographic view that the record itself confirms, and
    // when UCSORTHO is on.
    if (ortho != KtDb::kNonOrthoView && framed != KtDb::kNonOrthoView && ucsOrtho() != 0) {
        KtDbUCSInfo info;
        // The type read back from the record is passed, not the one asked for. Being nonzero, it
        // takes precedence over a named UCS and over the axes in changeUcs.
        info.m_orthoType = short(framed);
        info.m_elevation = 0.0;
        (void)changeUcs(info);
    }
    return true;
}

} // namespace

// Gives the axis-aligned box around the transformed box, which can be larger than the original. A
// square from (0,0) to (1,1) turned 45 degrees about Z yields x from about -0.707 to 0.707 and y
// from 0 to about 1.414.
bool transformExtents(const KtGeExtents3d &extents, const KtGeMatrix3d &matrix, KtGeExtents3d &out)
{
    if (!extents.isValidExtents())
        return false;
    const KtGePoint3d &lo = extents.minPoint();
    const KtGePoint3d &hi = extents.maxPoint();
    KtGeExtents3d box;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose low or high for x, y and z. Corner 5, binary 101, is
        // high x, low y, high z.
        KtGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                      (corner & 4) ? hi.z : lo.z);
        p.transformBy(matrix);
        // A projective matrix can send a corner to infinity.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        box.addPoint(p);
    }
    // Written once the whole loop has succeeded: a failure leaves out unchanged, and out may be
    // the same object as extents.
    out = box;
    return true;
}

// Measures what has to be shown, in the view's display coordinates: the extents of the view's
// contents, or the drawing limits when there are none. On false, the outputs are not written.
// Width may be null.
bool zoomExtentsFactors(KtGsView *view, KtGePoint2d &centre, double &height, double *width)
{
    KtGsView *impl = viewImpl(view);
    if (!impl)
        return false;
    KtGeExtents3d ext;
    if (!impl->dcsWorldExtend(ext, true)) {
        KtDbDatabase *db = ktdbWorkingDatabase();
        const ITavoViewport *viewport = impl->getTavoViewport();
        if (!db || !viewport)
            return false;
        // Each space has its own limits, so the view's space decides which pair is read.
        const bool paper = impl->viewingSpace() != 0;
        const KtGePoint2d lo = paper ? db->plimmin() : db->limmin();
        const KtGePoint2d hi = paper ? db->plimmax() : db->limmax();
        // Gives the flat limits a thickness, so that a view from the side still finds some height.
        // Limits of 420 by 297 reach from z -420 to 420; seen edge-on they are 840 high instead of
        // 0.
        const double depth = std::max(std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
        // Sorting the coordinates keeps the box valid when a limit's minimum is larger than its
        // maximum.
        const KtGeExtents3d limits(KtGePoint3d(std::min(lo.x, hi.x), std::min(lo.y, hi.y), -depth),
                                   KtGePoint3d(std::max(lo.x, hi.x), std::max(lo.y, hi.y), depth));
        // Cleared so that nothing left by the failed dcsWorldExtend call can widen the box.
        ext = KtGeExtents3d();
        if (!transformExtents(limits, viewport->wcs2dcsMtx(), ext))
            return false;
    }
    if (!ext.isValidExtents())
        return false;
    // Extents from (10,20) to (50,40) give centre (30,30), height 20 and width 40.
    centre.set((ext.minPoint().x + ext.maxPoint().x) / 2.0,
               (ext.minPoint().y + ext.maxPoint().y) / 2.0);
    height = ext.maxPoint().y - ext.minPoint().y;
    if (width)
        *width = ext.maxPoint().x - ext.minPoint().x;
    return true;
}

// Adds a margin and raises the height until the width fits the active viewport's shape. Call it
// after zoomExtentsFactors, with width first. False means no active view, and the sizes are then
// unchanged.
bool adjustViewDrawingSize(double &width, double &height)
{
    KtGsView *view = activeViewportView(GetActiveGraphics());
    if (!view)
        return false;
    // A margin of six pixels; a view without pixels, or without a field, adds none.
    const int xDots = view->getXDots();
    const int yDots = view->getYDots();
    // Six pixels as a share of the size: a width of 100 over 600 pixels grows by 1 to 101.
    if (xDots > 0)
        width += 6.0 * width / xDots;
    if (yDots > 0)
        height += 6.0 * height / yDots;
    const double aspect =
            view->fieldHeight() != 0.0 ? view->fieldWidth() / view->fieldHeight() : 0.0;
    // The height alone is raised, as it sets the size of the view. At aspect 2, a width of 202 and
    // a height of 51 give a height of 101; a width of 101 needs 50.5, so 51 stays. The finite test
    // drops an aspect that is not a usable number.
    if (std::isfinite(aspect) && aspect > 0.0 && width / aspect > height)
        height = width / aspect;
    return true;
}

// The record must already be open for write.
void changeViewportTableRecordViewDir(KtDbViewportTableRecord *record,
                                      const KtGeVector3d &direction, bool keepWorldView)
{
    if (!record)
        return;
    record->setViewDirection(direction);
    record->setViewTwist(0.0);
    // Comes last because updateViewTwistAngle reads the new direction from the record; run
    // earlier, it would work out the twist for the old view.
    if (twistFollowsDrawing(keepWorldView))
        updateViewTwistAngle(record, nullptr);
}

// Counterpart for the entity, also expecting it open for write. Twist and direction may be set in
// either order, but both before the update.
void changeViewportViewDir(KtDbViewport *viewport, const KtGeVector3d &direction,
                           bool keepWorldView)
{
    if (!viewport)
        return;
    (void)viewport->setTwistAngle(0.0);
    (void)viewport->setViewDirection(direction);
    if (twistFollowsDrawing(keepWorldView))
        updateViewTwistAngle(nullptr, viewport);
}

void changeViewportTableRecordViewPos(KtDbViewportTableRecord *record, const KtGePoint2d &centre,
                                      double height, double width)
{
    // The record is expected open for read and is left that way. If the upgrade is refused, for
    // instance because someone else is reading it, nothing is written.
    if (!record || record->upgradeOpen() != Tavo::eOk)
        return;
    record->setCenterPoint(centre);
    record->setHeight(height);
    record->setWidth(width);
    (void)record->downgradeOpen();
}

// The width parameter has no name because it is not used: the entity takes centre and height, and
// its shape supplies the rest.
void changeViewportViewPos(KtDbViewport *viewport, const KtGePoint2d &centre, double height, double)
{
    if (!viewport || viewport->upgradeOpen() != Tavo::eOk)
        return;
    (void)viewport->setViewCenter(centre);
    (void)viewport->setViewHeight(height);
    (void)viewport->downgradeOpen();
}

// The outcome is dropped, so a caller cannot tell whether the view was turned; setOrthoViewPt
// passes it on.
void changeViewPt(const KtGeVector3d &direction, bool keepWorldView)
{
    (void)turnActiveView(direction, KtDb::kNonOrthoView, keepWorldView);
}

// The result says that there was an active viewport to work on. WORLDVIEW plays no part, as
// keepWorldView is false.
bool setViewPt(const KtGeVector3d &direction)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics || !graphics->activeTavoViewport())
        return false;
    changeViewPt(direction, false);
    graphics->invalidate(2, false, false);
    return true;
}

bool setOrthoViewPt(KtDb::OrthographicView view)
{
    // Rejected because turnActiveView takes this value to mean a turn to the given direction.
    if (view == KtDb::kNonOrthoView)
        return false;
    // The vector merely fills the parameter; with an orthographic view it is not read.
    return turnActiveView(KtGeVector3d(0.0, 0.0, 1.0), view, false);
}

// Copies the saved view into the active model-space record, which the caller holds open for read.
// The UCS is not part of it: restoreViewById applies that once the record is closed.
void restoreViewInfoModel(KtDbViewportTableRecord *record, const KtDbViewTableRecord *view)
{
    if (!record || !view || record->upgradeOpen() != Tavo::eOk)
        return;
    record->setHeight(view->height());
    record->setWidth(view->width());
    record->setCenterPoint(view->centerPoint());
    record->setTarget(view->target());
    record->setViewDirection(view->viewDirection());
    record->setLensLength(view->lensLength());
    record->setViewTwist(view->viewTwist());
    record->setFrontClipDistance(view->frontClipDistance());
    record->setBackClipDistance(view->backClipDistance());
    record->setPerspectiveEnabled(view->perspectiveEnabled());
    record->setFrontClipEnabled(view->frontClipEnabled());
    record->setBackClipEnabled(view->backClipEnabled());
    record->setFrontClipAtEye(view->frontClipAtEye());
    record->setRenderMode(view->renderMode());
    (void)record->downgradeOpen();
}

void restoreViewInfoPaper(KtDbViewport *viewport, const KtDbViewTableRecord *view)
{
    // Same contract as restoreViewInfoModel: open for read on entry and on return. The entity has
    // separate on and off calls where the table record takes a flag, and no width is copied.
    // Statuses are dropped, so one refused setting does not hold back the rest.
    if (!viewport || !view || viewport->upgradeOpen() != Tavo::eOk)
        return;
    (void)viewport->setViewHeight(view->height());
    (void)viewport->setViewCenter(view->centerPoint());
    (void)viewport->setViewTarget(view->target());
    (void)viewport->setLensLength(view->lensLength());
    (void)viewport->setTwistAngle(view->viewTwist());
    (void)viewport->setFrontClipDistance(view->frontClipDistance());
    (void)viewport->setBackClipDistance(view->backClipDistance());
    (void)viewport->setViewDirection(view->viewDirection());
    (void)(view->perspectiveEnabled() ? viewport->setPerspectiveOn()
                                      : viewport->setPerspectiveOff());
    (void)(view->frontClipEnabled() ? viewport->setFrontClipOn() : viewport->setFrontClipOff());
    (void)(view->backClipEnabled() ? viewport->setBackClipOn() : viewport->setBackClipOff());
    (void)(view->frontClipAtEye() ? viewport->setFrontClipAtEyeOn()
                                  : viewport->setFrontClipAtEyeOff());
    (void)viewport->setRenderMode(view->renderMode());
    (void)viewport->downgradeOpen();
}

// Restores a saved view in up to three steps: switch layout if needed, copy the view into the
// active viewport's record, then apply the UCS saved with it. The parameters without names are
// ignored.
bool restoreViewById(const KtDbObjectId &viewId, KtDbDatabase *, const KtDbObjectId &, int)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics || !graphics->activeTavoViewport())
        return false;
    // Stays open for read until the end, since both the layout switch and the copy take values
    // from it; later exits must pass the close below.
    KtDbViewTableRecord *view = nullptr;
    if (ktdbOpenObjectAs(viewId, view, KtDb::kForRead) != Tavo::eOk)
        return false;

    // A paper-space view of another layout makes its layout current first.
    KtDbObjectId layoutId;
    // The id is checked for null, erased and invalid before use; a view that fails a test is
    // restored in the current layout.
    if (view->isPaperspaceView() && view->getLayout(layoutId) == Tavo::eOk && !layoutId.isNull()
        && !layoutId.isErased() && layoutId.isValid()) {
        KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr;
        KtDbBlockTableRecord *block = nullptr;
        // The current layout is found through its block: the manager names the active block, and
        // the block names its layout.
        const KtDbObjectId blockId = manager ? manager->getActiveLayoutBTRId() : KtDbObjectId();
        if (manager && ktdbOpenObjectAs(blockId, block, KtDb::kForRead) == Tavo::eOk) {
            const KtDbObjectId current = block->getLayoutId();
            (void)block->close();
            // Skipped when the layout is already current. The block is closed before the switch.
            if (current != layoutId)
                (void)manager->setCurrentLayoutId(layoutId);
        }
    }

    KtDbUCSInfo ucs;
    // Remembered because the UCS is applied after the copy, much further down.
    const bool withUcs = view->isUcsAssociatedToView();
    if (withUcs)
        (void)view->getUcs(ucs.m_origin, ucs.m_xAxis, ucs.m_yAxis);

    // The active viewport after a layout switch.
    KtGsView *gsView = activeViewportView(graphics);
    KtDbObject *object = nullptr;
    bool restored = false;
    // Opened for read because the two restore functions do their own upgrade and downgrade.
    if (gsView && ktdbOpenKtDbObject(object, recordIdOf(gsView), KtDb::kForRead, false) == Tavo::eOk
        && object) {
        if (KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object)) {
            restoreViewInfoModel(record, view);
            restored = true;
        } else if (KtDbViewport *viewport = KtDbViewport::cast(object)) {
            restoreViewInfoPaper(viewport, view);
            restored = true;
        }
        (void)object->close();
    }
    // Applied after the record is closed, because changeUcs opens the active viewport's record for
    // write.
    if (restored && withUcs)
        (void)changeUcs(ucs);
    (void)view->close();
    // A layout switch made above is not undone on this way out.
    if (!restored)
        return false;
    graphics->invalidate(4, false, false);
    graphics->repairScreenRect(nullptr);
    return true;
}
