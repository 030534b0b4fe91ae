// The screen-renderer adapter of short-term drawables.

#include "PvGrScreenRenderer.h"

#include "ITavoGrRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <cstdint>

#include "CGrPolygonRegion.h"

// Adapts an ITavoGrRenderer to drawing with device points inside a beginDraw/endDraw bracket.
// beginDraw installs the view's clip region and switches to front-buffer mode, keeping the earlier
// settings for endDraw to put back. The shape, path and image calls in between forward directly,
// while the stroke setters also remember their values as a fallback for a renderer that reports no
// pen.
PvGrScreenRenderer::PvGrScreenRenderer(ITavoGrRenderer *renderer) : m_pRenderer(renderer) {}

PvGrScreenRenderer::~PvGrScreenRenderer() = default;

bool PvGrScreenRenderer::beginDraw(PvGsViewImpl *view)
{
    // Without a view there is nothing to clip to; the draw mode is still switched and kept.
    const bool clip = view && view->buildClipBoundary();
    // Cleared first so that a value saved by an earlier draw cannot reach endDraw() when no clip
    // is built this time.
    m_savedGdi = false;
    CGrPolygonRegion *region = view ? view->getClipRegion() : nullptr;
    // An empty region is filled from the viewport rectangle, so clipping falls back to the whole
    // viewport. Without a device it stays empty.
    if (region && region->isNull()) {
        if (PvGsDeviceImpl *device = view->getDevice()) {
            KtGsDCRect viewport;
            view->getViewport(viewport);
            device->createRegionFromRect(region, viewport.m_min.x, viewport.m_min.y,
                                         viewport.m_max.x, viewport.m_max.y, 1);
        }
    }
    m_pRenderer->setClipRgn(static_cast<void *>(region));
    if (clip)
        m_savedGdi = m_pRenderer->useGDI(true);
    // There is a single slot for the old mode, so brackets must not nest: a second beginDraw()
    // would save the front-buffer mode over it.
    m_savedDrawMode = m_pRenderer->setDrawMode(kFrontBufferMode);
    m_pRenderer->beginDraw(view);
    return true;
}

unsigned int PvGrScreenRenderer::endDraw()
{
    // Drawing is finished first, while the clip, GDI setting and draw mode of the bracket are
    // still in force.
    m_pRenderer->endDraw();
    m_pRenderer->setClipRgn(static_cast<void *>(nullptr));
    (void)m_pRenderer->useGDI(m_savedGdi);
    return m_pRenderer->setDrawMode(m_savedDrawMode);
}

bool PvGrScreenRenderer::polyline(const tagPOINT *points, int count)
{
    return m_pRenderer->polylineOut(points, count);
}

bool PvGrScreenRenderer::polygon(const tagPOINT *points, int count, bool noEdge)
{
    return m_pRenderer->polygonOut(points, count, noEdge);
}

bool PvGrScreenRenderer::point(const tagPOINT &point)
{
    return m_pRenderer->pointOut(point);
}

bool PvGrScreenRenderer::shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                                      const int *faceList, const unsigned int *faceData,
                                      const KtGeVector3d *normals)
{
    return m_pRenderer->shellFaceOut(vertexCount, faceListSize, points, faceList, faceData,
                                     normals);
}

bool PvGrScreenRenderer::polybezier(const tagPOINT *points, int count)
{
    return m_pRenderer->polybezierOut(points, count);
}

bool PvGrScreenRenderer::beginPath()
{
    return m_pRenderer->beginPath();
}

bool PvGrScreenRenderer::endPath()
{
    return m_pRenderer->endPath();
}

bool PvGrScreenRenderer::fillPath()
{
    return m_pRenderer->fillPath();
}

bool PvGrScreenRenderer::strokePath()
{
    return m_pRenderer->strokePath();
}

bool PvGrScreenRenderer::strokeAndFillPath()
{
    return m_pRenderer->strokeAndFillPath();
}

bool PvGrScreenRenderer::rasterImage(int bitmap, int x, int y, int width, int height, int srcX,
                                     int srcY, int srcWidth, int srcHeight, int flags,
                                     unsigned int rop)
{
    // Going through intptr_t widens the int to pointer size with its sign kept, so the cast to a
    // handle does not mix sizes on 64-bit builds.
    HBITMAP handle = reinterpret_cast<HBITMAP>(static_cast<std::intptr_t>(bitmap));
    return m_pRenderer->imageout(handle, x, y, width, height, srcX, srcY, srcWidth, srcHeight,
                                 flags, rop);
}

unsigned int PvGrScreenRenderer::setStrockColor(unsigned int color)
{
    // Remembered because setStrockLineType() must supply a colour along with the type.
    m_strokeColor = color;
    return m_pRenderer->setPenColor(color);
}

unsigned int PvGrScreenRenderer::setFillColor(unsigned int color)
{
    m_fillColor = color;
    return m_pRenderer->setBrush(color, 0);
}

int PvGrScreenRenderer::setStrockLineWidth(int width)
{
    m_strokeWidth = width;
    return m_pRenderer->setPenWidth(width);
}

int PvGrScreenRenderer::setStrockLineType(int type)
{
    // The pen of the renderer, when it keeps one, is what the view drew with before this
    // adapter was made: its colour, width and type are the ones to keep and to answer, so that
    // a caller putting the answer back leaves the pen as it found it.
    unsigned int color = m_strokeColor;
    int width = m_strokeWidth;
    int previous = m_strokeLineType;
    int pattern = 0;
    // A failed getPen() may have written some of its outputs, so all four are reset to the
    // remembered values.
    if (!m_pRenderer->getPen(color, width, previous, pattern)) {
        color = m_strokeColor;
        width = m_strokeWidth;
        previous = m_strokeLineType;
        pattern = 0;
    }
    // Stored after the old type was read: with no pen reported, going from 1 to 2 stores 2 and
    // answers 1.
    m_strokeLineType = type;
    (void)m_pRenderer->setPen(color, width, type, pattern);
    return previous;
}

unsigned int PvGrScreenRenderer::setDrawMode(unsigned int mode)
{
    return m_pRenderer->setDrawMode(mode);
}

unsigned int PvGrScreenRenderer::drawMode()
{
    return m_pRenderer->getDrawMode();
}
