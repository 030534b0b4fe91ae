// Thin lines, dotted lines and points written straight into pixel memory.

#include "CGrDrawSurface.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Calls plot(x, y) for every pixel of the segment in the order the surfaces draw it: the
// special runs from the first end, the general line from the end with the smaller major
// coordinate, so that a segment gives the same pixels either way round.
template <class F> void forEachSegmentPixel(int x1, int y1, int x2, int y2, F &&plot)
{
    int dx = x2 - x1;
    int dy = y2 - y1;
    // Horizontal, vertical and exact 45-degree runs, and the single point, need no error term:
    // each step moves by the signs sx and sy. For a point both signs and n are 0, so the loop
    // plots it once.
    if (dx == 0 || dy == 0 || dx == dy || dx == -dy) {
        const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
        const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        // n is the number of steps, not of pixels; the loops include both ends, so dx = 3 gives 4
        // pixels.
        const int n = std::abs(dx != 0 ? dx : dy);
        for (int i = 0; i <= n; ++i)
            plot(x1 + i * sx, y1 + i * sy);
        return;
    }
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    if (adx > ady) {
        // After the swap x runs upward. The sign of dy must turn with it, while dx is not read
        // again and may stay stale. With a fixed starting end, ties (e == 0) break the same way
        // for both directions.
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dy = -dy;
        }
        const int sy = dy < 0 ? -1 : 1;
        int y = y1;
        plot(x1, y);
        // e is the scaled distance that decides when y steps. From (0,0) to (5,2) it starts at 4 -
        // 5 = -1 and then runs 3, -3, 1, -5, -1, so y steps at x = 2 and x = 4 and the line ends
        // exactly on (5,2).
        int e = 2 * ady - adx;
        for (int x = x1 + 1; x <= x2; ++x) {
            if (e >= 0) {
                y += sy;
                e += 2 * ady - 2 * adx;
            } else {
                e += 2 * ady;
            }
            plot(x, y);
        }
    } else {
        // The steep case mirrors the flat one with x and y exchanged: y advances by one per pixel
        // and x follows the error term. From (3,0) to (1,5) the x values are 3, 3, 2, 2, 1, 1.
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
        }
        const int sx = dx < 0 ? -1 : 1;
        int x = x1;
        plot(x, y1);
        int e = 2 * adx - ady;
        for (int y = y1 + 1; y <= y2; ++y) {
            if (e >= 0) {
                x += sx;
                e += 2 * adx - 2 * ady;
            } else {
                e += 2 * adx;
            }
            plot(x, y);
        }
    }
}

} // namespace

// The surface keeps the caller's pointer and copies no pixels, so the buffer must outlive it. Rows
// follow each other without padding, as the stride is exactly width * bytesPerPixel; the 32-bit
// surface relies on this when it indexes by m_width.
CGrDrawSurface::CGrDrawSurface(unsigned char *buffer, int width, int height, int bytesPerPixel)
    : m_yDirection(1),
      m_rowStride(width * bytesPerPixel),
      m_bytesPerPixel(bytesPerPixel),
      m_pCurrent(buffer),
      m_xStep(0),
      m_width(width),
      m_height(height),
      m_pBuffer(buffer),
      m_drawMode(0)
{}

CGrDrawSurface::~CGrDrawSurface() = default;

// Pixels here take the colour as the caller gave it. The parameter is a reference so that a
// surface with another pixel layout can rewrite the colour once, before a line is drawn.
void CGrDrawSurface::PrePareClr(unsigned int &) {}

void CGrDrawSurface::SetPos(int x, int y)
{
    // The casts come before the products, so that the offsets are computed in pointer width and
    // not in int. Nothing is checked here: the callers test the point with isOnSurface first.
    m_pCurrent = m_pBuffer + static_cast<std::ptrdiff_t>(y) * m_rowStride
                 + static_cast<std::ptrdiff_t>(x) * m_bytesPerPixel;
}

void CGrDrawSurface::SetXDirection(int direction)
{
    // The step is in bytes, since m_pCurrent is a byte pointer: direction -1 at 3 bytes per pixel
    // gives -3.
    m_xStep = static_cast<std::ptrdiff_t>(direction) * m_bytesPerPixel;
}

