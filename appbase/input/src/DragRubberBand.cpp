// The rubber band and the short-term drawable's defaults.

#include "DragRubberBand.h"

#include "ITavoScreenRenderer.h"
#include "ITavoViewport.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

#include <cmath>
#include <limits>

namespace {

// A device coordinate as the renderer takes it: the nearest integer, halves away from zero,
// clamped into the 32-bit range (a point that is not a number lands on 0).
LONG rubberBandDeviceCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<LONG>(rounded);
}

tagPOINT rubberBandDevicePoint(const KtGeMatrix3d &matrix, const KtGePoint3d &point)
{
    const KtGePoint3d device = matrix * point;
    tagPOINT out;
    out.x = rubberBandDeviceCoordinate(device.x);
    out.y = rubberBandDeviceCoordinate(device.y);
    return out;
}

KtGeMatrix3d rubberBandWorldToDevice(const ITavoGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->worldToDeviceMatrix(view) : KtGeMatrix3d::kIdentity;
}

// The view and viewport the band draws with: the given ones, else the active view and its
// viewport. False when the band is not to be drawn there.
bool rubberBandTarget(const DragRubberBand &band, const ITavoGsView *&view,
                      const ITavoViewport *&viewport)
{
    const ITavoGsView *own = band.viewport();
    if (own && view && own != view)
        return false;
    if (!view)
        view = own;
    if (!view)
        return false;
    if (!viewport) {
        TavoGraphics *graphics = tavoGetActiveGraphics();
        viewport = graphics ? graphics->getTavoViewport(view) : nullptr;
    }
    return viewport != nullptr;
}

} // namespace

ITavoShortTermDrawable::~ITavoShortTermDrawable() = default;

const ITavoGsView *ITavoShortTermDrawable::viewport() const
{
    return nullptr;
}

int ITavoShortTermDrawable::draw(const ITavoGsView *, const ITavoViewport *, ITavoScreenRenderer *)
{
    return 0;
}

int ITavoShortTermDrawable::subDraw(const ITavoGsView *, const ITavoViewport *,
                                    ITavoScreenRenderer *)
{
    return 0;
}

void ITavoShortTermDrawable::generate() {}

const std::uint32_t DragRubberBand::s_MSColor = 0x009A9C96;
const std::uint32_t DragRubberBand::s_PSColor = 0;

DragRubberBand::DragRubberBand() = default;

DragRubberBand::~DragRubberBand() = default;

const ITavoGsView *DragRubberBand::viewport() const
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->shortTermView(graphics->activeGsView()) : nullptr;
}

std::uint32_t DragRubberBand::bandColor()
{
    short tileMode = 1;
    if (!tavoGetShortSysvar(L"TILEMODE", tileMode))
        tileMode = 1;
    return tileMode != 0 ? s_MSColor : s_PSColor;
}

int DragRubberBand::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                         ITavoScreenRenderer *renderer)
{
    if (!rubberBandTarget(*this, view, viewport))
        return 0;
    if (m_basePoint.isEqualTo(m_dragPoint, KtGeContext::gTol))
        return 0;
    if (!renderer)
        return 1;

    const unsigned int previousColor = renderer->setStrockColor(bandColor());
    const int previousWidth = renderer->setStrockLineWidth(1);
    const int previousType = renderer->setStrockLineType(0);

    int result = 2;
    if (m_drawWithWidth) {
        result = drawWithWidth(view, viewport, renderer);
    } else {
        const KtGeMatrix3d toDevice = rubberBandWorldToDevice(view);
        const tagPOINT points[2] = {rubberBandDevicePoint(toDevice, m_basePoint),
                                    rubberBandDevicePoint(toDevice, m_dragPoint)};
        (void)renderer->polyline(points, 2);
    }

    (void)renderer->setStrockLineType(previousType);
    (void)renderer->setStrockColor(previousColor);
    (void)renderer->setStrockLineWidth(previousWidth);
    return result;
}

int DragRubberBand::drawWithWidth(const ITavoGsView *view, const ITavoViewport *viewport,
                                  ITavoScreenRenderer *renderer)
{
    if (!rubberBandTarget(*this, view, viewport))
        return 0;
    if (m_basePoint.isEqualTo(m_dragPoint, KtGeContext::gTol))
        return 0;
    if (!renderer)
        return 1;

    KtGePoint3d base;
    KtGePoint3d drag;
    if (!viewport->wcs2acs(m_basePoint, base) || !viewport->wcs2acs(m_dragPoint, drag))
        return 1;
    const KtGeVector3d d = (drag - base).normal(KtGeContext::gTol);
    // The direction turned a quarter turn clockwise in the ACS plane.
    const KtGeVector3d side(d.y, -d.x, d.z);
    const KtGePoint3d corners[4] = {base - side * m_startHalfWidth, base + side * m_startHalfWidth,
                                    drag + side * m_endHalfWidth, drag - side * m_endHalfWidth};
    const KtGeMatrix3d toDevice = rubberBandWorldToDevice(view) * viewport->acs2wcsMtx();
    tagPOINT points[5];
    for (int i = 0; i < 4; ++i)
        points[i] = rubberBandDevicePoint(toDevice, corners[i]);
    points[4] = points[0];
    // A filled band takes the fill colour: the band's colour, as its outline.
    const unsigned int previousFill = renderer->setFillColor(bandColor());
    (void)renderer->polygon(points, 5, false);
    (void)renderer->setFillColor(previousFill);
    return 2;
}
