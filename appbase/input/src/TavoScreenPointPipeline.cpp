// The screen-point pipeline of the user interaction: from a pointer position to the input point.

#include "ITavoCoreUserIO.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbObjectPointer.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "PvSysvarAccessors.h"
#include "PvSysvarStateAccessors.h"
#include "TavoAutoSnapManager.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoGridSnapManager.h"
#include "TavoOSnapManager.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"
#include "TavoViewport.h"

#include <cmath>
#include <utility>

namespace {

// Turns a pointer position into the input point of the active view and refreshes what follows the
// pointer on screen. A press or double-click over another view may first be spent on changing
// views. Otherwise grip magnet, grid snap, object snap or tracking, and ortho run in that order,
// sharing the point, screen position and snap marks held by the interaction object. The input
// point manager is notified next, then the rubber band and cursor are brought up to date. The
// point is kept in UCS coordinates, the rubber band and last point in world coordinates.
constexpr double kPipelinePi = 3.14159265358979323846;
constexpr double kPipelineTwoPi = 2.0 * kPipelinePi;
// Lengths and angles at or below this count as zero for the ortho point.
constexpr double kPipelineOrthoZero = 1e-10;
// The object-snap modes a rerun of the snap in a floating viewport leaves out: extension,
// parallel and deferred perpendicular.
constexpr unsigned kPipelinePaperRerunStrip = 0x1B000;
// Pointer kinds the pipeline tells apart (as a whole word or as its low byte).
constexpr unsigned kPipelineMove = 1;
constexpr unsigned kPipelinePress = 2;
// Shares bit 0x2 with a press (10 & 2 is 2), so kinds have to be compared as a whole byte; a bit
// test would take a double-click for a press.
constexpr unsigned kPipelineDoubleClick = 10;

double pipelineNormalize(double angle)
{
    return TavoAcquireInput::normalizeAngle(angle);
}

// Drops everything above the low byte, so 0x102 still compares equal to kPipelinePress.
unsigned pipelineKind(unsigned pointerKind)
{
    return pointerKind & 0xFFu;
}

int pipelineRound(double value)
{
    // The negated comparison also catches NaN, which ends up as the largest int instead of
    // reaching lround.
    if (!(value < 2147483647.0))
        return 2147483647;
    if (!(value > -2147483648.0))
        return -2147483647 - 1;
    return int(std::lround(value));
}

short pipelineCmdActive()
{
    // Starts at 0 so that a read that leaves it alone counts as no active command, which keeps
    // grid snap off.
    short active = 0;
    (void)ktGetCMDACTIVE(RTSHORT, nullptr, &active);
    return active;
}

// A short system variable read by name; fallback when it cannot be read.
short pipelineShortVar(const wchar_t *name, short fallback)
{
    resbuf value;
    value.restype = RTSHORT;
    value.resval.rint = 0;
    // The type is checked again after the call because the read may store a value of another type,
    // and rint would then be the wrong member to return.
    if (ktedGetVar(name, &value) != 5100 || value.restype != RTSHORT)
        return fallback;
    return value.resval.rint;
}

// The screen position carried onto the UCS plane of viewport.
KtGePoint3d pipelineScreenToUcs(const TavoViewport *viewport, int x, int y)
{
    // Without a viewport the pixel numbers pass through unchanged with z 0, so callers get a
    // usable point but not a real UCS position.
    if (!viewport)
        return KtGePoint3d(double(x), double(y), 0.0);
    const KtGePoint3d display = viewport->scs2dcs(KtGePoint3d(double(x), double(y), 0.0));
    KtGePoint3d out;
    viewport->dcs2ucsp(KtGePoint2d(display.x, display.y), out);
    return out;
}

} // namespace

