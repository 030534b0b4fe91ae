// Extension, parallel and alignment tracking: the paths that tracking points give, offered to
// the two result slots of the engine.

#include "KtGeLine3d.h"
#include "KtGeRay3d.h"
#include "TavoActiveDocument.h"
#include "TavoAutoSnapManager.h"
#include "TavoTrackAngles.h"
#include "TavoTrackGeometry.h"
#include "TavoUserInteraction.h"

#include <cmath>

namespace {

// Offers candidate to the result slots of manager; false when the process is to stop: the
// candidate was dropped while slot 1 holds a path and the manager's interrupter says stop.
bool extendTrackStoreAndGoOn(TavoAutoSnapManager &manager, const ResultAutoSnap &candidate,
                             int modeWord)
{
    // The interrupter is asked last, so a kept candidate costs no check, and within the loops
    // waiting input cannot end the search while slot 1 is still empty.
    return manager.storeTrackCandidate(candidate, modeWord) != TavoTrackStore::Dropped
           || manager.context().slot1Present == 0 || manager.continueTrackProc();
}

constexpr double kExtendHalfPi = 1.5707963267948966192313216916398;

// The display ellipse of an arc or ellipse info: the entity's ellipse seen along the view
// direction. Its axes taken to display are two conjugate semi-diameters u and v of the seen
// ellipse c + u cos t + v sin t; the principal axes follow from turning t by t0 with
// tan 2 t0 = 2 u.v / (u.u - v.v). False when the ellipse is seen edge on.
bool extendDisplayEllipse(const TavoTrackFrame &frame, const PvTrackOsnapInfo &info,
                          KtGeEllipArc3d &out)
{
    // The axis vectors supply directions only; the sizes come from the two radii, so the vectors'
    // own lengths are divided out below.
    const KtGeVector3d major = info.getMajorAxis();
    const KtGeVector3d minor = info.getMinorAxis();
    const double majorLength = major.length();
    const double minorLength = minor.length();
    // Written as a negated comparison, the test refuses NaN as well as tiny lengths, which would
    // spoil the divisions.
    if (!(majorLength > 1e-10) || !(minorLength > 1e-10) || !std::isfinite(majorLength)
        || !std::isfinite(minorLength))
        return false;
    const KtGeVector3d u = frame.displayVector(major / majorLength * std::fabs(info.getRadius()));
    const KtGeVector3d v =
            frame.displayVector(minor / minorLength * std::fabs(info.getMinorRadius()));
    // With u = (2, 0) and v = (1, 1), atan2(4, 2) / 2 gives t0 = 0.554, so a = (2.227, 0.526) and
    // b = (-0.201, 0.851). Their dot product is 0 and their lengths are 2.288 and 0.874. This
    // choice of t0 makes a the longer axis; atan2 also copes with u and v of equal length, where a
    // plain quotient would divide by zero.
    const double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
    const KtGeVector3d a = u * std::cos(t0) + v * std::sin(t0);
    KtGeVector3d b = v * std::cos(t0) - u * std::sin(t0);
    const double aLength = a.length();
    const double bLength = b.length();
    if (!(aLength > 1e-10) || !(bLength > 1e-10) || !std::isfinite(aLength)
        || !std::isfinite(bLength))
        return false;
    // The seen ellipse keeps the turning sense of the entity; the display plane's normal is
    // then the Z axis or its opposite.
    b = b / bLength;
    const KtGeVector3d aUnit = a / aLength;
    // The full turn is set here; processExtend narrows its stored copy to the part the entity
    // covers.
    out.set(frame.display(info.getCenPoint()), aUnit, b, aLength, bLength, 0.0,
            2.0 * 3.14159265358979323846);
    return true;
}

// The unbounded display line through the two points; false when they coincide on the screen.
bool extendDisplayLine(const TavoTrackFrame &frame, const KtGePoint3d &start,
                       const KtGePoint3d &end, KtGeLine3d &out)
{
    const KtGePoint3d p0 = frame.display(start);
    const KtGePoint3d p1 = frame.display(end);
    const KtGeVector3d direction = p1 - p0;
    const double length = direction.length();
    // Length is tested after projection, so a segment running along the view direction fails
    // although its end points differ in space.
    if (!(length > 1e-10) || !std::isfinite(length))
        return false;
    out.set(p0, direction / length);
    return true;
}

// The first info of a datum, or null.
const PvTrackOsnapInfo *extendFirstInfo(const PvAutoSnapTrackData *datum)
{
    if (!datum || datum->osnapInfoList().length() < 1)
        return nullptr;
    return datum->osnapInfoList()[0];
}

} // namespace