// Writes at m_pCurrent and leaves it there; moving on is up to the caller. In XOR mode a second
// write of the same colour restores the old pixel.
void CGrDrawSurface::SetPixel(unsigned int color)
{
    unsigned char *p = m_pCurrent;
    const bool xorMode = isXorMode();
    switch (m_bytesPerPixel) {
    case 1:
        if (xorMode)
            p[0] ^= static_cast<unsigned char>(color);
        else
            p[0] = static_cast<unsigned char>(color);
        break;
    case 2: {
        // The low 16 bits of the colour are the pixel value as it stands, with no channel
        // conversion. The bytes go in and out one by one, low byte first, so 0x1234 is stored as
        // 34 12 on any host.
        const std::uint16_t v = static_cast<std::uint16_t>(color);
        std::uint16_t old = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        const std::uint16_t out = xorMode ? static_cast<std::uint16_t>(old ^ v) : v;
        p[0] = static_cast<unsigned char>(out & 0xFF);
        p[1] = static_cast<unsigned char>(out >> 8);
        break;
    }
    // Every width other than 1 and 2 lands here and touches three bytes: 0x00102030 is stored as
    // 10 20 30.
    default: {
        // A 0x00BBGGRR word is stored blue, green, red; a fourth byte stays as it was.
        const unsigned char b = static_cast<unsigned char>(color >> 16);
        const unsigned char g = static_cast<unsigned char>(color >> 8);
        const unsigned char r = static_cast<unsigned char>(color);
        if (xorMode) {
            p[0] ^= b;
            p[1] ^= g;
            p[2] ^= r;
        } else {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
        break;
    }
    }
}

// dx is a signed distance, so the run covers |dx| + 1 pixels from x. The pointer ends one step
// past the last pixel and is not read there; the next SetPos places it anew.
void CGrDrawSurface::HorizontalLineDraw(int x, int y, int dx, int, unsigned int color)
{
    SetPos(x, y);
    SetXDirection(dx > 0 ? 1 : -1);
    const int n = std::abs(dx);
    for (int i = 0; i <= n; ++i) {
        SetPixel(color);
        m_pCurrent += m_xStep;
    }
}

void CGrDrawSurface::VerticalLineDraw(int x, int y, int, int dy, unsigned int color)
{
    SetPos(x, y);
    // A zero dy picks -1, which does no harm: the loop then writes one pixel before the first step
    // counts.
    m_yDirection = dy > 0 ? 1 : -1;
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(m_yDirection) * m_rowStride;
    const int n = std::abs(dy);
    for (int i = 0; i <= n; ++i) {
        SetPixel(color);
        m_pCurrent += step;
    }
}

void CGrDrawSurface::DiagonalLineDraw(int x, int y, int dx, int dy, unsigned int color)
{
    SetPos(x, y);
    SetXDirection(dx > 0 ? 1 : -1);
    m_yDirection = dy > 0 ? 1 : -1;
    // One addition moves both ways. At 100 pixels of 3 bytes the stride is 300, so right with
    // growing y is +303 and right with falling y is -297.
    const std::ptrdiff_t step = m_xStep + static_cast<std::ptrdiff_t>(m_yDirection) * m_rowStride;
    // Only dx sets the length, so the caller must pass |dx| == |dy|, which drawSegment checks.
    const int n = std::abs(dx);
    for (int i = 0; i <= n; ++i) {
        SetPixel(color);
        m_pCurrent += step;
    }
}

// Follows the same error steps as the general part of forEachSegmentPixel, but moves a pointer
// instead of computing each address. Change both together, or solid and dotted lines between the
// same ends will cover different pixels.
void CGrDrawSurface::drawGeneralLine(int x1, int y1, int x2, int y2, unsigned int color)
{
    int dx = x2 - x1;
    int dy = y2 - y1;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    if (adx > ady) {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dy = -dy;
        }
        SetXDirection(1);
        m_yDirection = dy < 0 ? -1 : 1;
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(m_yDirection) * m_rowStride;
        SetPos(x1, y1);
        SetPixel(color);
        int e = 2 * ady - adx;
        for (int x = x1 + 1; x <= x2; ++x) {
            // The major step happens for each pixel; the row is added only when the error term
            // asks for it.
            m_pCurrent += m_xStep;
            if (e >= 0) {
                m_pCurrent += row;
                e += 2 * ady - 2 * adx;
            } else {
                e += 2 * ady;
            }
            SetPixel(color);
        }
    } else {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
        }
        // The swap has made dy positive, so rows are always added here and only the x direction
        // can be negative.
        m_yDirection = 1;
        SetXDirection(dx < 0 ? -1 : 1);
        SetPos(x1, y1);
        SetPixel(color);
        int e = 2 * adx - ady;
        for (int y = y1 + 1; y <= y2; ++y) {
            m_pCurrent += m_rowStride;
            if (e >= 0) {
                m_pCurrent += m_xStep;
                e += 2 * adx - 2 * ady;
            } else {
                e += 2 * adx;
            }
            SetPixel(color);
        }
    }
}

