// The screen renderer over the window's double buffer: buffer management, thin lines through
// the software surface and everything else through the Qt painter.

#include "PvGrQtPainterBufferRenderer.h"

#include "KtGsView.h"
#include "PvDoDrawInfo.h"
#include "PvGrImage.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvQtPainterWrapper.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "CGrDrawSurface.h"

namespace {

// The red value sits in the low byte of the input and moves to the top five bits of the result,
// while blue moves to the lowest five. The low three bits of each channel are lost: 0x0000FF
// becomes 0x7C00 and 0xFF0000 becomes 0x001F.
unsigned int rgb555(unsigned int c)
{
    return ((c << 7) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 19) & 0x1F);
}

// Zero means inside, with the borders included. Otherwise one bit is set for each side that the
// point is beyond, so a point past minX and past maxY gives 1 + 8 = 9. If two codes share a bit,
// both points lie beyond the same side and the line between them cannot touch the box.
int outcode(double x, double y, double minX, double maxX, double minY, double maxY)
{
    int code = 0;
    if (x < minX)
        code |= 1;
    else if (x > maxX)
        code |= 2;
    if (y < minY)
        code |= 4;
    else if (y > maxY)
        code |= 8;
    return code;
}

double limitDevice(double v)
{
    const double limit = PvGrQtPainterBufferRenderer::kDeviceLimit;
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// After limitDevice this tells a value that was probably cut off from one that was kept. A value
// that lies exactly on the limit counts as cut off too.
bool atLimit(double v)
{
    return std::fabs(v) >= PvGrQtPainterBufferRenderer::kDeviceLimit;
}

// Rounds a coordinate that an integer can hold; others go on as they are.
double roundForClip(double v)
{
    // The bounds stay below the range of a 32-bit integer. Inside them 2.4 becomes 2 and 2.5
    // becomes 3.
    if (v > -2000000000.0 && v < 2000000000.0)
        return std::trunc(v + 0.5);
    return v;
}

// The points of the run being collected, drawn as one polyline when it is flushed.
struct PointRun
{
    // The points themselves live in the buffer from reserveRun, and this counter says how many of
    // them are in use. Setting it to zero starts a new run in the same memory.
    int count = 0;

    // A run that is not empty ends where the next segment starts, so that point is overwritten
    // instead of doubled. Segments A-B and B-C thus give A, B, C and not A, B, B, C.
    void setLastOrAppend(tagPOINT *buffer, const tagPOINT &p)
    {
        if (count == 0)
            buffer[count++] = p;
        else
            buffer[count - 1] = p;
    }
};

} // namespace

PvGrQtPainterBufferRenderer::PvGrQtPainterBufferRenderer(PvGrQtDoubleBufferImage *image)
    : PvGrQtPainterRenderer(image)
{}

PvGrQtPainterBufferRenderer::~PvGrQtPainterBufferRenderer()
{
    // The two pointers lead into the images, so they are dropped before the images are destroyed.
    // The double buffer object itself is not deleted here.
    forgetBits();
    if (m_pDoubleBuffer)
        m_pDoubleBuffer->destroyImages();
    delete m_pSurface;
    m_pSurface = nullptr;
    delete[] m_pRun;
    m_pRun = nullptr;
}

void PvGrQtPainterBufferRenderer::forgetBits()
{
    m_pMemBits = nullptr;
    m_pBackupBits = nullptr;
}

// ---- Buffer ------------------------------------------------------------------------------------

bool PvGrQtPainterBufferRenderer::create(int width, int height, HPALETTE palette)
{
    if (width <= 0 || height <= 0 || !palette)
        return false;
    CreateBitmap(m_pDoubleBuffer, palette, width, height);
    // The palette is remembered because resize and RecreateBuffer hand it on when they build a new
    // bitmap.
    m_palette = palette;
    return true;
}

bool PvGrQtPainterBufferRenderer::CreateBuffer(PvGrQtDoubleBufferImage *image, HPALETTE palette,
                                               int width, int height)
{
    CreateBitmap(image, palette, width, height);
    m_palette = palette;
    return true;
}

bool PvGrQtPainterBufferRenderer::resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // The width is compared after rounding up to a multiple of 4, as CreateBitmap stores it. Going
    // from 101 to 103 pixels gives 104 both times, so the buffer and its picture are kept.
    const int rounded = (width + 3) & ~3;
    if (rounded == m_width && height == m_height)
        return true;
    forgetBits();
    if (m_pDoubleBuffer)
        m_pDoubleBuffer->destroyImages();
    CreateBitmap(m_pDoubleBuffer, m_palette, width, height);
    return true;
}