// Both the flags and the first id path must agree, so an entity held in a slot by alignment (flags
// 2) does not count as held for extension (flags 4). A datum without a first path cannot be
// recognised and gives false.
bool TavoAutoSnapManager::isHandleObjExtend(const PvAutoSnapTrackData *datum, unsigned flags) const
{
    const PvTrackOsnapInfo *first = extendFirstInfo(datum);
    if (!first || first->getFirstIdPath().isEmpty())
        return false;
    // Either slot may hold the entity's path already: slot 1 can hold another entity's.
    const TavoAutoSnapContext &ctx = context();
    if (ctx.slot1Present != 0 && ctx.slot1.flags == flags
        && tavoTrackPathMatches(first->getFirstIdPath(), ctx.slot1.info))
        return true;
    return ctx.slot2Present != 0 && ctx.slot2.flags == flags
           && tavoTrackPathMatches(first->getFirstIdPath(), ctx.slot2.info);
}

void TavoAutoSnapManager::processExtend(KtGsView *view, const KtGePoint3d &cursor, int modeWord)
{
    if (!continueTrackProc())
        return;
    // The kind is put together from the mode bits: 0x1820 gives 2 + 0x10 + 0x80 = 0x92. Without
    // bit 0x1000 no extension path is offered.
    int kind = 2;
    if (modeWord & 0x20)
        kind += 0x10;
    if (modeWord & 0x800)
        kind += 0x80;
    if (!(modeWord & 0x1000))
        return;

    TavoTrackFrame frame(view);
    tavoTrackFrameSetCursor(frame, cursor);
    const double width = captureWidth(view);
    PvAutoSnapTrackList &list = context().trackList;
    for (int i = 0; i < list.length(); ++i) {
        PvAutoSnapTrackData *datum = list[i];
        // Both are bit tests: the type may carry other bits besides 2, and either bit of 0x1001 is
        // enough.
        if (!datum || !(datum->getTrackType() & 2) || !(datum->getCurMode() & 0x1001))
            continue;
        PvTrackOsnapInfoList &infos = datum->osnapInfoList();
        for (int j = 0; j < infos.length(); ++j) {
            PvTrackOsnapInfo *info = infos[j];
            // This is asked again for each info because a candidate stored in an earlier turn can
            // make it true, and the datum's remaining infos are then passed over.
            if (!info || isHandleObjExtend(datum, 4))
                continue;
            const KtGePoint3d base = datum->getTrackPoint();
            const KtGePoint3d displayBase = frame.display(base);
            info->setOsnapType(kind);

            ResultAutoSnap candidate;
            if (info->getEntExtType() != 0) {
                KtGeEllipArc3d seen;
                if (!extendDisplayEllipse(frame, *info, seen))
                    continue;
                // Distance is measured to the whole ellipse, not to the arc, because the extension
                // lies on the part the entity does not cover.
                candidate.distance = seen.distanceTo(frame.cursor);
                candidate.trackedPoint = seen.closestPointTo(frame.cursor);
                // The parameters are found anew on the seen ellipse, since projection and the turn
                // by t0 make the entity's own angles unusable there.
                const double start = seen.paramOf(frame.display(info->getStartPoint()));
                const double end = seen.paramOf(frame.display(info->getEndPoint()));
                // The arc goes into the datum's info before that info is copied to the candidate
                // below; in the other order the candidate would carry an old arc.
                info->getDcsEllipseArc3d() = seen;
                info->getDcsEllipseArc3d().setAngles(start, end);
            } else {
                KtGeLine3d line;
                // The line is unbounded, so the cursor can be tracked beyond either end of the
                // segment.
                if (!extendDisplayLine(frame, info->getStartPoint(), info->getEndPoint(), line))
                    continue;
                candidate.distance = line.distanceTo(frame.cursor);
                candidate.trackedPoint = line.closestPointTo(frame.cursor);
            }
            candidate.trackedPoint.z = 0.0;
            // The negated form refuses a distance that is NaN too.
            if (!(candidate.distance <= width))
                continue;
            candidate.basePoint = base;
            candidate.displayBase = displayBase;
            candidate.info = *info;
            candidate.info.setOsnapType(kind);
            // Must stay equal to the flags given to isHandleObjExtend above, or a stored path
            // would no longer be recognised.
            candidate.flags = 4;
            if (!extendTrackStoreAndGoOn(*this, candidate, modeWord))
                return;
        }
    }
}

