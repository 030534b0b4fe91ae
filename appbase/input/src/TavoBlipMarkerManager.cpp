// The blips of a graphics object and the cross each one is drawn with.

#include "TavoBlipMarkerManager.h"

#include "ITavoScreenRenderer.h"
#include "ITavoViewport.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A screen coordinate truncated to whole pixels and clamped into the 32-bit range, so that the
// offsets added to it cannot overflow.
LONG blipPixel(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = double(std::numeric_limits<std::int32_t>::max()) - 64.0;
    return static_cast<LONG>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value))));
}

} // namespace

TavoBlipMarker::TavoBlipMarker() : m_color(blipColor()) {}

TavoBlipMarker::~TavoBlipMarker() = default;

std::uint32_t TavoBlipMarker::blipColor()
{
    short tileMode = 0;
    const bool modelSpace = tavoGetShortSysvar(L"TILEMODE", tileMode) && tileMode == 1;
    TavoGraphics *graphics = tavoGetActiveGraphics();
    const std::uint32_t background = graphics ? graphics->getBKGColor(modelSpace) : 0;
    const std::uint32_t red = background & 0xFF;
    const std::uint32_t green = (background >> 8) & 0xFF;
    const std::uint32_t blue = (background >> 16) & 0xFF;
    return red <= 128 && green <= 128 && blue <= 128 ? 0xFFFFFFu : 0u;
}

const ITavoGsView *TavoBlipMarker::viewport() const
{
    return m_view;
}

void TavoBlipMarker::beginDraw(ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return;
    m_savedDrawMode = renderer->setDrawMode(8);
    m_savedColor = renderer->setStrockColor(m_color);
    m_savedLineType = renderer->setStrockLineType(0);
    m_savedLineWidth = renderer->setStrockLineWidth(m_lineWidth);
}

void TavoBlipMarker::endDraw(ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return;
    (void)renderer->setDrawMode(m_savedDrawMode);
    (void)renderer->setStrockColor(m_savedColor);
    (void)renderer->setStrockLineType(m_savedLineType);
    (void)renderer->setStrockLineWidth(m_savedLineWidth);
}

int TavoBlipMarker::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                         ITavoScreenRenderer *renderer)
{
    if (!view)
        return 0;
    if (!renderer)
        return 2;
    // A rebuild may change the colour, so it comes before the renderer takes the colour.
    rebuildIfDirty();
    beginDraw(renderer);
    const int result = subDraw(view, viewport, renderer);
    endDraw(renderer);
    return result;
}

int TavoBlipMarker::subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                            ITavoScreenRenderer *renderer)
{
    if (!view || !viewport || !renderer)
        return 0;
    rebuildIfDirty();
    const KtGePoint3d screen = viewport->ucs2scs(std::as_const(m_point));
    const LONG x = blipPixel(screen.x);
    const LONG y = blipPixel(screen.y);
    tagPOINT stroke[2];
    for (int i = 0; i < 4; i += 2) {
        stroke[0].x = x + m_offsets[i][0];
        stroke[0].y = y + m_offsets[i][1];
        stroke[1].x = x + m_offsets[i + 1][0];
        stroke[1].y = y + m_offsets[i + 1][1];
        (void)renderer->polyline(stroke, 2);
    }
    return 2;
}

void TavoBlipMarker::rebuildIfDirty()
{
    if (!m_dirty)
        return;
    generate();
    m_dirty = false;
}

void TavoBlipMarker::generate()
{
    const int h = m_halfSize;
    const int offsets[4][2] = {{-h, 0}, {h, 0}, {0, h}, {0, -h}};
    for (int i = 0; i < 4; ++i) {
        m_offsets[i][0] = offsets[i][0];
        m_offsets[i][1] = offsets[i][1];
    }
    m_color = blipColor();
}

TavoBlipMarkerManager::TavoBlipMarkerManager() : m_points(0, 8) {}

TavoBlipMarkerManager::~TavoBlipMarkerManager() = default;

void TavoBlipMarkerManager::drawBlipPointMarkers(KtGsView *view)
{
    if (!view || m_points.isEmpty())
        return;
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return;
    m_marker.setView(graphics->shortTermView(view));
    for (int i = 0; i < m_points.length(); ++i) {
        m_marker.setPoint(m_points[i]);
        (void)graphics->drawShortTermDrawable(view, &m_marker);
    }
    m_marker.setView(nullptr);
}

void TavoBlipMarkerManager::addBlipPoint(const KtGePoint3d &point)
{
    (void)m_points.append(point);
}

void TavoBlipMarkerManager::clearAllData()
{
    m_points.setLogicalLength(0);
}

void TavoBlipMarkerManager::invalidateBlipMarker()
{
    m_marker.setDirty(true);
}
