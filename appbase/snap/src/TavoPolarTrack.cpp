// Polar tracking: rays at the polar increment and the additional polar angles from the rubber
// band's base point.

#include "KtDbHeaderVar.h"
#include "KtEdFlatFunctions.h"
#include "KtGeRay3d.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAutoSnapManager.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoTrackAngles.h"
#include "TavoTrackGeometry.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "OrelAngleText.h"

namespace {

constexpr double kPolarTwoPi = 6.283185307179586476925286766559;
// POLARADDANG holds at most this many characters.
constexpr int kPolarAddAngMaxText = 249;
// Rays tried at the polar increment at most: a tiny POLARANG would otherwise ask for billions
// of rays on every mouse move. A tenth of a degree is far below any increment offered.
constexpr long long kPolarMaxIncrementRays = 3600;

// Fills an empty result slot with a polar ray; the ray counts only when its tracked point left
// the base point.
void polarFillSlot(ResultAutoSnap &slot, int &present, const KtGePoint3d &base,
                   const KtGePoint3d &displayBase, const KtGePoint3d &tracked, double distance,
                   double angle)
{
    slot.basePoint = base;
    slot.displayBase = displayBase;
    slot.trackedPoint = tracked;
    if (tavoTrackSameXY(tracked, displayBase))
        return;
    // The distance is the cursor's from the ray, so that the combination of two paths can
    // compare a polar path with the other one.
    slot.distance = distance;
    slot.info.setFirstEntId(KtDbObjectId::kNull);
    slot.info.setSecondEntId(KtDbObjectId::kNull);
    slot.info.setEntExtType(0);
    slot.info.setOsnapType(1);
    slot.pathAngle = angle;
    slot.flags = 1;
    present = 1;
}

} // namespace

double tavoTrackNormalizeAngle(double angle)
{
    if (!std::isfinite(angle) || angle - 1.0 == angle)
        return 0.0;
    const double turns = angle / kPolarTwoPi;
    double whole;
    if (turns > 2147483647.0)
        whole = std::floor(turns);
    else if (turns < -2147483648.0)
        whole = std::ceil(turns);
    else
        whole = std::trunc(turns);
    double rest = (turns - whole) * kPolarTwoPi;
    if (rest < 0.0)
        rest += kPolarTwoPi;
    if (rest >= kPolarTwoPi)
        rest -= kPolarTwoPi;
    return rest;
}

bool tavoParsePolarAddAngles(const KtDbHeaderVar *vars, const wchar_t *text,
                             PvVector<double> &angles)
{
    if (text && vars) {
        int length = 0;
        while (length < kPolarAddAngMaxText && text[length])
            ++length;
        std::wstring rest(text, std::size_t(length));
        // The entries are taken from the last one to the first.
        while (!rest.empty()) {
            const std::size_t separator = rest.rfind(L';');
            const std::wstring entry =
                    separator == std::wstring::npos ? rest : rest.substr(separator + 1);
            double angle = 0.0;
            // Unit 3: a plain number is radians. The entry is taken as an absolute angle: the
            // polar process turns it by ANGBASE and ANGDIR itself.
            if (!entry.empty()
                && OrelConvertAngleToFloat(vars, kOrelParseAbsolute | kOrelParseNoMirror,
                                           entry.c_str(), 3, angle)
                           == RTNORM)
                angles.push_back(angle);
            if (separator == std::wstring::npos)
                break;
            rest.resize(separator);
        }
    }
    return !angles.isEmpty();
}

bool _getPolarAddAngList(PvVector<double> &angles)
{
    resbuf value{};
    if (ktedGetVar(L"POLARADDANG", &value) != RTNORMAL)
        return !angles.isEmpty();
    if (value.restype == RTSTR && value.resval.rstring) {
        (void)tavoParsePolarAddAngles(tavoGetCurrentHeaderVar(), value.resval.rstring, angles);
        std::free(value.resval.rstring);
    }
    return !angles.isEmpty();
}

void TavoAutoSnapManager::processPolarTrack(KtGsView *view, const KtGePoint3d &cursor, int)
{
    if (!continueTrackProc())
        return;
    const double increment = tavoGetUserPreference().POLARANG;
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    if (!interaction || !interaction->isRubberBandShown())
        return;
    const KtGePoint3d base = interaction->rubberBand().basePoint();

    PvVector<double> added;
    (void)_getPolarAddAngList(added);
    const long long k = added.length();
    long long total = 1;
    if (std::fabs(increment) > 1e-10 && std::isfinite(increment)) {
        double whole = 0.0;
        const double fraction = std::modf(kPolarTwoPi / increment, &whole);
        long long n =
                whole > double(kPolarMaxIncrementRays) ? kPolarMaxIncrementRays : (long long)whole;
        if (n < kPolarMaxIncrementRays && fraction != 0.0)
            ++n;
        total = k + n;
        if (total < 1)
            return;
    }

    TavoTrackFrame frame(view);
    tavoTrackFrameSetCursor(frame, cursor);
    const KtGePoint3d displayBase = frame.display(base);
    const double width = captureWidth(view);
    TavoAutoSnapContext &ctx = context();
    for (long long i = 0; i < total; ++i) {
        double angle = i < k ? added[int(i)] : double(i - k) * increment;
        if (frame.clockwise)
            angle = tavoTrackNormalizeAngle(-angle);
        angle = tavoTrackNormalizeAngle(angle + frame.angleBase);
        const KtGeVector3d direction = frame.ucsDirection(angle);
        const double length = direction.length();
        // A ray seen end on has no direction on the screen.
        if (!(length > 1e-10) || !std::isfinite(length))
            continue;
        const KtGeVector3d unit = direction / length;
        const KtGeRay3d ray(displayBase, unit);
        const double distance = ray.distanceTo(frame.cursor);
        KtGePoint3d tracked = ray.closestPointTo(frame.cursor);
        if (frame.polarSnap)
            tracked = tavoTrackPolarSnap(displayBase, unit, tracked, frame.polarStep);
        if (!(distance <= width))
            continue;
        if (ctx.slot1Present == 0)
            polarFillSlot(ctx.slot1, ctx.slot1Present, base, displayBase, tracked, distance, angle);
        else if (ctx.slot2Present == 0)
            polarFillSlot(ctx.slot2, ctx.slot2Present, base, displayBase, tracked, distance, angle);
        else if (!continueTrackProc())
            break;
    }
}

bool TavoAutoSnapManager::processXtraAngle(KtGsView *, const KtGePoint3d &, int)
{
    return false;
}