// Unlike resize, this replaces the images even when the size has not changed.
bool PvGrQtPainterBufferRenderer::RecreateBuffer(int width, int height)
{
    forgetBits();
    if (m_pDoubleBuffer)
        m_pDoubleBuffer->destroyImages();
    CreateBitmap(m_pDoubleBuffer, m_palette, width, height);
    return true;
}

bool PvGrQtPainterBufferRenderer::DestroyBitmap()
{
    forgetBits();
    if (m_pDoubleBuffer)
        m_pDoubleBuffer->destroyImages();
    return true;
}

bool PvGrQtPainterBufferRenderer::Destroy()
{
    DestroyBitmap();
    delete m_pSurface;
    m_pSurface = nullptr;
    return true;
}

bool PvGrQtPainterBufferRenderer::CreateBitmap(PvGrQtDoubleBufferImage *image, HPALETTE, int width,
                                               int height)
{
    // The upper limit keeps the addition of 3 in the rounding below from overflowing an int.
    if (width <= 0 || height <= 0 || width > 0x7FFFFFF8)
        return false;
    m_width = (width + 3) & ~3;
    m_height = height;
    // The clip box is limited to the buffer, so it must be worked out again after the new width
    // and height are stored.
    calPixelClipRgn();
    // The memory image is 32-bit premultiplied ARGB whatever the screen's depth, so the
    // buffer always has 4 bytes a pixel here.
    m_bytesPerPixel = 4;
    // Both pointers are cleared first, so a failed allocation leaves them null. No surface is then
    // made, and the direct drawing methods refuse or skip their work.
    m_pMemBits = nullptr;
    m_pBackupBits = nullptr;
    if (image && image->createImages(m_width, m_height, m_bytesPerPixel)) {
        m_pMemBits = image->memBits();
        m_pBackupBits = image->backupBits();
    }
    // The surface was built for the old memory and size, so it cannot be reused and is replaced
    // along with the images.
    delete m_pSurface;
    m_pSurface = nullptr;
    if (m_pMemBits)
        m_pSurface = new CGrDrawSurfaceFor4ByteDepth(m_pMemBits, m_width, m_height);
    return m_pMemBits != nullptr;
}

bool PvGrQtPainterBufferRenderer::invalidate()
{
    if (m_pDoubleBuffer)
        m_pDoubleBuffer->repairFrontBuffer();
    return true;
}

// The rectangle is ignored, and the whole front buffer is repaired.
bool PvGrQtPainterBufferRenderer::invalidate(const KtGsDCRect &)
{
    return invalidate();
}

bool PvGrQtPainterBufferRenderer::CopyBitsToDC(int, int, int, int)
{
    return invalidate();
}

bool PvGrQtPainterBufferRenderer::pixelBuffer(unsigned char *&bits, int &stride, int &width,
                                              int &height)
{
    // A missing buffer gives null and zeros, so the caller never reads leftover values.
    if (!m_pMemBits) {
        bits = nullptr;
        stride = width = height = 0;
        return false;
    }
    bits = m_pMemBits;
    // The stride follows from the rounded width: a window 101 pixels wide has 104 pixels a row,
    // which makes 416 bytes. The pointer handed out is valid until the images are next replaced or
    // destroyed.
    stride = m_width * m_bytesPerPixel;
    width = m_width;
    height = m_height;
    return true;
}

bool PvGrQtPainterBufferRenderer::shiftDC(int)
{
    return true;
}

namespace {

// Fills count pixels from p with the colour of palette index 256 in the buffer's format.
void fillPixels(unsigned char *p, int count, int bytesPerPixel, unsigned int color)
{
    switch (bytesPerPixel) {
    case 4: {
        // The incoming colour has red in its low byte, but the pixel word wants it in bits 16 to
        // 23, so red and blue change places and the alpha is set to opaque. 0x0000FF becomes
        // 0xFFFF0000.
        const std::uint32_t word =
                0xFF000000u | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
        std::uint32_t *w = reinterpret_cast<std::uint32_t *>(p);
        std::fill(w, w + count, word);
        break;
    }
    case 3:
        for (int i = 0; i < count; ++i, p += 3) {
            p[0] = static_cast<unsigned char>(color >> 16);
            p[1] = static_cast<unsigned char>(color >> 8);
            p[2] = static_cast<unsigned char>(color);
        }
        break;
    case 2: {
        const unsigned int v = rgb555(color);
        for (int i = 0; i < count; ++i, p += 2) {
            p[0] = static_cast<unsigned char>(v & 0xFF);
            p[1] = static_cast<unsigned char>(v >> 8);
        }
        break;
    }
    // One-byte pixels hold no colour value, so the given colour is not used and every byte is set
    // to 0xFF.
    default:
        std::fill(p, p + count, static_cast<unsigned char>(0xFF));
        break;
    }
}

} // namespace