void CGrDrawSurface::drawSegment(int x1, int y1, int x2, int y2, unsigned int color)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // The order of the tests matters for a single point: with dx and dy both 0 it goes to the
    // vertical run, which writes one pixel.
    if (dx == 0)
        VerticalLineDraw(x1, y1, 0, dy, color);
    else if (dy == 0)
        HorizontalLineDraw(x1, y1, dx, 0, color);
    else if (dx == dy || dx == -dy)
        DiagonalLineDraw(x1, y1, dx, dy, color);
    else
        drawGeneralLine(x1, y1, x2, y2, color);
}

void CGrDrawSurface::LineDraw(int x1, int y1, int x2, int y2, unsigned int color)
{
    // Lines are not clipped: one end off the surface drops the whole line. With both ends on it,
    // the pixels between stay in the box the ends span, so the drawing loops need no bounds tests.
    if (!isOnSurface(x1, y1) || !isOnSurface(x2, y2))
        return;
    PrePareClr(color);
    drawSegment(x1, y1, x2, y2, color);
}

void CGrDrawSurface::Polyline(const tagPOINT *points, int count, unsigned int color)
{
    if (!points || count <= 0)
        return;
    // Handed on before PrePareClr, because LineDraw prepares the colour itself. Preparing twice
    // would swap red and blue back on the 32-bit surface.
    if (count == 2) {
        LineDraw(points[0].x, points[0].y, points[1].x, points[1].y, color);
        return;
    }
    PrePareClr(color);
    if (count == 1) {
        if (isOnSurface(points[0].x, points[0].y)) {
            SetPos(points[0].x, points[0].y);
            SetPixel(color);
        }
        return;
    }
    // start is the last vertex on the surface. Leading vertices off it are passed over, and a
    // later one off it is left out, so that its neighbours are joined directly: for A on, B off, C
    // on the line A to C is drawn.
    tagPOINT start = points[0];
    for (int i = 1; i < count; ++i) {
        const tagPOINT &end = points[i];
        if (!isOnSurface(start.x, start.y)) {
            start = end;
            continue;
        }
        if (!isOnSurface(end.x, end.y))
            continue;
        drawSegment(start.x, start.y, end.x, end.y, color);
        start = end;
    }
}

void CGrDrawSurface::PointOut(int x, int y, unsigned int color)
{
    if (!isOnSurface(x, y))
        return;
    SetPos(x, y);
    SetPixel(color);
}

// The dot pattern in progress. counter runs from 0 to 5, and starting at 0 opens a line with the
// line colour.
struct CGrDrawSurface::DotState
{
    unsigned int gap;
    unsigned int line;
    int counter;
};

void CGrDrawSurface::dotSegment(int x1, int y1, int x2, int y2, DotState &state)
{
    forEachSegmentPixel(x1, y1, x2, y2, [&](int x, int y) {
        SetPos(x, y);
        // Gap pixels are written too, in their own colour: eight pixels from counter 0 come out as
        // three line, three gap, two line. state is a reference, so the next segment goes on where
        // this one stopped.
        SetPixel(state.counter < 3 ? state.line : state.gap);
        state.counter = state.counter == 5 ? 0 : state.counter + 1;
    });
}

void CGrDrawSurface::DrawDotLine(int x1, int y1, int x2, int y2, unsigned int gapColor,
                                 unsigned int lineColor)
{
    if (!isOnSurface(x1, y1) || !isOnSurface(x2, y2))
        return;
    PrePareClr(lineColor);
    DotState state{gapColor, lineColor, 0};
    dotSegment(x1, y1, x2, y2, state);
}

void CGrDrawSurface::PolyDotline(const tagPOINT *points, int count, unsigned int gapColor,
                                 unsigned int lineColor)
{
    if (!points || count <= 0)
        return;
    if (count == 2) {
        DrawDotLine(points[0].x, points[0].y, points[1].x, points[1].y, gapColor, lineColor);
        return;
    }
    PrePareClr(lineColor);
    if (count == 1) {
        if (isOnSurface(points[0].x, points[0].y)) {
            SetPos(points[0].x, points[0].y);
            SetPixel(lineColor);
        }
        return;
    }
    // One state serves the whole chain, so the pattern does not restart at the vertices.
    DotState state{gapColor, lineColor, 0};
    tagPOINT start = points[0];
    for (int i = 1; i < count; ++i) {
        const tagPOINT &end = points[i];
        if (!isOnSurface(start.x, start.y)) {
            start = end;
            continue;
        }
        if (!isOnSurface(end.x, end.y))
            continue;
        // Only the first segment may be a single pixel; later ones would repeat their vertex.
        if (i == 1 || start.x != end.x || start.y != end.y)
            dotSegment(start.x, start.y, end.x, end.y, state);
        start = end;
    }
}