void TavoAutoSnapManager::processParallel(KtGsView *view, const KtGePoint3d &cursor, int modeWord)
{
    if (!continueTrackProc())
        return;
    TavoTrackFrame frame(view);
    tavoTrackFrameSetCursor(frame, cursor);
    const double width = captureWidth(view);
    PvAutoSnapTrackList &list = context().trackList;
    for (int i = 0; i < list.length(); ++i) {
        const PvAutoSnapTrackData *datum = list[i];
        const PvTrackOsnapInfo *reference = extendFirstInfo(datum);
        // The type is compared as a whole, not by bit as in the other two processes: a datum of
        // type 12 is no parallel reference.
        if (!reference || datum->getTrackType() != 8)
            continue;
        TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
        // Each parallel path starts from the rubber band's base point, so without a rubber band no
        // later datum could give one either, and the loop ends.
        if (!interaction || !interaction->isRubberBandShown())
            return;
        const KtGePoint3d displayBase = frame.display(interaction->rubberBand().basePoint());
        // The reference gives only the direction. Seen in plan, a reference from (0, 0) to (4, 2)
        // and a rubber band based at (10, 5) give the line through (10, 5) with slope 1/2.
        const KtGeVector3d direction =
                frame.projectedDisplayVector(reference->getEndPoint() - reference->getStartPoint());
        const double length = direction.length();
        if (!(length > 1e-10) || !std::isfinite(length))
            continue;
        const KtGeLine3d line(displayBase, direction / length);
        ResultAutoSnap candidate;
        candidate.distance = line.distanceTo(frame.cursor);
        if (!(candidate.distance <= width))
            continue;
        candidate.trackedPoint = line.closestPointTo(frame.cursor);
        candidate.trackedPoint.z = 0.0;
        // The two bases are different points here: the datum's tracking point, and the rubber
        // band's base that the path runs through.
        candidate.basePoint = datum->getTrackPoint();
        candidate.displayBase = displayBase;
        candidate.info.setFirstEntId(reference->getFirstEntId());
        candidate.info.setSecondEntId(reference->getSecondEntId());
        candidate.info.setFirstIdPath(reference->getFirstIdPath());
        candidate.info.setSecondIdPath(reference->getSecondIdPath());
        // The path is straight whatever the reference entity is, which is why identifiers are
        // copied one by one and not the whole info.
        candidate.info.setEntExtType(0);
        candidate.info.setOsnapType(4);
        candidate.pathAngle = datum->getTrackAngle();
        candidate.flags = 8;
        candidate.markPoint = datum->getTrackPointUCS();
        if (!extendTrackStoreAndGoOn(*this, candidate, modeWord))
            return;
    }
}

void TavoAutoSnapManager::processAlignPath(KtGsView *view, const KtGePoint3d &cursor, int modeWord)
{
    if (!continueTrackProc())
        return;
    TavoTrackFrame frame(view);
    tavoTrackFrameSetCursor(frame, cursor);
    const double width = captureWidth(view);
    PvAutoSnapTrackList &list = context().trackList;
    for (int i = 0; i < list.length(); ++i) {
        const PvAutoSnapTrackData *datum = list[i];
        if (!datum || !(datum->getTrackType() & 4) || datum->getCurMode() == 13)
            continue;
        // A datum of kind 3 is offered without entity data; its candidate keeps the identifiers it
        // was built with.
        const PvTrackOsnapInfo *info = datum->kind() == 3 ? nullptr : extendFirstInfo(datum);
        const KtGePoint3d base = datum->getTrackPoint();
        const KtGePoint3d displayBase = frame.display(base);
        // With an angle base of 30 degrees the quarters point to 30, 120, 210 and 300 degrees.
        // Clockwise, the same four directions come in the order 30, 300, 210, 120.
        for (int quarter = 0; quarter < 4; ++quarter) {
            double angle = quarter * kExtendHalfPi;
            // Only the quarter is mirrored; the base is added afterwards and keeps its sign.
            if (frame.clockwise)
                angle = tavoTrackNormalizeAngle(-angle);
            angle = tavoTrackNormalizeAngle(angle + frame.angleBase);
            const KtGeVector3d direction = frame.ucsDirection(angle);
            const double length = direction.length();
            // A direction seen end on is skipped alone, since the other quarters may still show on
            // the screen.
            if (!(length > 1e-10) || !std::isfinite(length))
                continue;
            const KtGeVector3d unit = direction / length;
            // A ray covers one side of the base only, so the stored angle is that of the side
            // where the cursor is; a full line would match for two opposite quarters.
            const KtGeRay3d ray(displayBase, unit);
            ResultAutoSnap candidate;
            // The distance is taken before the polar step can move the point, so capture depends
            // only on how near the cursor is to the ray.
            candidate.distance = ray.distanceTo(frame.cursor);
            KtGePoint3d tracked = ray.closestPointTo(frame.cursor);
            if (frame.polarSnap)
                tracked = tavoTrackPolarSnap(displayBase, unit, tracked, frame.polarStep);
            if (!(candidate.distance <= width))
                continue;
            candidate.trackedPoint = tracked;
            candidate.trackedPoint.z = 0.0;
            candidate.basePoint = base;
            candidate.displayBase = displayBase;
            if (info) {
                candidate.info.setFirstEntId(info->getFirstEntId());
                candidate.info.setSecondEntId(info->getSecondEntId());
                candidate.info.setFirstIdPath(info->getFirstIdPath());
                candidate.info.setSecondIdPath(info->getSecondIdPath());
            }
            candidate.info.setEntExtType(0);
            candidate.info.setOsnapType(4);
            candidate.pathAngle = angle;
            candidate.flags = 2;
            // Near the base several rays lie within the width: a cursor exactly on it has distance
            // 0 to all four, and they are offered in turn.
            if (!extendTrackStoreAndGoOn(*this, candidate, modeWord))
                return;
        }
    }
}
