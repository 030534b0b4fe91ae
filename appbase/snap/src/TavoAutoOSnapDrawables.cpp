// The marks and dotted traces of the tracking engine.

#include "TavoAutoOSnapDrawables.h"

#include "ITavoScreenRenderer.h"
#include "ITavoViewport.h"
#include "KtArray.h"

#include <cmath>
#include <limits>

namespace {

// Screen coordinates come from conversions of arbitrary drawing points; a value outside the
// pixel range (or not a number) must not reach the integer conversion.
LONG trackDrawPixel(double value)
{
    // Only NaN differs from itself. It would fail both range comparisons below and reach the
    // conversion, so it is caught first and becomes 0.
    if (!(value == value))
        return 0;
    // This limit is exactly representable as a double. The lower bound is its negative, so clamped
    // values are symmetric about zero.
    const double limit = double(std::numeric_limits<std::int32_t>::max());
    if (value >= limit)
        return LONG(std::numeric_limits<std::int32_t>::max());
    if (value <= -limit)
        return LONG(-std::numeric_limits<std::int32_t>::max());
    // Truncation goes toward zero: 10.9 becomes 10 and -10.9 becomes -10.
    return LONG(std::trunc(value));
}

tagPOINT trackDrawPoint(double x, double y)
{
    tagPOINT point;
    point.x = trackDrawPixel(x);
    point.y = trackDrawPixel(y);
    return point;
}

// Display to screen through the viewport; without one the two systems are the same.
KtGePoint3d trackDrawToScreen(const ITavoViewport *viewport, const KtGePoint3d &display)
{
    return viewport ? viewport->dcs2scs(display) : display;
}

// The renderer state of an overlay. Begin puts the renderer into draw mode 8 with the overlay's
// colour, width and lineType, leaving the renderer's colour and width in the overlay's fields and
// its draw mode and line type in the saved ones; end swaps them all back.
struct TrackOverlayState
{
    // These refer to the drawable's own fields, so the temporary built in beginDraw and the one
    // built in endDraw work on the same saved values.
    std::uint32_t &color;
    std::int32_t &width;
    std::int32_t &savedDrawMode;
    std::int32_t &savedLineType;

    void begin(ITavoScreenRenderer &renderer, int lineType)
    {
        // The old draw mode is read before mode 8 replaces it, whereas the stroke setters hand
        // back the previous value themselves.
        savedDrawMode = std::int32_t(renderer.drawMode());
        (void)renderer.setDrawMode(8);
        // This is an exchange: with overlay colour 0x59C6EE and renderer colour 0, the field holds
        // 0 until end swaps them back. Begin and end must strictly alternate, because a second
        // begin would give the renderer its old colour again and save 8 as the draw mode.
        color = renderer.setStrockColor(color);
        savedLineType = renderer.setStrockLineType(lineType);
        width = renderer.setStrockLineWidth(width);
    }

    void end(ITavoScreenRenderer &renderer)
    {
        (void)renderer.setDrawMode(unsigned(savedDrawMode));
        color = renderer.setStrockColor(color);
        width = renderer.setStrockLineWidth(width);
        (void)renderer.setStrockLineType(savedLineType);
    }
};

} // namespace

// Marks

TavoAutoOSnapMarkDrawable::TavoAutoOSnapMarkDrawable(int size, int width, std::uint32_t color)
    : m_size(size), m_lineWidth(width), m_color(color)
{}

const ITavoGsView *TavoAutoOSnapMarkDrawable::viewport() const
{
    return m_view;
}

int TavoAutoOSnapMarkDrawable::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                                    ITavoScreenRenderer *renderer)
{
    // Only the attached view is painted; a null view or another view returns 0 before any renderer
    // state changes.
    if (!view || view != m_view)
        return 0;
    if (!renderer)
        return 2;
    (void)beginDraw(view, viewport, renderer);
    // The result is held back so that the renderer is restored before returning.
    const int result = subDraw(view, viewport, renderer);
    endDraw(view, viewport, renderer);
    return result;
}

bool TavoAutoOSnapMarkDrawable::beginDraw(const ITavoGsView *view, const ITavoViewport *,
                                          ITavoScreenRenderer *renderer)
{
    if (!view || !renderer)
        return false;
    // Marks use line type 0, whereas traces pass 2 here.
    TrackOverlayState{m_color, m_lineWidth, m_savedDrawMode, m_savedLineType}.begin(*renderer, 0);
    return true;
}

// Call this only after a beginDraw that returned true. Otherwise it would load the drawable's
// colour and width and stale saved modes into the renderer.
void TavoAutoOSnapMarkDrawable::endDraw(const ITavoGsView *, const ITavoViewport *,
                                        ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return;
    TrackOverlayState{m_color, m_lineWidth, m_savedDrawMode, m_savedLineType}.end(*renderer);
}

