// How the tracking engine shows its results: the traces of the result slots and the drawing
// pass of its marks.

#include "TavoAutoSnapManager.h"

#include "KtGsView.h"
#include "TavoAutoOSnapDrawables.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoTrackAngles.h"
#include "TavoViewport.h"

#include <cmath>

namespace {

constexpr double kTrackGraphicsTwoPi = 6.283185307179586476925286766559;

// The parameter of point on the whole ellipse of arc, in [0, 2 pi).
double trackGraphicsParam(const KtGeEllipArc3d &arc, const KtGePoint3d &point)
{
    KtGeEllipArc3d whole(arc);
    whole.setAngles(0.0, kTrackGraphicsTwoPi);
    return whole.paramOf(point);
}

} // namespace

bool TavoAutoSnapManager::_getAngsFromArcPts(const KtGeEllipArc3d &ellipse, const KtGePoint3d &p1,
                                             const KtGePoint3d &p2, double &start, double &end)
{
    const double lower = ellipse.startAng();
    const double upper = ellipse.endAng();
    const double b = trackGraphicsParam(ellipse, p1);
    const double a = trackGraphicsParam(ellipse, p2);
    const double nb = tavoTrackNormalizeAngle(b);
    if (std::fabs(nb - tavoTrackNormalizeAngle(lower)) <= 1e-10) {
        start = b;
        end = a;
    } else if (std::fabs(nb - tavoTrackNormalizeAngle(upper)) <= 1e-10) {
        if (a < lower) {
            start = b;
            end = tavoTrackNormalizeAngle(a);
        } else {
            start = tavoTrackNormalizeAngle(a);
            end = tavoTrackNormalizeAngle(b);
        }
        if (end < start)
            end += kTrackGraphicsTwoPi;
    }
    return true;
}

void TavoAutoSnapManager::DrawTrackPath(bool show, TavoAutoOSnapTraceLinesDrawable &trace,
                                        const ResultAutoSnap &result)
{
    if (!show) {
        trace.setShown(false);
        return;
    }
    trace.setShown(true);
    const int kind = result.info.getOsnapType();
    if (kind == 4) {
        trace.setStyle(TavoAutoOSnapTraceLinesDrawable::kLine);
    } else if (kind == 1) {
        trace.setStyle(TavoAutoOSnapTraceLinesDrawable::kRay);
    } else {
        const int shape = result.info.getEntExtType();
        if (shape == 1 || shape == 2) {
            const KtGeEllipArc3d &ellipse = result.info.getDcsEllipseArc3d();
            // Angles the arc's ends do not decide stay as the trace had them.
            double start = trace.startAngle();
            double end = trace.endAngle();
            (void)_getAngsFromArcPts(ellipse, result.displayBase, result.trackedPoint, start, end);
            trace.setStyle(TavoAutoOSnapTraceLinesDrawable::kArc);
            trace.setEllipse(ellipse);
            trace.setAngles(start, end);
            return;
        }
        if (shape != 0) {
            trace.setShown(false);
            return;
        }
        trace.setStyle(TavoAutoOSnapTraceLinesDrawable::kSegment);
    }
    trace.setFirstPoint(result.displayBase);
    trace.setSecondPoint(result.trackedPoint);
}
