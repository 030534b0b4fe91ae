// The view geometry of the tracking processes.

#include "TavoTrackGeometry.h"

#include "KtDbHeaderVar.h"
#include "KtEdFlatFunctions.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserPreference.h"
#include "TavoViewport.h"

#include <cmath>
#include <cstdlib>

namespace {

// A real system variable through the system-variable table; 0 when it cannot be read.
double trackFrameRealVar(const wchar_t *name)
{
    resbuf value{};
    if (ktedGetVar(name, &value) != RTNORMAL)
        return 0.0;
    // A string result owns its buffer, so it is freed here before the variable is answered as
    // unreadable.
    if (value.restype == RTSTR) {
        std::free(value.resval.rstring);
        return 0.0;
    }
    if (value.restype == RTREAL || value.restype == RTANG)
        return value.resval.rreal;
    if (value.restype == RTSHORT)
        return value.resval.rint;
    return 0.0;
}

} // namespace

TavoTrackFrame::TavoTrackFrame(KtGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    const TavoViewport *own = graphics && view ? graphics->viewportOfView(view) : nullptr;
    // The fallback points at this object's own member, so the pointer holds only while this frame
    // exists and stays where it is.
    viewport = own ? static_cast<const ITavoViewport *>(own) : &m_identity;
    viewDirection = viewport->dcs2wcs(KtGeVector3d::kZAxis);
    // Projecting along a zero-length direction has no result, so a degenerate view falls back to
    // looking along world Z.
    if (viewDirection.length() < 1e-10)
        viewDirection = KtGeVector3d::kZAxis;
    if (const KtDbHeaderVar *header = tavoGetCurrentHeaderVar()) {
        angleBase = header->angbase();
        clockwise = header->angdir();
    }
    polarSnap = graphics && view && graphics->snapMode(view) == 1
                && tavoGetUserPreference().SNAPTYPE == 1;
    // With polar snap off polarStep stays 0, a step for which tavoTrackPolarSnap hands the point
    // back unchanged.
    if (polarSnap)
        polarStep = trackFrameRealVar(L"POLARDIST");
}

KtGePoint3d TavoTrackFrame::display(const KtGePoint3d &world) const
{
    KtGePoint3d point = viewport->wcs2dcs(world);
    point.z = 0.0;
    return point;
}

KtGeVector3d TavoTrackFrame::displayVector(const KtGeVector3d &world) const
{
    // The difference of two converted points, so that vectors follow exactly the conversion
    // the points take.
    KtGeVector3d vector = viewport->wcs2dcs(KtGePoint3d::kOrigin + world)
                          - viewport->wcs2dcs(KtGePoint3d::kOrigin);
    vector.z = 0.0;
    return vector;
}

KtGeVector3d TavoTrackFrame::projectedDisplayVector(const KtGeVector3d &world) const
{
    return displayVector(world.project(viewDirection, viewDirection));
}

KtGeVector3d TavoTrackFrame::ucsDirection(double angle) const
{
    KtGePoint3d origin;
    KtGeVector3d xAxis, yAxis, zAxis;
    viewport->getUCS(origin, xAxis, yAxis, zAxis);
    // The result is not normalised: an axis tilted out of the view plane comes out foreshortened,
    // and one seen end-on has length 0.
    return projectedDisplayVector(xAxis.rotateBy(angle, zAxis));
}

void tavoTrackFrameSetCursor(TavoTrackFrame &frame, const KtGePoint3d &screenCursor)
{
    // The constructor leaves the cursor unset, so this call has to come before anything that reads
    // frame.cursor.
    frame.cursor = frame.viewport->scs2dcs(screenCursor);
    frame.cursor.z = 0.0;
}

KtGePoint3d tavoTrackPolarSnap(const KtGePoint3d &base, const KtGeVector3d &unitDirection,
                               const KtGePoint3d &point, double step)
{
    const double s = std::fabs(step);
    // The negated comparison also catches a NaN step, which a plain s <= 1e-10 would let through.
    if (!(s > 1e-10) || !std::isfinite(s))
        return point;
    double t = point.distanceTo(base);
    const double r = std::fmod(t, s);
    // With step 2, a distance of 7.4 leaves 1.4 and goes up to 8, while 6.9 leaves 0.9 and goes
    // down to 6. The distance is never negative, so the result lies on the ray from base even if
    // point is off it.
    t = r < s / 2.0 ? t - r : t + s - r;
    return base + unitDirection * t;
}

bool tavoTrackSameXY(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}