int TavoAutoOSnapMarkDrawable::subDraw(const ITavoGsView *, const ITavoViewport *viewport,
                                       ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return 2;
    // The derived class chooses the coordinate system: the cross mark converts its point from UCS,
    // the X mark from display coordinates. Only x and y of the result are used.
    const KtGePoint3d screen = screenPoint(viewport);
    const tagPOINT centre = trackDrawPoint(screen.x, screen.y);
    // Nine points let one polyline draw all four arms, going back through the centre between them.
    tagPOINT figure[9];
    for (int i = 0; i < 9; ++i) {
        // Offsets are a few pixels; the centre is clamped, so the sum stays in 64 bits.
        figure[i].x = LONG(std::int64_t(centre.x) + m_offsets[i][0]);
        figure[i].y = LONG(std::int64_t(centre.y) + m_offsets[i][1]);
    }
    (void)renderer->polyline(figure, 9);
    return 2;
}

// The figure is built here rather than in the base constructor, where the virtual call would not
// reach this class. The offsets follow m_size only when generate runs, so a changed size needs
// another call.
TavoAutoOSnapMarkCrossDrawable::TavoAutoOSnapMarkCrossDrawable()
    : TavoAutoOSnapMarkDrawable(5, 1, 0x59C6EE)
{
    generate();
}

void TavoAutoOSnapMarkCrossDrawable::generate()
{
    // With r = 5 the path runs (-5, 0), centre, (0, 5), centre, (5, 0), centre, (0, -5), centre
    // and back to (-5, 0), which makes a plus sign. Screen y grows downward, so (0, 5) is the
    // lower arm.
    const std::int32_t r = m_size;
    const std::int32_t figure[9][2] = {{-r, 0}, {0, 0},  {0, r}, {0, 0}, {r, 0},
                                       {0, 0},  {0, -r}, {0, 0}, {-r, 0}};
    for (int i = 0; i < 9; ++i) {
        m_offsets[i][0] = figure[i][0];
        m_offsets[i][1] = figure[i][1];
    }
}

// Without a viewport the stored point is taken as screen coordinates already.
KtGePoint3d TavoAutoOSnapMarkCrossDrawable::screenPoint(const ITavoViewport *viewport) const
{
    return viewport ? viewport->ucs2scs(m_point) : m_point;
}

TavoAutoOSnapMarkXDrawable::TavoAutoOSnapMarkXDrawable() : TavoAutoOSnapMarkDrawable(6, 1, 0xFFFFFF)
{
    generate();
}

void TavoAutoOSnapMarkXDrawable::generate()
{
    // With r = 6 the arms end at (-6, 6), (6, 6), (6, -6) and (-6, -6). Each arm is therefore
    // longer than r, as r is its extent along each axis.
    const std::int32_t r = m_size;
    const std::int32_t figure[9][2] = {{-r, r}, {0, 0},   {r, r}, {0, 0}, {r, -r},
                                       {0, 0},  {-r, -r}, {0, 0}, {-r, r}};
    for (int i = 0; i < 9; ++i) {
        m_offsets[i][0] = figure[i][0];
        m_offsets[i][1] = figure[i][1];
    }
}

KtGePoint3d TavoAutoOSnapMarkXDrawable::screenPoint(const ITavoViewport *viewport) const
{
    return trackDrawToScreen(viewport, m_point);
}

// Traces

const ITavoGsView *TavoAutoOSnapTraceDrawable::viewport() const
{
    return m_view;
}

// Follows the same protocol as the marks: 0 for a view that is not attached, 2 without a renderer,
// otherwise the result of subDraw between a matched begin and end.
int TavoAutoOSnapTraceDrawable::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                                     ITavoScreenRenderer *renderer)
{
    if (!view || view != m_view)
        return 0;
    if (!renderer)
        return 2;
    (void)beginDraw(view, viewport, renderer);
    const int result = subDraw(view, viewport, renderer);
    endDraw(view, viewport, renderer);
    return result;
}

bool TavoAutoOSnapTraceDrawable::beginDraw(const ITavoGsView *view, const ITavoViewport *,
                                           ITavoScreenRenderer *renderer)
{
    if (!view || !renderer)
        return false;
    TrackOverlayState{m_color, m_lineWidth, m_savedDrawMode, m_savedLineType}.begin(*renderer, 2);
    return true;
}

void TavoAutoOSnapTraceDrawable::endDraw(const ITavoGsView *, const ITavoViewport *,
                                         ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return;
    TrackOverlayState{m_color, m_lineWidth, m_savedDrawMode, m_savedLineType}.end(*renderer);
}