// Moves cursor onto the horizontal or vertical line through base, whichever is nearer in angle,
// with both axes turned by the view's snap angle. Both points must be in the same UCS coordinates,
// and the result takes its z from base.
void TavoUserInteraction::calcOrthoPoint(const KtGePoint3d &base, const KtGePoint3d &cursor,
                                         KtGePoint3d &out) const
{
    TavoGraphics *graphics = pipelineGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    const double snap = view ? graphics->snapAngle(view) : 0.0;
    const KtGeVector3d v = cursor - base;
    if (std::fabs(snap) > kPipelineOrthoZero) {
        const double d = v.length();
        // A cursor on the base has no direction, so the angle below would be meaningless; the base
        // itself is the answer.
        if (!(d > kPipelineOrthoZero)) {
            out = base;
            return;
        }
        KtGeVector3d xAxis = KtGeVector3d::kXAxis;
        KtGeVector3d yAxis = KtGeVector3d::kYAxis;
        xAxis.rotateBy(snap, KtGeVector3d::kZAxis);
        yAxis.rotateBy(snap, KtGeVector3d::kZAxis);
        const double a = pipelineNormalize(xAxis.angleTo(v, KtGeVector3d::kZAxis));
        // The sectors are 90 degrees wide and centred on the turned axes. With a snap angle of 30
        // degrees and a cursor 10 units away at 40 degrees, a is 10 degrees, so the point lies
        // about 9.85 along the turned X axis.
        if (a < kPipelinePi / 4 || a >= 7 * kPipelinePi / 4
            || (a >= 3 * kPipelinePi / 4 && a < 5 * kPipelinePi / 4))
            out = base + xAxis * (d * std::cos(a));
        else
            out = base + yAxis * (d * std::sin(a));
        return;
    }
    // atan2 yields -pi to pi while the sector tests count from 0 to 2 pi, hence the normalizing.
    // For base (0,0) and cursor (10,2) the angle is about 11 degrees, which gives (10,0); at
    // exactly 45 degrees the vertical line wins.
    const double a = pipelineNormalize(std::atan2(v.y, v.x));
    const bool vertical = (a >= kPipelinePi / 4 && a < 3 * kPipelinePi / 4)
                          || (a >= 5 * kPipelinePi / 4 && a < 7 * kPipelinePi / 4);
    if (vertical)
        out.set(base.x, base.y + v.y, base.z);
    else
        out.set(base.x + v.x, base.y, base.z);
}

