// How the tracking engine shows its results: the traces of the result slots and the drawing
// pass of its marks.

#include "KtGsView.h"
#include "TavoAutoOSnapDrawables.h"
#include "TavoAutoSnapManager.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoOSnapMarkDrawable.h"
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
    // The trace leaves the arc at its acquired end and runs away from the arc to the tracked
    // point: backwards from the start, forwards from the end. (Taking the tracked point as the
    // start when it lies beyond the end would trace the long way round, over the arc itself.)
    if (std::fabs(nb - tavoTrackNormalizeAngle(lower)) <= 1e-10) {
        start = b;
        end = a;
        if (end > start)
            end -= kTrackGraphicsTwoPi;
    } else if (std::fabs(nb - tavoTrackNormalizeAngle(upper)) <= 1e-10) {
        start = b;
        end = tavoTrackNormalizeAngle(a);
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

void TavoAutoSnapManager::drawOsnapTrackMarks(KtGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!view || !graphics)
        return;
    const ITavoGsView *shortView = graphics->shortTermView(view);
    const ITavoViewport *viewport = graphics->viewportOfView(view);
    TavoAutoSnapContext &ctx = context();

    // Each drawable is bound to the view just for its own draw, so that it never paints into
    // a view it was not drawn for.
    TavoAutoOSnapMarkCrossDrawable &plus = ctx.trackPointMark;
    for (int i = 0; i < ctx.trackList.length(); ++i) {
        const PvAutoSnapTrackData *datum = ctx.trackList[i];
        if (!datum)
            continue;
        const KtGePoint3d world = datum->getTrackPoint();
        plus.setPoint(viewport ? viewport->wcs2ucs(world) : world);
        plus.setView(shortView);
        (void)graphics->drawShortTermDrawable(view, &plus);
    }
    plus.setView(nullptr);

    if (ctx.exParMarkShown) {
        ctx.exParMark.setView(shortView);
        (void)graphics->drawShortTermDrawable(view, &ctx.exParMark);
        ctx.exParMark.setView(nullptr);
    }

    if (ctx.trackedPointMark.isShown()) {
        ctx.trackedPointMark.setView(shortView);
        (void)graphics->drawShortTermDrawable(view, &ctx.trackedPointMark);
        ctx.trackedPointMark.setView(nullptr);
    }

    KtGsDCRect rect;
    const double diagonal = graphics->viewDeviceRect(view, rect)
                                    ? std::hypot(double(rect.m_max.x) - double(rect.m_min.x),
                                                 double(rect.m_max.y) - double(rect.m_min.y))
                                    : 0.0;
    for (TavoAutoOSnapTraceLinesDrawable *trace : {&ctx.trace1, &ctx.trace2}) {
        if (!trace->isShown())
            continue;
        trace->setViewDiagonal(diagonal);
        trace->setView(shortView);
        (void)graphics->drawShortTermDrawable(view, trace);
        trace->setView(nullptr);
    }
}