bool PvGrQtPainterBufferRenderer::clear()
{
    PvGsDeviceImpl *device = gsDevice();
    if (!device || !m_pMemBits)
        return false;
    const unsigned int color = device->getRGBColor(256);
    // The row offset is computed in ptrdiff_t, because the product of row, width and pixel size
    // can exceed an int in a large buffer.
    for (int y = 0; y < m_height; ++y)
        fillPixels(m_pMemBits + static_cast<std::ptrdiff_t>(y) * m_width * m_bytesPerPixel, m_width,
                   m_bytesPerPixel, color);
    return true;
}

bool PvGrQtPainterBufferRenderer::clear(int x, int y, int width, int height)
{
    PvGsDeviceImpl *device = gsDevice();
    if (!device || !m_pMemBits)
        return false;
    // The corner is limited first, so the space left to its right and below it cannot be negative.
    // In a buffer 104 wide, x = 100 with a width of 20 leaves 4 pixels to fill.
    x = std::clamp(x, 0, m_width);
    y = std::clamp(y, 0, m_height);
    width = std::clamp(width, 0, m_width - x);
    height = std::clamp(height, 0, m_height - y);
    // The same colour as the whole buffer's clear: a part cleared must match the rest.
    const unsigned int color = device->getRGBColor(256);
    for (int row = y; row < y + height; ++row)
        fillPixels(m_pMemBits + (static_cast<std::ptrdiff_t>(row) * m_width + x) * m_bytesPerPixel,
                   width, m_bytesPerPixel, color);
    return true;
}

// ---- Painters and state ------------------------------------------------------------------------

PvQtPainterWrapper *PvGrQtPainterBufferRenderer::getPainter()
{
    // The draw mode decides between the two painters on every call, so a painter fetched before
    // setDrawMode may be the wrong one afterwards.
    if (!m_pDoubleBuffer)
        return nullptr;
    return (m_drawMode & kFrontBuffer) ? m_pDoubleBuffer->frontPainter()
                                       : m_pDoubleBuffer->memPainter();
}

HDC PvGrQtPainterBufferRenderer::getHDC()
{
    if (m_drawMode & kFrontBuffer)
        return m_pImagePainter;
    return m_pDoubleBuffer ? m_pDoubleBuffer->memPainter() : nullptr;
}

void PvGrQtPainterBufferRenderer::beginDraw(KtGsView *view)
{
    PvGrQtPainterRenderer::beginDraw(view);
    // The view must be stored before the next call, which reads the visible area from it.
    m_pView = view;
    prePareVirParam();
}

void PvGrQtPainterBufferRenderer::prePareVirParam()
{
    // With another kind of view the bounds, the pixel size and the rotation flag keep the values
    // of the previous drawing.
    PvGsViewImpl *view = dynamic_cast<PvGsViewImpl *>(m_pView);
    if (!view)
        return;
    KtGsDCRectDouble viewport;
    view->getViewport(viewport);
    if (PvDoDrawInfo *info = view->drawInfo()) {
        // The inner bounds are read right after this call because it brings them up to date for
        // the current transform.
        info->prePareCurScreenRectVir(info->drawingToDevice);
        m_visibleMinX = info->innerMin.x;
        m_visibleMaxX = info->innerMax.x;
        m_visibleMaxY = info->innerMax.y;
        m_visibleMinY = info->innerMin.y;
    }
    // The visible size divided by the viewport size gives drawing units per pixel. 1000 units over
    // 500 pixels make 2, 600 over 400 make 1.5, and the smaller one is kept so that fewer short
    // segments are dropped.
    const double sx = std::fabs((m_visibleMaxX - m_visibleMinX) / viewport.m_max.x);
    const double sy = std::fabs((m_visibleMaxY - m_visibleMinY) / viewport.m_max.y);
    m_pixelSize = std::min(sx, sy);
    // With off-diagonal terms in the matrix, polyline2d hands over to its rotated variant.
    m_rotated = (m_limitToDevice.classBits() & PvGrMatrix3d::kOffDiagonal) != 0;
}

