// The renderer that paints through a Qt painter wrapper.
#pragma once

#include "PvGrBaseRenderer.h"
#include "PvGraphicsExport.h"

#include <QBrush>
#include <QPoint>

#include "CGrPolygonRegion.h"

class PvGrQtDoubleBufferImage;
class PvGsDeviceImpl;
class PvQtPainterWrapper;

/// Turns the device-context requests of the display records into painter-wrapper calls. Pen,
/// brush and the XOR raster mode are kept as deferred state and reach the painter only when
/// something is drawn and they changed since they were last applied. The painter comes from
/// getPainter, which every concrete renderer supplies. Owns the double buffer and the image
/// painter it is given.
class PVGRAPHICS_EXPORT PvGrQtPainterRenderer : public PvGrBaseRenderer
{
public:
    /// Draw-mode bits read here.
    enum DrawModeBits : unsigned int { kHighlight = 1, kXor = 2, kOpaqueText = 4 };

    /// The pen style that draws no outline.
    static constexpr int kNoOutlinePen = 8;
    /// The brush colour that means no brush.
    static constexpr unsigned int kNoBrush = 0xFFFFFFFFu;

    /// The image may be null (a printer device).
    explicit PvGrQtPainterRenderer(PvGrQtDoubleBufferImage *image);
    ~PvGrQtPainterRenderer() override;

    /// The double buffer.
    HDC getHDC() override;
    /// True; nothing to make here.
    bool create(int width, int height, HPALETTE palette) override;
    bool resize(int width, int height) override;
    /// Takes the painter and begins it; the stored pen and brush become 0 as the painter's are.
    void beginDraw(KtGsView *view) override;
    /// Ends the painter and marks mode, pen and brush for applying again.
    void endDraw() override;

    bool pointOut(const tagPOINT &point) override;
    /// In highlight mode: dotted, two pixels wide, XOR, without touching the deferred state.
    bool polylineOut(const tagPOINT *points, int count) override;
    /// A solid brush gets a one-pixel outline in its own colour unless noEdge.
    bool polygonOut(const tagPOINT *points, int count, bool noEdge) override;
    bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    bool polybezierOut(const tagPOINT *points, int count) override;
    /// A gradient or solid fill through the gradient renderer; false for a null info.
    bool fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops, PvVector<int> &loopCounts,
                 KtGeExtents3d &extents) override;
    bool setImageDC(HDC dc) override;
    /// The bitmap (a QImage) into x, y, width × height; false for a null bitmap.
    bool imageout(HBITMAP bitmap, int x, int y, int width, int height, int srcX, int srcY,
                  int srcWidth, int srcHeight, int flags, unsigned int rop) override;
    bool ownerDrawDc(const KtGiCommonDraw &draw, const KtGePoint3d &origin, const KtGeVector3d &u,
                     const KtGeVector3d &v, const KtGiSelfGdiDrawable *drawable,
                     bool flag) override;
    bool beginPath() override;
    bool endPath() override;
    /// False without a path.
    bool fillPath() override;
    bool strokePath() override;
    bool strokeAndFillPath() override;

    bool setPen(unsigned int color, int width, int style, int pattern) override;
    /// The previous width.
    int setPenWidth(int width) override;
    /// The previous colour.
    unsigned int setPenColor(unsigned int color) override;
    unsigned int getPenColor() override;
    /// The pen setPen and the pen setters last gave; true.
    bool getPen(unsigned int &color, int &width, int &style, int &pattern) override;
    /// True (1).
    unsigned int setBrush(unsigned int color, int style) override;
    /// Pen and brush blend over what lies under them with the alpha from the next drawing on,
    /// until setPen or setBrush makes them opaque again.
    void setAlpha(unsigned char alpha) override;
    unsigned int getBrushColor() override;
    unsigned int setDrawMode(unsigned int mode) override;

    void changeStat(CGrPolygonRegion *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                    KtGsView *view) override;
    /// Copies the region and clips both painters of the double buffer to it; null clips
    /// nothing.
    void setClipRgn(CGrPolygonRegion *region) override;
    /// Copies the clip region into the given one (when not null); 1.
    int getClipRgn(CGrPolygonRegion *region) override;
    /// Native text in chunks of at most 32 characters; false without a view or text. The
    /// description is not changed.
    bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;
    /// 1.0.
    virtual double getPenStyleScale(int style);

    /// The characters one by one from (x, y), each advanced by its pixel advance; 1.
    virtual int ExTextOut(PvQtPainterWrapper *painter, int x, int y, unsigned int options,
                          const CRect *rect, const wchar_t *text, int count, const int *advances);
    /// The painter to draw with; none here.
    virtual PvQtPainterWrapper *getPainter();
    /// Where textOut starts drawing a chunk whose anchor is the render-plane point `at`: the
    /// view's pixel, truncated. A renderer drawing in other units maps it to those.
    virtual QPoint textChunkOrigin(PvGsViewImpl *view, const KtGePoint3d &at);

    /// Applies the changed raster mode, brush and pen to the painter.
    void checkDeferred();
    /// Sets the painter's pen at once, leaving the stored pen alone.
    void setPenWhenDeferred(unsigned int color, int width, int style, int count,
                            const void *pattern);
    /// Sets the painter's brush at once.
    void setBrushWhenDeferred(unsigned int color, int style);

    /// The font escapement of a text angle: tenths are not used, whole degrees rounded half
    /// away from zero, with pi taken at single precision.
    static int textEscapement(double angle);
    /// Characters a text chunk holds for a device of the height, the view's vertical scale and
    /// the text height: 2 to 32, or the whole count for character sets 178 and 222.
    static int textChunkLength(double deviceHeight, double scaleY, double textHeight, int charSet,
                               int charCount);

    using PvGrBaseRenderer::changeStat;
    using PvGrBaseRenderer::getClipRgn;
    using PvGrBaseRenderer::imageout;
    using PvGrBaseRenderer::pointOut;
    using PvGrBaseRenderer::polybezierOut;
    using PvGrBaseRenderer::polygonOut;
    using PvGrBaseRenderer::polylineOut;
    using PvGrBaseRenderer::setClipRgn;
    using PvGrBaseRenderer::shellFaceOut;
    using PvGrBaseRenderer::textOut;

    bool penChanged() const { return m_penChanged; }

    bool brushChanged() const { return m_brushChanged; }

    bool modeChanged() const { return m_modeChanged; }

    int penWidth() const { return m_penWidth; }

    unsigned char alpha() const { return m_alpha; }

    int penStyle() const { return m_penStyle; }

    int brushStyle() const { return m_brushStyle; }

    const CGrPolygonRegion &clipRegion() const { return m_clipRegion; }

protected:
    /// The painter of the pass, or the one getPainter gives outside a pass.
    PvQtPainterWrapper *painter();
    PvGsDeviceImpl *gsDevice() const;

    PvGrQtDoubleBufferImage *m_pDoubleBuffer = nullptr;
    PvQtPainterWrapper *m_pImagePainter = nullptr;
    int m_penWidth = -4;
    int m_penStyle = 0;
    unsigned int m_penColor = 0xC0000000u;
    int m_penPattern = 0;
    unsigned int m_brushColor = 0xC0000000u;
    int m_brushStyle = 0;
    unsigned char m_alpha = 255;
    PvQtPainterWrapper *m_pCurrentPainter = nullptr;
    QBrush m_highlightBrush;
    bool m_modeChanged = false;
    bool m_penChanged = false;
    bool m_brushChanged = false;
    CGrPolygonRegion m_clipRegion{kPolygonRegion};
};