// The 32-bit surface.

CGrDrawSurfaceFor4ByteDepth::CGrDrawSurfaceFor4ByteDepth(unsigned char *buffer, int width,
                                                         int height)
    : CGrDrawSurface(buffer, width, height, 4)
{}

CGrDrawSurfaceFor4ByteDepth::~CGrDrawSurfaceFor4ByteDepth() = default;

void CGrDrawSurfaceFor4ByteDepth::PrePareClr(unsigned int &color)
{
    // Turns 0x00BBGGRR into an opaque 0xAARRGGBB word: 0x00102030 becomes 0xFF302010. The caller's
    // top byte is dropped.
    color = 0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

void CGrDrawSurfaceFor4ByteDepth::SetPos(int x, int y)
{
    m_pCurrent = m_pBuffer + static_cast<std::ptrdiff_t>(y) * m_rowStride
                 + static_cast<std::ptrdiff_t>(x) * 4;
}

void CGrDrawSurfaceFor4ByteDepth::SetXDirection(int direction)
{
    // Takes 1 as rightward and any other value as leftward; unlike the base, it does not scale the
    // step by direction.
    m_xStep = direction == 1 ? 4 : -4;
}

void CGrDrawSurfaceFor4ByteDepth::SetPixel(unsigned int color)
{
    std::uint32_t *p = reinterpret_cast<std::uint32_t *>(m_pCurrent);
    // XOR works on the colour channels only: the alpha byte stays opaque, so that drawing the
    // same thing twice gives the pixels back bit for bit.
    if (isXorMode())
        *p ^= color & 0x00FFFFFFu;
    else
        *p = color;
}

void CGrDrawSurfaceFor4ByteDepth::PointOut(int x, int y, unsigned int color)
{
    if (!isOnSurface(x, y))
        return;
    PrePareClr(color);
    if (isXorMode()) {
        SetPos(x, y);
        SetPixel(color);
        return;
    }
    // Indexing whole pixels by y * m_width + x reaches the same address as SetPos, as a row is
    // exactly m_width words.
    reinterpret_cast<std::uint32_t *>(m_pBuffer)[static_cast<std::ptrdiff_t>(y) * m_width + x] =
            color;
}

void CGrDrawSurfaceFor4ByteDepth::HorizontalLineDraw(int x, int y, int dx, int dy,
                                                     unsigned int color)
{
    // The base loop goes pixel by pixel through SetPixel; the plain store below would overwrite
    // instead of combining.
    if (isXorMode()) {
        CGrDrawSurface::HorizontalLineDraw(x, y, dx, dy, color);
        return;
    }
    // The order of plain stores does not show, so the run always goes from its left end: x = 10
    // with dx = -4 fills 6 to 10.
    const int from = dx < 0 ? x + dx : x;
    std::uint32_t *p = reinterpret_cast<std::uint32_t *>(m_pBuffer)
                       + static_cast<std::ptrdiff_t>(y) * m_width + from;
    const int n = std::abs(dx);
    for (int i = 0; i <= n; ++i)
        p[i] = color;
}

void CGrDrawSurfaceFor4ByteDepth::VerticalLineDraw(int x, int y, int, int dy, unsigned int color)
{
    m_yDirection = dy > 0 ? 1 : -1;
    // The step counts pixels, not bytes, since p points to 32-bit words. m_pCurrent stays
    // untouched here.
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(m_yDirection) * m_width;
    std::uint32_t *p = reinterpret_cast<std::uint32_t *>(m_pBuffer)
                       + static_cast<std::ptrdiff_t>(y) * m_width + x;
    const int n = std::abs(dy);
    // The mode is tested once, outside the loops, and both loops visit the same pixels.
    if (isXorMode()) {
        for (int i = 0; i <= n; ++i, p += step)
            *p ^= color & 0x00FFFFFFu;
    } else {
        for (int i = 0; i <= n; ++i, p += step)
            *p = color;
    }
}

void CGrDrawSurfaceFor4ByteDepth::DiagonalLineDraw(int x, int y, int dx, int dy, unsigned int color)
{
    m_yDirection = dy > 0 ? 1 : -1;
    // On a surface 100 wide, right with growing y is +101 and right with falling y is -99.
    const std::ptrdiff_t step =
            (dx > 0 ? 1 : -1) + static_cast<std::ptrdiff_t>(m_yDirection) * m_width;
    std::uint32_t *p = reinterpret_cast<std::uint32_t *>(m_pBuffer)
                       + static_cast<std::ptrdiff_t>(y) * m_width + x;
    const int n = std::abs(dx);
    if (isXorMode()) {
        for (int i = 0; i <= n; ++i, p += step)
            *p ^= color & 0x00FFFFFFu;
    } else {
        for (int i = 0; i <= n; ++i, p += step)
            *p = color;
    }
}

// Expects a prepared colour and both ends on the surface. The general part below stores without
// looking at the XOR mode, so LineDraw and Polyline come this way only when that mode is off.
void CGrDrawSurfaceFor4ByteDepth::quickSegment(int x1, int y1, int x2, int y2, unsigned int color)
{
    int dx = x2 - x1;
    int dy = y2 - y1;
    if (dx == 0) {
        VerticalLineDraw(x1, y1, 0, dy, color);
        return;
    }
    if (dy == 0) {
        HorizontalLineDraw(x1, y1, dx, 0, color);
        return;
    }
    if (dx == dy || dx == -dy) {
        DiagonalLineDraw(x1, y1, dx, dy, color);
        return;
    }
    std::uint32_t *const base = reinterpret_cast<std::uint32_t *>(m_pBuffer);
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    if (adx > ady) {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dy = -dy;
        }
        // The sign of the row step stands in for m_yDirection; the error steps match
        // drawGeneralLine, so both routes cover the same pixels.
        const std::ptrdiff_t row = dy < 0 ? -m_width : m_width;
        std::uint32_t *p = base + static_cast<std::ptrdiff_t>(y1) * m_width + x1;
        *p = color;
        int e = 2 * ady - adx;
        for (int x = x1 + 1; x <= x2; ++x) {
            ++p;
            if (e >= 0) {
                p += row;
                e += 2 * ady - 2 * adx;
            } else {
                e += 2 * ady;
            }
            *p = color;
        }
    } else {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
        }
        const std::ptrdiff_t col = dx < 0 ? -1 : 1;
        std::uint32_t *p = base + static_cast<std::ptrdiff_t>(y1) * m_width + x1;
        *p = color;
        int e = 2 * adx - ady;
        for (int y = y1 + 1; y <= y2; ++y) {
            p += m_width;
            if (e >= 0) {
                p += col;
                e += 2 * adx - 2 * ady;
            } else {
                e += 2 * adx;
            }
            *p = color;
        }
    }
}