unsigned int PvGrQtPainterBufferRenderer::setDrawMode(unsigned int mode)
{
    const unsigned int previous = PvGrQtPainterRenderer::setDrawMode(mode);
    // The surface keeps a draw mode of its own, so lines written through it would follow the old
    // mode without this call.
    if (m_pSurface)
        m_pSurface->setDrawMode(mode);
    return previous;
}

bool PvGrQtPainterBufferRenderer::useGDI(bool use)
{
    const bool previous = m_useGDI;
    m_useGDI = use;
    return previous;
}

void PvGrQtPainterBufferRenderer::setClipRgn(CGrPolygonRegion *region)
{
    PvGrQtPainterRenderer::setClipRgn(region);
    // The thin-line methods clip against m_clipBox and not against the region, so the box must
    // follow each change of the region.
    calPixelClipRgn();
}

void PvGrQtPainterBufferRenderer::calPixelClipRgn()
{
    CGrDCRect box;
    m_clipRegion.getRegionBox(box);
    // A box whose left side is beyond its right side means that the region gives no limits, and
    // the whole buffer is used.
    if (box.left > box.right) {
        m_clipBox = {0, 0, std::max(m_width - 1, 1), std::max(m_height - 1, 1)};
        return;
    }
    // Each side is held between 0 and the last pixel, because the surface writes straight into
    // memory. With a size of 104, -5 becomes 0 and 104 becomes 103.
    const auto limit = [](std::int64_t v, int size) -> std::int64_t {
        if (v < 0)
            return 0;
        if (v >= size)
            return size < 1 ? 0 : size - 1;
        return v;
    };
    m_clipBox = {limit(box.left, m_width), limit(box.top, m_height), limit(box.right, m_width),
                 limit(box.bottom, m_height)};
}

// ---- Thin lines --------------------------------------------------------------------------------

unsigned int PvGrQtPainterBufferRenderer::pixelPenColor() const
{
    return m_bytesPerPixel == 2 ? rgb555(m_penColor) : m_penColor;
}

