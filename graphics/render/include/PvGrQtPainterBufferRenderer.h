// The screen device's renderer: the window's 32-bit back buffer, thin lines written directly.
#pragma once

#include "PvGrQtPainterRenderer.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class CGrDrawSurface;
class KtGsView;

/// Draws a view into the memory image of the window's double buffer. Thin solid lines and
/// points are transformed, thinned and clipped here and written by a software draw surface
/// straight into the pixel memory; everything else goes through the Qt painter. Owns the double
/// buffer (through its base), the surface and the run buffer.
class PVGRAPHICS_EXPORT PvGrQtPainterBufferRenderer : public PvGrQtPainterRenderer
{
public:
    /// Draw-mode bits read here besides those of the base.
    enum BufferModeBits : unsigned int { kFrontBuffer = 8, kNoClip = 0x100 };

    /// Coordinates beyond this go to the floating-point clip.
    static constexpr double kDeviceLimit = 2147483647.0;

    explicit PvGrQtPainterBufferRenderer(PvGrQtDoubleBufferImage *image);
    ~PvGrQtPainterBufferRenderer() override;

    /// The image painter while drawing to the front buffer, else the memory painter.
    HDC getHDC() override;
    /// False for a size that is not positive or a null palette.
    bool create(int width, int height, HPALETTE palette) override;
    /// False for a size that is not positive; nothing changes when the rounded size is the same.
    bool resize(int width, int height) override;
    void beginDraw(KtGsView *view) override;
    bool invalidate() override;
    bool invalidate(const KtGsDCRect &rect) override;
    /// Fills the buffer with the device's colour of palette index 256; false without a device
    /// or buffer.
    bool clear() override;
    /// The same within the rectangle, limited to the buffer.
    bool clear(int x, int y, int width, int height) override;
    bool pointOut(const tagPOINT &point) override;
    bool polylineOut(const PvGrPoint2d<int> *points, int count, bool close) override;
    bool polylineOut(const PvGrPoint2d<double> *points, int count, bool close) override;
    bool polylineOut(const KtGePoint3d *points, int count, bool close) override;
    bool polylineOut(const tagPOINT *points, int count) override;
    bool polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge) override;
    bool polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge) override;
    unsigned int setDrawMode(unsigned int mode) override;
    /// Stores the flag; the previous value.
    bool useGDI(bool use) override;
    void setClipRgn(CGrPolygonRegion *region) override;
    /// The visible rectangle and pixel size of the view being drawn.
    void prePareVirParam() override;
    bool shiftDC(int shift) override;
    bool pixelBuffer(unsigned char *&bits, int &stride, int &width, int &height) override;
    /// The image's pixels (32-bit) into position .. position + size - 1.
    bool imageout(const PvGrPoint2d<int> &position, PvGrImage &image) override;
    /// The front painter while drawing to the front buffer, else the memory painter.
    PvQtPainterWrapper *getPainter() override;

    using PvGrQtPainterRenderer::imageout;
    using PvGrQtPainterRenderer::pointOut;
    using PvGrQtPainterRenderer::polygonOut;
    using PvGrQtPainterRenderer::setClipRgn;

    bool CreateBuffer(PvGrQtDoubleBufferImage *image, HPALETTE palette, int width, int height);
    bool RecreateBuffer(int width, int height);
    bool DestroyBitmap();
    bool Destroy();
    bool CreateBitmap(PvGrQtDoubleBufferImage *image, HPALETTE palette, int width, int height);
    bool CopyBitsToDC(int x, int y, int width, int height);

    /// The surface's polyline and dotted polyline (gap colour of palette index 256).
    bool Polyline(const tagPOINT *points, int count, unsigned int color);
    bool PolyDotLine(const tagPOINT *points, int count, unsigned int color);

    /// Clips the segment to the pixel clip box: 0 inside, 2 clipped, 1 outside.
    int clipPixelVect(const KtGePoint3d &a, const KtGePoint3d &b, tagPOINT *out) const;
    int clipPixelVect(const tagPOINT &a, const tagPOINT &b, tagPOINT *out) const;
    int rectClip(double x1, double y1, double x2, double y2, tagPOINT *out) const;
    /// The box of the clip region limited to the buffer.
    void calPixelClipRgn();

    /// Converts the points into out, leaving out repeats; closes the list when asked.
    template <class T>
    int copyNeededPointsToBuffer(tagPOINT *out, const PvGrPoint2d<T> *points, int count,
                                 bool close);

    int width() const { return m_width; }

    int height() const { return m_height; }

    int bytesPerPixel() const { return m_bytesPerPixel; }

    unsigned char *memoryBits() const { return m_pMemBits; }

    CGrDrawSurface *surface() const { return m_pSurface; }

    double pixelSize() const { return m_pixelSize; }

    bool rotated() const { return m_rotated; }

    struct ClipBox
    {
        std::int64_t left, top, right, bottom;
    };

    const ClipBox &pixelClipBox() const { return m_clipBox; }

private:
    bool thinPath() const;
    unsigned int pixelPenColor() const;
    unsigned int gapColor() const;
    void forgetBits();
    tagPOINT *reserveRun(int count);
    void drawRun(const tagPOINT *points, int count);
    template <class T> bool polyline2d(const PvGrPoint2d<T> *points, int count, bool close);
    template <class T> bool polyline2dRotated(const PvGrPoint2d<T> *points, int count, bool close);
    template <class T> bool polygon2d(const PvGrPoint2d<T> *points, int count, bool noEdge);

    int m_runCapacity = 0;
    tagPOINT *m_pRun = nullptr;
    ClipBox m_clipBox = {0, 0, 1, 1};
    bool m_useGDI = false;
    int m_width = 0;
    int m_height = 0;
    unsigned char *m_pBackupBits = nullptr;
    HPALETTE m_palette = nullptr;
    int m_bytesPerPixel = 4;
    unsigned char *m_pMemBits = nullptr;
    CGrDrawSurface *m_pSurface = nullptr;
    double m_pixelSize = 1.0;
    double m_visibleMinX = 0.0;
    double m_visibleMaxX = 1.0;
    double m_visibleMaxY = 1.0;
    double m_visibleMinY = 0.0;
    KtGsView *m_pView = nullptr;
    bool m_rotated = false;
};