// Finds where a line from cursor touches the circle, working in the plane that worldToPlane leads
// to. cursor is a world point, but pickPoint must already be in plane coordinates and tangent
// comes back in them. unsupported separates an entity that is no circle from a circle without a
// usable tangent, and the caller treats the two differently.
bool TavoUserInteraction::_calTanPoint(const KtDbObjectId &entity, const KtGePoint3d &pickPoint,
                                       const KtGePoint3d &cursor, const KtGeMatrix3d &worldToPlane,
                                       KtGePoint3d &tangent, bool &unsupported) const
{
    unsupported = false;
    KtDbObjectPointer<KtDbEntity> object;
    if (object.open(entity, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbCircle *circle = KtDbCircle::cast(object.object());
    if (!circle) {
        unsupported = true;
        return false;
    }
    const KtGePoint3d centre = worldToPlane * circle->center();
    const double r = circle->radius();
    const KtGePoint3d from = worldToPlane * cursor;
    const KtGePoint2d c2(centre.x, centre.y);
    const KtGePoint2d p2(from.x, from.y);
    const double d = c2.distanceTo(p2);
    // From inside the circle no tangent touches it.
    if (!(d > r))
        return false;
    const KtGeCircArc2d around(c2, r);
    // The radius to a tangent point is perpendicular to the tangent, so the tangent's length
    // follows from Pythagoras: r = 3 and d = 5 give 4. A circle of that length around the cursor
    // therefore cuts the entity exactly at the tangent points.
    const KtGeCircArc2d reach(p2, std::sqrt(d * d - r * r));
    int count = 0;
    KtGePoint2d first;
    KtGePoint2d second;
    if (!around.intersectWith(reach, count, first, second) || count < 1)
        return false;
    // Of the two tangent points, the one nearer to the original pick is kept, so the side the user
    // chose decides.
    KtGePoint2d chosen = first;
    const KtGePoint2d pick(pickPoint.x, pickPoint.y);
    // On a tie the second intersection wins.
    if (count > 1 && !(pick.distanceTo(first) < pick.distanceTo(second)))
        chosen = second;
    tangent.set(chosen.x, chosen.y, centre.z);
    return true;
}

// Walks from the document to its graphics and gives null as soon as one link is missing.
TavoGraphics *TavoUserInteraction::pipelineGraphics() const
{
    TavoDocContext *doc = docContext();
    TavoDocDataContext *data = doc ? doc->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

bool TavoUserInteraction::pipelineOrthoApplies(const ITavoCoreUIOContext *ctx) const
{
    if (!ctx || ctx->noOrtho())
        return false;
    TavoGraphics *graphics = pipelineGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    // Ortho is never applied in a perspective view, whatever ORTHOMODE and Shift say.
    if (!view || graphics->isPerspectiveView(view))
        return false;
    TavoDocContext *doc = docContext();
    TavoDocDataContext *data = doc ? doc->tavoDocDataContext() : nullptr;
    const KtDbHeaderVar *header = data ? data->headerVar() : nullptr;
    const bool ortho = header && header->orthomode();
    // Shift inverts ORTHOMODE for the point.
    const bool shift = (modifiers() & 0x3u) != 0;
    // An exclusive or: ortho applies with ORTHOMODE on and no Shift, or with it off and Shift
    // held. A missing header counts as off, so Shift alone still turns ortho on.
    return ortho != shift;
}

// Runs the whole pipeline for the pointer event stored in this object. It returns early, leaving
// the point as it was, when the document, context, graphics or active view is missing, or when the
// click was used up by a change of view.
void TavoUserInteraction::_handleScreenPoint(ITavoCoreUIOContext *ctx)
{
    TavoDocContext *doc = docContext();
    TavoGraphics *graphics = pipelineGraphics();
    if (!doc || !ctx || !graphics)
        return;
    KtGsView *active = graphics->activeGsView();
    if (!active)
        return;
    // Looked up from the raw pointer position, before that is fitted to the active view below;
    // afterwards the pointer could no longer be told to lie over another view.
    KtGsView *under = graphics->getGsViewByScreenPoint(screenX(), screenY());
    // This copy keeps the kind the event arrived with, even though the stored kind may lose its
    // bits below.
    const unsigned kind = pipelineKind(pointerKind());
    TavoDocDataContext *data = doc->tavoDocDataContext();
    KtDbDatabase *db = data ? data->currentDatabase() : nullptr;
    // Without a database the drawing is treated as tiled, so clicks take the simpler branch.
    const bool tilemode = !db || db->tilemode();

    // A click into another view activates it instead of picking.
    if (under && under != active && !graphics->isViewLocked(active)) {
        if (kind == kPipelinePress) {
            if (tilemode) {
                if (graphics->viewportOfView(under)) {
                    graphics->activateGsView(under);
                    // Clearing the press bit turns kind 2 into 0, so the click that activated the
                    // view is not taken as a pick as well. Bits above the low byte stay.
                    setPointerKind(pointerKind() & ~0x2u);
                    return;
                }
            } else if (graphics->viewportOfView(under) && graphics->viewingSpaceId(active) == 0) {
                // With a model viewport active on a layout, a press over another one activates it.
                // Over paper space the press is merely used up, because leaving the viewport takes
                // a double-click.
                if (graphics->viewingSpaceId(under) == 0) {
                    graphics->repairScreenRect(nullptr);
                    graphics->activateGsView(under);
                }
                setPointerKind(pointerKind() & ~0x2u);
                return;
            }
        } else if (kind == kPipelineDoubleClick) {
            // Both bits of the double-click go before it is known whether a switch happens. When
            // none does, the event continues through the pipeline, and the object snap, which
            // reads the stored kind again, sees 0.
            setPointerKind(pointerKind() & ~0xAu);
            if (tilemode) {
                if (graphics->viewportOfView(under)) {
                    graphics->activateGsView(under);
                    return;
                }
            } else if (_doSpaceSwitch(active, under)) {
                return;
            }
        }
    }

    graphics->autoRepairScreen(nullptr);
    bool inside = true;
    // The position goes through the active view and back to pixels, so the steps below work with
    // what the view returned and not with the raw pointer. inside tells whether any snapping takes
    // place.
    const KtGePoint2d clamped = graphics->screenToView(active, screenX(), screenY(), inside);
    int x = screenX();
    int y = screenY();
    graphics->viewToScreen(active, clamped, x, y);
    setScreenPosition(x, y);

    TavoViewport *viewport = graphics->activeTavoViewport();
    KtEdImpInputPointManager *manager = ktedInputPointManagerOf(doc->document());
    // Taken before any snap, so the manager's cursor point is the pointer's own place and not the
    // snapped one.
    const KtGePoint3d cursorUcs = pipelineScreenToUcs(viewport, x, y);
    if (manager)
        manager->description().setCursorPoint(viewport ? viewport->ucs2wcs(cursorUcs) : cursorUcs);

    // The marks tell what changed this point: each step below sets the one it applies, so none
    // stays behind from the last point (outside the view nothing applies at all).
    setSnapResult(snapResult() & ~(kSnapObject | kSnapTrackKind1 | kSnapGrip | kSnapTrackOther));
    bool repaint = false;
    if (!inside) {
        setPoint(cursorUcs);
    } else {
        KtGePoint2d screen{double(x), double(y)};
        KtGePoint3d gripWorld;
        const bool magnet = graphics->gripMagnetic(screen, &gripWorld);
        if (magnet) {
            // The pointer position follows the grip as well as the point, because the later snaps
            // start from the stored screen position.
            setScreenPosition(pipelineRound(screen.x), pipelineRound(screen.y));
            setSnapResult(snapResult() | kSnapGrip);
        }
        repaint = graphics->notifyGripMagnet(magnet);
        if (magnet)
            setPoint(viewport ? viewport->wcs2ucs(std::as_const(gripWorld)) : gripWorld);
        else
            setPoint(pipelineScreenToUcs(viewport, screenX(), screenY()));

        const TavoUserPreference &preference = tavoGetUserPreference();
        const bool gridSnap = graphics->snapMode(active) == 1 && preference.SNAPTYPE == 0
                              && !graphics->isPerspectiveView(active);
        // Grid snap needs a running command, the right snap mode and type, and a view without
        // perspective. gridSnap itself leaves the command out, and it is passed on to decide
        // whether tracking may move the point.
        if (gridSnap && pipelineCmdActive() != 0 && graphics->gridSnapManager()) {
            KtGePoint3d snapped = point();
            (void)graphics->gridSnapManager()->doGridSnap(point(), active, snapped);
            setPoint(snapped);
            if (viewport) {
                // Object snap reads the screen position and not the point, so the grid result has
                // to be carried back to pixels or the search would start beside the grid point.
                const KtGePoint3d onScreen = viewport->ucs2scs(std::as_const(snapped));
                setScreenPosition(pipelineRound(onScreen.x), pipelineRound(onScreen.y));
            }
        }

        // The object snap call stands first in the expression so that it runs even when repaint is
        // already true.
        if (ITavoOSnapManager *osnap = graphics->osnapManager())
            repaint = pipelineObjectSnap(ctx, *osnap, active, under, gridSnap) || repaint;

        // An object snap that was taken outranks ortho. Tracking does not set that mark, so a
        // tracked point can still be straightened here.
        if (!(snapResult() & kSnapObject) && pipelineOrthoApplies(ctx)) {
            KtGePoint3d ortho = point();
            if (isRubberBandShown()) {
                // The base is stored in world coordinates and must be brought into the UCS, where
                // the cursor point and the ortho axes live.
                const KtGePoint3d base = rubberBand().basePoint();
                calcOrthoPoint(viewport ? viewport->wcs2ucs(base) : base, point(), ortho);
                setPoint(ortho);
            } else if (ctx->isJigOrthoModeEnable()) {
                // With no rubber band to supply a base, a jig that allows ortho measures from the
                // last entered point. Without either, the point stays as it is.
                TavoDocData *docData = data ? data->docData() : nullptr;
                if (docData) {
                    const KtGePoint3d last = docData->_currentLastX().lastPoint;
                    calcOrthoPoint(viewport ? viewport->wcs2ucs(last) : last, point(), ortho);
                    setPoint(ortho);
                }
            }
        }
    }

    // Notified only after the snaps and ortho, and also for a pointer outside the view.
    if (manager)
        (void)manager->notifyInputPoint(0, nullptr);
    updateRubberBand(point());
    if (ctx->doGraphicsUpdate() && (repaint || (isRubberBandShown() && ctx->hasRTFlag(0x4))))
        graphics->repairScreenRect(nullptr);
    if (inside) {
        graphics->hoverHLProc(screenX(), screenY(), false, ctx->isHoverHLEnabled());
        short coords = 0;
        (void)ktGetCOORDS(RTSHORT, nullptr, &coords);
        // With COORDS at 0 the display stays still during plain moves and changes only for other
        // pointer kinds.
        if (coords != 0 || kind != kPipelineMove)
            _updateCoordText(point());
    }
    if (cursorDisplay())
        graphics->updateCursorDisplay(screenX(), screenY());
    else
        graphics->updateCursorPosition(screenX(), screenY());
}

// Runs the object snap at the stored screen position, or tracking when no entity is found, and
// stores the result in the point, screen position and marks. Returns whether the screen needs
// repainting. The caller must have made sure that document, context and graphics exist, as they
// are used unchecked.
bool TavoUserInteraction::pipelineObjectSnap(ITavoCoreUIOContext *ctx, ITavoOSnapManager &osnap,
                                             KtGsView *active, KtGsView *under, bool gridSnap)
{
    TavoDocContext *doc = docContext();
    TavoGraphics *graphics = pipelineGraphics();
    KtEdImpInputPointManager *manager = ktedInputPointManagerOf(doc->document());
    const unsigned kind = pipelineKind(pointerKind());
    bool repaint = false;
    // Has to be read before the clearing below, which nulls the entity; comparing it at the end
    // reveals a snap that has just appeared or vanished.
    const bool hadEntity = !osnap.outputContext().entityId.isNull();
    osnap.clearLastOSnapOutput();

    const bool running = ctx->isOsnapEnable() && osnap.isOsnapOn();
    const bool watched = manager && manager->hasPointFilterOrMonitors();
    // Monitors and filters see the aperture even without running snap: snap with no mode.
    TavoOSnapContext saved;
    const bool restore = !running && watched;
    if (restore) {
        // The whole context is saved so that the temporary zero mode does not outlive this point.
        osnap.copyContextTo(saved);
        TavoOSnapContext bare = saved;
        bare.input.modeWord = 0;
        osnap.applyContext(bare);
    }
    bool snapped = false;
    if (running || watched) {
        osnap.setInterrupted(false);
        TavoOSnapContext::Input &input = osnap.inputContext();
        if (isRubberBandShown()) {
            // Snaps that depend on a previous point measure from the rubber band's base; without a
            // band the flag tells the engine to ignore lastPoint.
            input.lastPoint = rubberBand().basePoint();
            input.hasLastPoint = true;
        } else {
            input.hasLastPoint = false;
        }
        const KtGePoint3d cursor(double(screenX()), double(screenY()), 0.0);
        // A pick is never cut short by pending input.
        ITavoProcInterrupter *interrupter = nullptr;
        if (kind == kPipelinePress)
            interrupter = osnap.setInterrupter(nullptr);
        snapped = osnap.doObjectSnap(active, cursor);
        // Snapped in paper space but on no entity, with the pointer over a floating viewport: the
        // search is repeated inside that viewport. The second result replaces the first, so a
        // failed rerun counts as no snap.
        if (snapped && osnap.outputContext().entityId.isNull() && under && under != active
            && graphics->viewingSpaceId(active) == 1 && graphics->isFloatingVp(under))
            snapped = pipelinePaperSpaceRerun(osnap, active, under, cursor);
        if (kind == kPipelinePress)
            (void)osnap.setInterrupter(interrupter);
    }

    const TavoOSnapContext::Output &out = osnap.outputContext();
    const bool hasEntity = !out.entityId.isNull();
    ITavoAutoSnapManager *tracking = graphics->autoSnapManager();
    if (!hasEntity) {
        setSnapResult(snapResult() & ~kSnapObject);
        const short autosnap = tavoGetUserPreference().AUTOSNAP;
        const unsigned mode = osnap.inputContext().modeWord;
        if (tracking && ((autosnap & 0x18) != 0 || (mode & 0x3000u) != 0)) {
            KtGePoint3d tracked;
            int trackKind = 0;
            const KtGePoint3d cursor(double(screenX()), double(screenY()), 0.0);
            if (tracking->doCalculateTrackPath(active, cursor, isRubberBandShown(), int(mode),
                                               false, false, tracked, trackKind)) {
                // Grid snap keeps its own point even when a track path was found, yet the tracking
                // mark below is set either way.
                if (!gridSnap)
                    setPoint(tracked);
                setSnapResult(snapResult() | (trackKind == 1 ? kSnapTrackKind1 : kSnapTrackOther));
            }
            if (tracking->isTrackResultChanged())
                repaint = true;
        }
    } else {
        if (snapped) {
            // A press takes the snap point whatever ortho says. Other kinds take it only inside
            // the aperture and with ortho off; otherwise the object mark stays clear and the
            // caller may apply ortho.
            if (kind == kPipelinePress) {
                setPoint(out.pointUcs);
                setSnapResult(snapResult() | kSnapObject);
                if (osnap.isRecordDefOsnapResult()) {
                    // A deferred snap has no final point yet. The band is hidden, and the entity
                    // and pick are kept so that _updateRubberBandBasePoint can work out the base
                    // again as the cursor moves.
                    setDisplayRubberband(false);
                    osnap.context().output.deferred = true;
                    setDeferredEntity(out.entityId);
                    setDeferredPickPoint(out.point);
                    (void)osnap.setUseDefOsnapPoint(true);
                }
            } else if (out.inAperture && !pipelineOrthoApplies(ctx)) {
                setPoint(out.pointUcs);
                setSnapResult(snapResult() | kSnapObject);
            }
            int x = screenX();
            int y = screenY();
            // Receives x and y by reference, so the pointer can be drawn to the snap point even
            // when the point itself was not taken.
            osnap.snapMagnetic(active, out.mode, x, y, out.pointUcs, false);
            setScreenPosition(x, y);
        }
        if (tracking)
            tracking->resetAutoSnapContex();
        repaint = true;
    }
    if (hadEntity != hasEntity)
        repaint = true;
    // Put back only after out has been read for the last time, since it describes the temporary
    // context.
    if (restore)
        osnap.applyContext(saved);
    return repaint;
}

// Repeats the snap inside a floating viewport and hands the result back in paper-space
// coordinates. The last point and the input context are changed for the search and restored
// whether or not it succeeds.
bool TavoUserInteraction::pipelinePaperSpaceRerun(ITavoOSnapManager &osnap, KtGsView *paper,
                                                  KtGsView *floating, const KtGePoint3d &cursor)
{
    TavoGraphics *graphics = pipelineGraphics();
    TavoViewport *paperViewport = graphics->viewportOfView(paper);
    TavoViewport *modelViewport = graphics->viewportOfView(floating);
    TavoDocContext *doc = docContext();
    TavoDocData *docData = doc ? ktedDocDataByDocContext(doc) : nullptr;
    if (!paperViewport || !modelViewport || !docData)
        return false;
    // Paper-space world points reach the viewport's model space through the screen.
    auto toModel = [&](const KtGePoint3d &world) {
        const KtGePoint3d onScreen = paperViewport->ucs2scs(paperViewport->wcs2ucs(world));
        return modelViewport->ucs2wcs(modelViewport->scs2ucs(onScreen));
    };
    auto toPaper = [&](const KtGePoint3d &world) {
        const KtGePoint3d onScreen = modelViewport->ucs2scs(modelViewport->wcs2ucs(world));
        return paperViewport->ucs2wcs(paperViewport->scs2ucs(onScreen));
    };
    TavoLastInput &last = docData->_currentLastX();
    const KtGePoint3d savedLastPoint = last.lastPoint;
    const TavoOSnapContext::Input savedInput = osnap.inputContext();
    // The engine now searches in model space, so both reference points must be there too; paper
    // coordinates would bend every snap measured from them.
    last.lastPoint = toModel(savedLastPoint);
    TavoOSnapContext::Input &input = osnap.inputContext();
    input.lastPoint = toModel(savedInput.lastPoint);
    // Only the listed bits go: a mode word of 0x1B001 becomes 0x1.
    input.modeWord &= ~kPipelinePaperRerunStrip;
    const bool snapped = osnap.doObjectSnap(floating, cursor);
    if (snapped) {
        TavoOSnapContext::Output &out = osnap.context().output;
        out.point = toPaper(out.point);
        // Derived from the converted world point, so that point and pointUcs describe the same
        // place in paper space.
        out.pointUcs = paperViewport->wcs2ucs(std::as_const(out.point));
    }
    // Restores the input part alone, which leaves the output just found for the caller.
    osnap.applyInputContext(savedInput);
    last.lastPoint = savedLastPoint;
    return snapped;
}

// Asks for a change between paper and model space by posting typed input. True means the request
// was posted, not that the switch has already happened.
bool TavoUserInteraction::_doSpaceSwitch(KtGsView *activeView, KtGsView *viewUnderPointer)
{
    TavoDocContext *doc = docContext();
    TavoGraphics *graphics = pipelineGraphics();
    if (!doc || !graphics || !activeView || !viewUnderPointer)
        return false;
    // A running command or a locked view rules out the switch, as the posted Escape would
    // otherwise cancel that command.
    if (graphics->isViewLocked(activeView) || doc->cmdDepth() > 0)
        return false;
    if (graphics->viewingSpaceId(activeView) == 1) {
        // In paper space a double-click on a grip or an entity belongs to that object, so the
        // switch is refused. The integer halving turns a GRIPSIZE of 5 into a reach of 2.
        const short gripSize = pipelineShortVar(L"GRIPSIZE", 4);
        if (graphics->hitTestGrips(activeView, double(screenX()), double(screenY()), gripSize / 2)
            > 0)
            return false;
        TavoSelectSet picked;
        const KtGePoint3d at = point();
        const double pickAt[3] = {at.x, at.y, at.z};
        if (tavoPickSelect(pickAt, &picked))
            return false;
    }
    ITavoCoreUserIO *io = doc->coreUserIO();
    if (!io)
        return false;
    // Escape goes in ahead of the command name so that half-typed input does not run together with
    // it. The trailing space, counted in the 7, enters the command as if typed.
    TavoCoreUIO::InputEvent escape;
    escape.kind = TavoCoreUIO::kTypedKey;
    escape.value = 27;
    (void)io->postInputRecord(&escape);
    TavoCoreUIO::InputEvent text;
    text.kind = TavoCoreUIO::kTypedKey;
    if (graphics->viewingSpaceId(viewUnderPointer) == 1) {
        (void)io->postInputText(&text, L"PSPACE ", 7);
    } else {
        // Recorded before MSPACE is posted, so the command can find the viewport under the
        // pointer.
        graphics->saveLastActiveViewport(viewUnderPointer);
        (void)io->postInputText(&text, L"MSPACE ", 7);
    }
    return true;
}

// Moves the rubber band's base along a circle so that the band stays tangent while the cursor
// moves. It acts only on a shown band with a deferred entity and one of the two mode bits set.
TavoUserInteraction::TangentBaseResult
TavoUserInteraction::_updateRubberBandBasePoint(TavoGraphics *graphics, const KtGePoint3d &cursor)
{
    if (!graphics || !isRubberBandShown())
        return kTangentBaseUnchanged;
    ITavoOSnapManager *osnap = graphics->osnapManager();
    const unsigned mode = osnap ? osnap->inputContext().modeWord : 0;
    if (!(mode & (0x8000u | 0x10000u)) || deferredEntity().isNull())
        return kTangentBaseUnchanged;
    if (mode & 0x10000u)
        return kTangentBaseFound;
    TavoViewport *viewport = graphics->activeTavoViewport();
    if (!viewport)
        return kTangentBaseFailed;
    // The plane is the UCS plane: world to plane is world to UCS.
    const KtGeMatrix3d worldToPlane = viewport->wcs2ucsMtx();
    const KtGeMatrix3d planeToWorld = viewport->ucs2wcsMtx();
    const KtGePoint3d pick = worldToPlane * deferredPickPoint();
    KtGePoint3d tangent;
    bool unsupported = false;
    const KtGePoint3d cursorWorld = viewport->ucs2wcs(cursor);
    if (_calTanPoint(deferredEntity(), pick, cursorWorld, worldToPlane, tangent, unsupported)) {
        const KtGePoint3d base = planeToWorld * tangent;
        // Band and snap engine receive the same world point, so the line drawn and the deferred
        // point agree.
        rubberBand().setBasePoint(base);
        osnap->setDefOsnapPoint(base);
        return kTangentBaseFound;
    }
    // An entity that is no circle ends the use of the deferred point and keeps the present base. A
    // cursor inside the circle instead reports failure, and the next move tries again.
    if (unsupported) {
        (void)osnap->setUseDefOsnapPoint(false);
        return kTangentBaseFound;
    }
    return kTangentBaseFailed;
}

// Expects a UCS point. The drag end is stored in world coordinates even while the band is hidden,
// so it is current when the band appears.
void TavoUserInteraction::updateRubberBand(const KtGePoint3d &point)
{
    TavoGraphics *graphics = pipelineGraphics();
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    rubberBand().setDragPoint(viewport ? viewport->ucs2wcs(point) : point);
    if (!isRubberBandShown() || !graphics)
        return;
    (void)_updateRubberBandBasePoint(graphics, point);
    graphics->invalidate(1, true, true);
}

// Registers or removes the band only when the state really changes, so repeated calls do not add
// it twice. The flag is stored even without graphics.
void TavoUserInteraction::setDisplayRubberband(bool show)
{
    TavoGraphics *graphics = pipelineGraphics();
    if (show && !isRubberBandShown()) {
        if (graphics)
            (void)graphics->addShortTermDrawable(&rubberBand());
    } else if (!show && isRubberBandShown()) {
        if (graphics)
            graphics->removeShortTermDrawable(&rubberBand());
    }
    _setRubberBandShown(show);
}

void TavoUserInteraction::_updateCoordText(const KtGePoint3d &point)
{
    wchar_t text[256] = {};
    // A failed or empty format leaves the previous coordinates on display.
    if (ktutSPrintf(text, L"%.12q0, %.12q0, %.12q0", point.x, point.y, point.z) <= 0)
        return;
    if (TavoGraphics *graphics = pipelineGraphics())
        graphics->updateCoordinateDisplay(text);
}