// The gaps of a dotted line are painted and not left out. At 4 bytes a pixel they get the same
// word that clear writes, so they look like the cleared background. Without a device the gaps are
// opaque black.
unsigned int PvGrQtPainterBufferRenderer::gapColor() const
{
    PvGsDeviceImpl *device = gsDevice();
    const unsigned int c = device ? device->getRGBColor(256) : 0;
    const unsigned int pixel =
            m_bytesPerPixel == 2
                    ? rgb555(c)
                    : (0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    return pixel | 0xFF000000u;
}

bool PvGrQtPainterBufferRenderer::Polyline(const tagPOINT *points, int count, unsigned int color)
{
    if (!m_pSurface)
        return false;
    m_pSurface->Polyline(points, count, color);
    return true;
}

bool PvGrQtPainterBufferRenderer::PolyDotLine(const tagPOINT *points, int count, unsigned int color)
{
    if (!gsDevice() || !m_pSurface)
        return false;
    m_pSurface->PolyDotline(points, count, gapColor(), color);
    return true;
}

// A run of fewer than two points holds no line, so callers may flush at any time without checking
// the count first.
void PvGrQtPainterBufferRenderer::drawRun(const tagPOINT *points, int count)
{
    if (count < 2)
        return;
    if (m_drawMode & kHighlight)
        PolyDotLine(points, count, pixelPenColor());
    else
        Polyline(points, count, pixelPenColor());
}

// The buffer grows and does not shrink, and its contents are not carried over, so room must be
// reserved before the first point is stored. If the allocation fails, the old buffer stays in
// place and null is returned.
tagPOINT *PvGrQtPainterBufferRenderer::reserveRun(int count)
{
    if (count <= m_runCapacity && m_pRun)
        return m_pRun;
    tagPOINT *grown = new (std::nothrow) tagPOINT[static_cast<size_t>(count)];
    if (!grown)
        return nullptr;
    delete[] m_pRun;
    m_pRun = grown;
    m_runCapacity = count;
    return m_pRun;
}

// This decides between writing pixels directly and going through the painter. The direct way needs
// an opaque, solid pen one pixel wide and the memory buffer as target. In highlight mode the pen
// width does not matter.
bool PvGrQtPainterBufferRenderer::thinPath() const
{
    // Pixels written straight into the buffer cannot blend.
    return !(m_useGDI || m_alpha != 255 || (m_drawMode & kFrontBuffer) || m_penStyle != 0
             || (m_penWidth != 1 && !(m_drawMode & kHighlight)));
}

// The answer is 0 when the line lies wholly inside, 1 when nothing of it is visible, and 2 when it
// was shortened. Points are written to out for 0 and 2 alone. Callers end their run on 2, since
// the line may have left the box.
int PvGrQtPainterBufferRenderer::rectClip(double x1, double y1, double x2, double y2,
                                          tagPOINT *out) const
{
    const double left = static_cast<std::int32_t>(m_clipBox.left);
    const double top = static_cast<std::int32_t>(m_clipBox.top);
    const double right = static_cast<std::int32_t>(m_clipBox.right);
    const double bottom = static_cast<std::int32_t>(m_clipBox.bottom);
    const auto code = [&](double x, double y) {
        int c = 0;
        if (x < left)
            c |= 1;
        else if (x > right)
            c |= 2;
        if (y < top)
            c |= 4;
        else if (y > bottom)
            c |= 8;
        return c;
    };
    // One pass moves one end onto one border. An end needs at most two moves, so four passes do
    // the clipping and the fifth accepts the result.
    for (int pass = 0; pass < 5; ++pass) {
        const int c1 = code(x1, y1);
        const int c2 = code(x2, y2);
        // Both ends are beyond the same side. This test also protects the divisions below: once it
        // fails, the other end is not beyond the border in question, so the difference divided by
        // is not zero.
        if (c1 & c2)
            return 1;
        if (c1 == 0 && c2 == 0) {
            out[0] = {static_cast<LONG>(x1), static_cast<LONG>(y1)};
            out[1] = {static_cast<LONG>(x2), static_cast<LONG>(y2)};
            return pass == 0 ? 0 : 2;
        }
        const bool first = c1 != 0;
        double &x = first ? x1 : x2;
        double &y = first ? y1 : y2;
        const double ox = first ? x2 : x1;
        const double oy = first ? y2 : y1;
        const int c = first ? c1 : c2;
        if (c & 8) {
            // The end slides along the line to the border. For (0,0) to (10,20) with bottom = 10,
            // x changes by 0.5 * -10 from 10 to 5, and y is then set to exactly 10 so that the bit
            // is clear in the next pass.
            x += (ox - x) / (oy - y) * (bottom - y);
            y = bottom;
        } else if (c & 4) {
            x += (ox - x) / (oy - y) * (top - y);
            y = top;
        } else if (c & 2) {
            y += (oy - y) / (ox - x) * (right - x);
            x = right;
        } else {
            y += (oy - y) / (ox - x) * (left - x);
            x = left;
        }
    }
    return 1;
}

// Doubles are rounded before clipping, because rectClip cuts off the fraction when it writes its
// result.
int PvGrQtPainterBufferRenderer::clipPixelVect(const KtGePoint3d &a, const KtGePoint3d &b,
                                               tagPOINT *out) const
{
    return rectClip(roundForClip(a.x), roundForClip(a.y), roundForClip(b.x), roundForClip(b.y),
                    out);
}

int PvGrQtPainterBufferRenderer::clipPixelVect(const tagPOINT &a, const tagPOINT &b,
                                               tagPOINT *out) const
{
    return rectClip(a.x, a.y, b.x, b.y, out);
}

template <class T>
int PvGrQtPainterBufferRenderer::copyNeededPointsToBuffer(tagPOINT *out,
                                                          const PvGrPoint2d<T> *points, int count,
                                                          bool close)
{
    if (!out || !points || count <= 0)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const tagPOINT p = PvGrPoint2dToPoint(points[i]);
        // Points are compared after conversion to integers, so several close points that fall on
        // one pixel are stored once.
        if (n == 0 || p.x != out[n - 1].x || p.y != out[n - 1].y)
            out[n++] = p;
    }
    // Closing adds at most one point, so the buffer needs room for count + 1. The points (0,0),
    // (0,0), (5,0), (5,5) closed give four entries, the last one equal to the first.
    if (close && (out[0].x != out[n - 1].x || out[0].y != out[n - 1].y))
        out[n++] = out[0];
    return n;
}