void CGrDrawSurfaceFor4ByteDepth::QuickModeLineDraw(int x1, int y1, int x2, int y2,
                                                    unsigned int color)
{
    if (!isOnSurface(x1, y1) || !isOnSurface(x2, y2))
        return;
    PrePareClr(color);
    quickSegment(x1, y1, x2, y2, color);
}

void CGrDrawSurfaceFor4ByteDepth::QuickModePolyline(const tagPOINT *points, int count,
                                                    unsigned int color)
{
    if (!points || count <= 0)
        return;
    // Goes out before the colour is prepared, since QuickModeLineDraw does that itself.
    if (count == 2) {
        QuickModeLineDraw(points[0].x, points[0].y, points[1].x, points[1].y, color);
        return;
    }
    PrePareClr(color);
    if (count == 1) {
        if (isOnSurface(points[0].x, points[0].y))
            reinterpret_cast<std::uint32_t *>(
                    m_pBuffer)[static_cast<std::ptrdiff_t>(points[0].y) * m_width + points[0].x] =
                    color;
        return;
    }
    // Vertices off the surface are treated as in the base Polyline, so switching the draw mode
    // does not change which segments are drawn.
    tagPOINT start = points[0];
    for (int i = 1; i < count; ++i) {
        const tagPOINT &end = points[i];
        if (!isOnSurface(start.x, start.y)) {
            start = end;
            continue;
        }
        if (!isOnSurface(end.x, end.y))
            continue;
        quickSegment(start.x, start.y, end.x, end.y, color);
        start = end;
    }
}

void CGrDrawSurfaceFor4ByteDepth::Polyline(const tagPOINT *points, int count, unsigned int color)
{
    // Both routes get the colour unprepared and convert it themselves, so it must not be prepared
    // here.
    if (isXorMode())
        CGrDrawSurface::Polyline(points, count, color);
    else
        QuickModePolyline(points, count, color);
}

void CGrDrawSurfaceFor4ByteDepth::LineDraw(int x1, int y1, int x2, int y2, unsigned int color)
{
    if (isXorMode())
        CGrDrawSurface::LineDraw(x1, y1, x2, y2, color);
    else
        QuickModeLineDraw(x1, y1, x2, y2, color);
}
