// Software rasterisers of one-pixel lines, dotted lines and points over a block of pixel memory.
#pragma once

#include "PvGraphicsExport.h"
#include "PvWin32Types.h"

#include <cstddef>

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

/// Writes thin lines and points straight into pixel memory of 1, 2, 3 or 4 bytes a pixel, rows
/// from the top, through the virtual pixel writer. Nothing is clipped: a segment with an end
/// off the surface is not drawn at all. The memory is not owned. Colours arrive as 0x00BBGGRR
/// words and are turned into the pixel format by PrePareClr; bit 2 of the draw mode selects XOR.
class PVGRAPHICS_EXPORT CGrDrawSurface
{
public:
    /// Bit of the draw mode that selects XOR writing.
    static constexpr unsigned int kXorMode = 2;

    /// A surface over width × height pixels of bytesPerPixel bytes, rows of width ×
    /// bytesPerPixel bytes from the top row at buffer, in copy mode.
    CGrDrawSurface(unsigned char *buffer, int width, int height, int bytesPerPixel);
    virtual ~CGrDrawSurface();
    CGrDrawSurface(const CGrDrawSurface &) = delete;
    CGrDrawSurface &operator=(const CGrDrawSurface &) = delete;

    /// The connected line through count points; vertices off the surface are left out.
    virtual void Polyline(const tagPOINT *points, int count, unsigned int color);
    /// One pixel, when it lies on the surface.
    virtual void PointOut(int x, int y, unsigned int color);
    /// One segment, both ends included; nothing when an end lies off the surface.
    virtual void LineDraw(int x1, int y1, int x2, int y2, unsigned int color);
    /// The runs from (x, y) to (x + dx, y + dy) of the three special directions; the colour is
    /// prepared and both ends are on the surface.
    virtual void HorizontalLineDraw(int x, int y, int dx, int dy, unsigned int color);
    virtual void VerticalLineDraw(int x, int y, int dx, int dy, unsigned int color);
    virtual void DiagonalLineDraw(int x, int y, int dx, int dy, unsigned int color);
    /// Turns the colour word into the pixel format, in place (here: unchanged).
    virtual void PrePareClr(unsigned int &color);
    /// Makes (x, y) the current pixel.
    virtual void SetPos(int x, int y);
    /// The x step becomes direction × bytes per pixel.
    virtual void SetXDirection(int direction);
    /// Writes (XOR mode: XORs) the current pixel; the current pixel stays.
    virtual void SetPixel(unsigned int color);

    /// As Polyline and LineDraw, three pixels of the line colour then three of the gap colour,
    /// the pattern running on along the polyline. Only the line colour is prepared.
    void PolyDotline(const tagPOINT *points, int count, unsigned int gapColor,
                     unsigned int lineColor);
    void DrawDotLine(int x1, int y1, int x2, int y2, unsigned int gapColor, unsigned int lineColor);

    void setDrawMode(unsigned int mode) { m_drawMode = mode; }

    unsigned int drawMode() const { return m_drawMode; }

    bool isXorMode() const { return (m_drawMode & kXorMode) != 0; }

    int width() const { return m_width; }

    int height() const { return m_height; }

    int bytesPerPixel() const { return m_bytesPerPixel; }

    unsigned char *buffer() const { return m_pBuffer; }

    bool isOnSurface(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

protected:
    /// Steps of the segment dispatch after the bounds test: the special runs or the general
    /// line, with a prepared colour.
    void drawSegment(int x1, int y1, int x2, int y2, unsigned int color);
    /// The general line, plotted through SetPixel.
    void drawGeneralLine(int x1, int y1, int x2, int y2, unsigned int color);

    int m_yDirection = 1;
    int m_rowStride = 0;
    int m_bytesPerPixel = 1;
    unsigned char *m_pCurrent = nullptr;
    std::ptrdiff_t m_xStep = 0;
    int m_width = 0;
    int m_height = 0;
    unsigned char *m_pBuffer = nullptr;
    unsigned int m_drawMode = 0;

private:
    struct DotState;
    void dotSegment(int x1, int y1, int x2, int y2, DotState &state);
};

/// The 32-bit surface of the window's memory image: pixels are 0xFFRRGGBB words (blue, green,
/// red, 255 in memory). Copy mode writes whole words without a call per pixel.
class PVGRAPHICS_EXPORT CGrDrawSurfaceFor4ByteDepth : public CGrDrawSurface
{
public:
    /// Rows of 4 × width bytes.
    CGrDrawSurfaceFor4ByteDepth(unsigned char *buffer, int width, int height);
    ~CGrDrawSurfaceFor4ByteDepth() override;

    void Polyline(const tagPOINT *points, int count, unsigned int color) override;
    /// Copy mode writes the prepared colour; XOR mode XORs its colour channels, so the alpha
    /// byte stays.
    void PointOut(int x, int y, unsigned int color) override;
    void LineDraw(int x1, int y1, int x2, int y2, unsigned int color) override;
    void HorizontalLineDraw(int x, int y, int dx, int dy, unsigned int color) override;
    void VerticalLineDraw(int x, int y, int dx, int dy, unsigned int color) override;
    void DiagonalLineDraw(int x, int y, int dx, int dy, unsigned int color) override;
    /// 0x00BBGGRR becomes 0xFFRRGGBB.
    void PrePareClr(unsigned int &color) override;
    void SetPos(int x, int y) override;
    /// +4 for direction 1, -4 for any other value.
    void SetXDirection(int direction) override;
    void SetPixel(unsigned int color) override;

    /// The copy-mode paths of Polyline and LineDraw.
    void QuickModePolyline(const tagPOINT *points, int count, unsigned int color);
    void QuickModeLineDraw(int x1, int y1, int x2, int y2, unsigned int color);

private:
    void quickSegment(int x1, int y1, int x2, int y2, unsigned int color);
};