// The template is defined in this source file, so the two types in use are instantiated here for
// callers elsewhere.
template int PvGrQtPainterBufferRenderer::copyNeededPointsToBuffer<int>(tagPOINT *,
                                                                        const PvGrPoint2d<int> *,
                                                                        int, bool);
template int PvGrQtPainterBufferRenderer::copyNeededPointsToBuffer<double>(
        tagPOINT *, const PvGrPoint2d<double> *, int, bool);

// The thin path collects connected visible segments in a run and draws them with one call. It
// leaves out segments shorter than a pixel, clips those that cross the visible area, and breaks
// the run wherever the line leaves it.
template <class T>
bool PvGrQtPainterBufferRenderer::polyline2d(const PvGrPoint2d<T> *points, int count, bool close)
{
    if (!points || count <= 0)
        return false;
    if (!thinPath() || (m_drawMode & kNoClip)) {
        tagPOINT *buffer = reservePoints(count + 1);
        if (!buffer)
            return false;
        const int n = copyNeededPointsToBuffer(buffer, points, count, close);
        if (!thinPath())
            return PvGrQtPainterRenderer::polylineOut(static_cast<const tagPOINT *>(buffer), n);
        drawRun(buffer, n);
        return true;
    }
    if (m_rotated)
        return polyline2dRotated(points, count, close);

    // A closed line has one segment more, from the last point back to the first, and the index
    // modulo count supplies its end.
    const int segments = close ? count : count - 1;
    // Every segment adds at most two points to the run.
    tagPOINT *run = reserveRun(2 * std::max(segments, 1) + 2);
    if (!run)
        return false;
    const auto visible = [&](double x, double y) {
        return outcode(x, y, m_visibleMinX, m_visibleMaxX, m_visibleMinY, m_visibleMaxY);
    };
    const auto drawSingle = [&]() {
        const double x = points[0].x, y = points[0].y;
        if (visible(x, y) == 0 && m_pSurface) {
            const tagPOINT p = PvGrPoint2dToPoint(points[0]);
            m_pSurface->PointOut(p.x, p.y, pixelPenColor());
        }
    };
    if (segments < 1) {
        drawSingle();
        return true;
    }
    PointRun r;
    const auto flush = [&]() {
        drawRun(run, r.count);
        r.count = 0;
    };
    // This is the index of the last point that was not skipped, where the current segment starts.
    int kept = 0;
    double ax = points[0].x, ay = points[0].y;
    int aCode = visible(ax, ay);
    bool drewSegment = false;
    for (int i = 1; i <= segments; ++i) {
        const PvGrPoint2d<T> &pb = points[i % count];
        const double bx = pb.x, by = pb.y;
        // A skipped point does not move the start, so short steps add up. With a pixel size of 1
        // and x at 0, 0.4, 0.8 and 1.2, the first two steps are dropped and one segment from 0 to
        // 1.2 remains.
        if (std::fabs(bx - ax) + std::fabs(by - ay) <= m_pixelSize)
            continue;
        drewSegment = true;
        const int bCode = visible(bx, by);
        // With both ends in the visible area no clipping is needed, which is the cheap and common
        // case.
        if (aCode == 0 && bCode == 0) {
            r.setLastOrAppend(run, PvGrPoint2dToPoint(points[kept]));
            run[r.count++] = PvGrPoint2dToPoint(pb);
        } else if (aCode & bCode) {
            flush();
        } else {
            const PvGrPoint2d<double> da = m_limitToDevice * PvGrPoint2d<double>{ax, ay};
            const PvGrPoint2d<double> db = m_limitToDevice * PvGrPoint2d<double>{bx, by};
            const double v[4] = {limitDevice(da.x), limitDevice(da.y), limitDevice(db.x),
                                 limitDevice(db.y)};
            tagPOINT clipped[2];
            int result;
            // A coordinate cut off at the limit would change the direction of the line, so such a
            // segment is clipped again from its full coordinates.
            if (atLimit(v[0]) || atLimit(v[1]) || atLimit(v[2]) || atLimit(v[3]))
                result = clipPixelVect(m_limitToDevice * KtGePoint3d(ax, ay, 0.0),
                                       m_limitToDevice * KtGePoint3d(bx, by, 0.0), clipped);
            else
                result = rectClip(v[0], v[1], v[2], v[3], clipped);
            if (result == 1) {
                flush();
            } else {
                // An earlier segment that ended outside has already flushed the run, so a run that
                // is not empty really ends at this start point.
                r.setLastOrAppend(run, clipped[0]);
                run[r.count++] = clipped[1];
                if (result == 2)
                    flush();
            }
        }
        kept = i % count;
        ax = bx;
        ay = by;
        aCode = bCode;
    }
    flush();
    // All points lay within a pixel of the first, so the line is shown as a single dot instead of
    // vanishing.
    if (!drewSegment)
        drawSingle();
    return true;
}