// Both points must already be in screen coordinates; they are only clamped and truncated here, and
// z is dropped.
int TavoAutoOSnapTraceDrawable::displayPolyLine(const KtGePoint3d &first, const KtGePoint3d &second,
                                                const ITavoGsView *, const ITavoViewport *,
                                                ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return 2;
    const tagPOINT points[2] = {trackDrawPoint(first.x, first.y),
                                trackDrawPoint(second.x, second.y)};
    (void)renderer->polyline(points, 2);
    return 2;
}

int TavoAutoOSnapTraceLinesDrawable::subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                                             ITavoScreenRenderer *renderer)
{
    // Rays and lines share one routine, which looks at m_style again to decide whether to extend
    // backward. An unknown style draws nothing and still returns 2.
    switch (m_style) {
    case kRay:
    case kLine:
        return drawLine(view, viewport, renderer);
    case kSegment:
        return drawLineSeg(view, viewport, renderer);
    case kArc:
        return drawArcSeg(view, viewport, renderer);
    default:
        return 2;
    }
}

// Nothing is cached for a trace: its screen points are worked out from the stored geometry at each
// subDraw.
void TavoAutoOSnapTraceLinesDrawable::generate() {}

int TavoAutoOSnapTraceLinesDrawable::drawLine(const ITavoGsView *view,
                                              const ITavoViewport *viewport,
                                              ITavoScreenRenderer *renderer)
{
    // Points equal within tolerance give no usable direction.
    if (!renderer || m_firstPoint.isEqualTo(m_secondPoint))
        return 2;
    const double dx = m_secondPoint.x - m_firstPoint.x;
    const double dy = m_secondPoint.y - m_firstPoint.y;
    const double length = std::hypot(dx, dy);
    // Points that differ only in z pass the test above but have length 0 here. The negated
    // comparison also catches NaN, so the division below gets a positive finite length.
    if (!(length > 0.0) || !std::isfinite(length))
        return 2;
    const double ux = dx / length;
    const double uy = dy / length;
    // The second point sets only the direction; the drawn length is this reach in pixels. With the
    // first point at screen (100, 200), an offset of (3, 4) and a reach of 1000, the far end is
    // (700, -600), and a kLine starts at (-500, 1000). A reach smaller than the view would end the
    // trace inside it.
    const double reach = m_viewDiagonal;
    const KtGePoint3d s = trackDrawToScreen(viewport, m_firstPoint);
    // Screen y grows downwards, display y upwards.
    const KtGePoint3d far(s.x + reach * ux, s.y - reach * uy, 0.0);
    const KtGePoint3d near =
            m_style == kLine ? KtGePoint3d(s.x - reach * ux, s.y + reach * uy, 0.0) : s;
    return displayPolyLine(near, far, view, viewport, renderer);
}

int TavoAutoOSnapTraceLinesDrawable::drawLineSeg(const ITavoGsView *view,
                                                 const ITavoViewport *viewport,
                                                 ITavoScreenRenderer *renderer)
{
    // Here both stored points are real ends, so no direction is needed and equal points are passed
    // on as they are. A null renderer is handled in displayPolyLine.
    return displayPolyLine(trackDrawToScreen(viewport, m_firstPoint),
                           trackDrawToScreen(viewport, m_secondPoint), view, viewport, renderer);
}

int TavoAutoOSnapTraceLinesDrawable::drawArcSeg(const ITavoGsView *, const ITavoViewport *viewport,
                                                ITavoScreenRenderer *renderer)
{
    // Non-finite angles are refused before they reach the sampling call.
    if (!renderer || !std::isfinite(m_startAngle) || !std::isfinite(m_endAngle))
        return 2;
    KtArray<KtGePoint3d> samples;
    // The call has to be given this array, but only the points are used afterwards.
    KtArray<double> params;
    m_ellipse.getSamplePoints(m_startAngle, m_endAngle, 0.0, samples, params);
    const int count = samples.length();
    // Fewer than two samples do not make a line.
    if (count < 2)
        return 2;
    KtArray<tagPOINT> points;
    // Reserves room only; the logical length grows with each append and is what polyline receives
    // as its count.
    points.setPhysicalLength(count);
    for (int i = 0; i < count; ++i) {
        // The samples are display points, so each one is converted on its own before it becomes a
        // pixel.
        const KtGePoint3d screen = trackDrawToScreen(viewport, samples[i]);
        points.append(trackDrawPoint(screen.x, screen.y));
    }
    (void)renderer->polyline(points.asArrayPtr(), points.length());
    return 2;
}