// The transform is applied to both ends of each segment before clipping, with no shortcut by
// visible area, since the bounds are used here just to test a single point.
template <class T>
bool PvGrQtPainterBufferRenderer::polyline2dRotated(const PvGrPoint2d<T> *points, int count,
                                                    bool close)
{
    const int segments = close ? count : count - 1;
    tagPOINT *run = reserveRun(2 * std::max(segments, 1) + 2);
    if (!run)
        return false;
    const auto visible = [&](double x, double y) {
        return outcode(x, y, m_visibleMinX, m_visibleMaxX, m_visibleMinY, m_visibleMaxY);
    };
    const auto drawSingle = [&]() {
        if (visible(points[0].x, points[0].y) == 0 && m_pSurface) {
            const KtGePoint3d p = m_limitToDevice * KtGePoint3d(points[0].x, points[0].y, 0.0);
            m_pSurface->PointOut(static_cast<int>(p.x), static_cast<int>(p.y), pixelPenColor());
        }
    };
    if (segments < 1) {
        drawSingle();
        return true;
    }
    PointRun r;
    const auto flush = [&]() {
        drawRun(run, r.count);
        r.count = 0;
    };
    double ax = points[0].x, ay = points[0].y;
    KtGePoint3d da = m_limitToDevice * KtGePoint3d(ax, ay, 0.0);
    bool drewSegment = false;
    for (int i = 1; i <= segments; ++i) {
        const PvGrPoint2d<T> &pb = points[i % count];
        const double bx = pb.x, by = pb.y;
        if (std::fabs(bx - ax) + std::fabs(by - ay) <= m_pixelSize)
            continue;
        drewSegment = true;
        const KtGePoint3d db = m_limitToDevice * KtGePoint3d(bx, by, 0.0);
        tagPOINT clipped[2];
        const int result = clipPixelVect(da, db, clipped);
        if (result == 1) {
            flush();
        } else {
            r.setLastOrAppend(run, clipped[0]);
            run[r.count++] = clipped[1];
            if (result == 2)
                flush();
        }
        ax = bx;
        ay = by;
        // The transformed end is reused as the next start, which saves a second multiplication. It
        // must change together with ax and ay, so a skipped point leaves all three as they were.
        da = db;
    }
    flush();
    if (!drewSegment)
        drawSingle();
    return true;
}

bool PvGrQtPainterBufferRenderer::polylineOut(const PvGrPoint2d<int> *points, int count, bool close)
{
    return polyline2d(points, count, close);
}

bool PvGrQtPainterBufferRenderer::polylineOut(const PvGrPoint2d<double> *points, int count,
                                              bool close)
{
    return polyline2d(points, count, close);
}

bool PvGrQtPainterBufferRenderer::polylineOut(const KtGePoint3d *points, int count, bool close)
{
    // This check comes before the test for null points, so whatever the base class does with such
    // input applies in these modes.
    if ((m_drawMode & kNoClip) || !thinPath())
        return PvGrBaseRenderer::polylineOut(points, count, close);
    if (!points || count <= 0)
        return false;
    const int segments = close ? count : count - 1;
    if (segments < 1)
        return true; // a single point draws nothing here
    tagPOINT *run = reserveRun(2 * segments + 2);
    if (!run)
        return false;
    PointRun r;
    // Points go from model to device space one segment at a time. Nothing is skipped for being
    // short, because the pixel size belongs to the two-dimensional drawing coordinates.
    for (int i = 0; i < segments; ++i) {
        tagPOINT clipped[2];
        const int result = clipPixelVect(m_modelToDevice * points[i],
                                         m_modelToDevice * points[(i + 1) % count], clipped);
        if (result == 1) {
            drawRun(run, r.count);
            r.count = 0;
            continue;
        }
        r.setLastOrAppend(run, clipped[0]);
        run[r.count++] = clipped[1];
        if (result == 2) {
            drawRun(run, r.count);
            r.count = 0;
        }
    }
    drawRun(run, r.count);
    return true;
}

bool PvGrQtPainterBufferRenderer::polylineOut(const tagPOINT *points, int count)
{
    if (!thinPath())
        return PvGrQtPainterRenderer::polylineOut(points, count);
    if (!points || count <= 0)
        return false;
    // Without clipping the caller's own array is drawn directly, so the caller must make sure that
    // its points lie within the buffer.
    if (m_drawMode & kNoClip) {
        drawRun(points, count);
        return true;
    }
    if (count < 2)
        return true;
    // There are count - 1 segments that add at most two points each, so twice the count is enough.
    tagPOINT *run = reserveRun(2 * count);
    if (!run)
        return false;
    PointRun r;
    for (int i = 0; i + 1 < count; ++i) {
        tagPOINT clipped[2];
        const int result = clipPixelVect(points[i], points[i + 1], clipped);
        if (result == 1) {
            drawRun(run, r.count);
            r.count = 0;
            continue;
        }
        r.setLastOrAppend(run, clipped[0]);
        run[r.count++] = clipped[1];
        if (result == 2) {
            drawRun(run, r.count);
            r.count = 0;
        }
    }
    drawRun(run, r.count);
    return true;
}

// A point that falls outside the clip box, or that finds no surface, is left out, and the answer
// is still true.
bool PvGrQtPainterBufferRenderer::pointOut(const tagPOINT &point)
{
    if (m_useGDI || (m_drawMode & kFrontBuffer) || (!(m_drawMode & kHighlight) && m_penWidth != 1))
        return PvGrQtPainterRenderer::pointOut(point);
    if (point.x >= m_clipBox.left && point.x < m_clipBox.right && point.y >= m_clipBox.top
        && point.y < m_clipBox.bottom && m_pSurface)
        m_pSurface->PointOut(point.x, point.y, pixelPenColor());
    return true;
}

template <class T>
bool PvGrQtPainterBufferRenderer::polygon2d(const PvGrPoint2d<T> *points, int count, bool noEdge)
{
    if (!points || count <= 0)
        return false;
    // No closing point is added for a polygon, so room for count points is enough. The filling is
    // done by the painter, whatever the pen is.
    tagPOINT *buffer = reservePoints(count);
    if (!buffer)
        return false;
    const int n = copyNeededPointsToBuffer(buffer, points, count, false);
    return PvGrQtPainterRenderer::polygonOut(static_cast<const tagPOINT *>(buffer), n, noEdge);
}

bool PvGrQtPainterBufferRenderer::polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge)
{
    return polygon2d(points, count, noEdge);
}

bool PvGrQtPainterBufferRenderer::polygonOut(const PvGrPoint2d<double> *points, int count,
                                             bool noEdge)
{
    return polygon2d(points, count, noEdge);
}

bool PvGrQtPainterBufferRenderer::imageout(const PvGrPoint2d<int> &position, PvGrImage &image)
{
    PvGrImageImp *imp = image.imp();
    // This exit comes before the first flip, so the two flips below stay paired.
    if (!imp)
        return true;
    image.flipImage();
    PvQtPainterWrapper *p = painter();
    // Each row must hold at least 4 bytes a pixel, so an image 10 wide needs 40. An image that
    // does not qualify is not drawn, but it is still flipped back.
    if (imp->m_pData && p && imp->m_width > 0 && imp->m_height > 0
        && imp->m_rowBytes >= imp->m_width * 4) {
        // The QImage uses the image's memory without copying it, so the data must stay in place
        // until drawImage has returned. This is why the flip back comes after this block.
        QImage wrapped(imp->m_pData, imp->m_width, imp->m_height, imp->m_rowBytes,
                       QImage::Format_ARGB32_Premultiplied);
        // A QRect made from two points includes both corners, hence the -1: position 5 with width
        // 10 covers 5 to 14, and the picture is not scaled.
        QRect target(QPoint(position.x, position.y),
                     QPoint(position.x + imp->m_width - 1, position.y + imp->m_height - 1));
        p->drawImage(target, wrapped);
    }
    // Back to the image's own order: the next replay draws the same picture.
    image.flipImage();
    return true;
}
