// The common base of the drawing renderers: matrices, model transforms and point conversion.
#pragma once

#include "KtGeMatrix3d.h"
#include "PvGrMatrix3d.h"
#include "PvGrRenderer.h"
#include "PvGraphicsExport.h"

#include <deque>

/// Keeps the view's matrices and the model-transform stack, converts the display records' three
/// point forms into device pixels and hands them to the tagPOINT forms, which a concrete
/// renderer overrides; every device-level output here answers that nothing was drawn. The point
/// buffer persists between calls and only grows, so a steady replay does not allocate.
class PVGRAPHICS_EXPORT PvGrBaseRenderer : public PvGrRenderer
{
public:
    /// Device pixels are limited to this magnitude (2^24 - 1).
    static constexpr int kMaxDeviceCoordinate = 16777215;

    PvGrBaseRenderer();
    ~PvGrBaseRenderer() override;

    HDC getHDC() override;
    bool create(int width, int height, HPALETTE palette) override;
    bool resize(int width, int height) override;
    void beginDraw(KtGsView *view) override;
    void endDraw() override;
    bool invalidate() override;
    bool invalidate(const KtGsDCRect &rect) override;
    bool clear() override;
    bool clear(int x, int y, int width, int height) override;

    bool pointOut(const PvGrPoint2d<int> &point) override;
    bool pointOut(const PvGrPoint2d<double> &point) override;
    bool pointOut(const KtGePoint3d &point) override;
    bool pointOut(const tagPOINT &point) override;
    bool polylineOut(const PvGrPoint2d<int> *points, int count, bool close) override;
    bool polylineOut(const PvGrPoint2d<double> *points, int count, bool close) override;
    bool polylineOut(const KtGePoint3d *points, int count, bool close) override;
    bool polylineOut(const tagPOINT *points, int count) override;
    bool polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge) override;
    bool polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge) override;
    bool polygonOut(const KtGePoint3d *points, int count, bool noEdge) override;
    bool polygonOut(const tagPOINT *points, int count, bool noEdge) override;
    bool shellFaceOut(int vertexCount, int faceListSize, const KtGePoint3d *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    bool shellFaceOut(int vertexCount, int faceListSize, const PvGrPoint2d<int> *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    bool shellFaceOut(int vertexCount, int faceListSize, const PvGrPoint2d<double> *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    bool polybezierOut(const KtGePoint3d *points, int count) override;
    bool polybezierOut(const tagPOINT *points, int count) override;
    bool fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops, PvVector<int> &loopCounts,
                 KtGeExtents3d &extents) override;
    /// The four corners of the extents' x-y rectangle at its minimum z, through the fill matrix
    /// and the model-to-device matrix, bounded and rounded half away from zero. The loops are
    /// not read.
    void GetExtentForFill(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                          PvVector<int> &loopCounts, KtGeExtents3d &extents, CRect &rect) override;
    bool setImageDC(HDC dc) override;
    bool imageout(HBITMAP bitmap, int x, int y, int width, int height, int srcX, int srcY,
                  int srcWidth, int srcHeight, int flags, unsigned int rop) override;
    bool ownerDrawDc(const KtGiCommonDraw &draw, const KtGePoint3d &origin, const KtGeVector3d &u,
                     const KtGeVector3d &v, const KtGiSelfGdiDrawable *drawable,
                     bool flag) override;
    bool beginPath() override;
    bool endPath() override;
    bool fillPath() override;
    bool strokePath() override;
    bool strokeAndFillPath() override;
    bool setPen(unsigned int color, int width, int style, int pattern) override;
    int setPenWidth(int width) override;
    unsigned int setPenColor(unsigned int color) override;
    unsigned int getPenColor() override;
    unsigned int setBrush(unsigned int color, int style) override;
    unsigned int getBrushColor() override;
    unsigned int setDrawMode(unsigned int mode) override;
    unsigned int getDrawMode() override;
    void LPtoDP(KtGePoint3d &point) override;
    void DPtoLP(KtGePoint3d &point) override;
    /// Pushes stack top times transform (or the transform on an empty stack); true.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// False on an empty stack.
    bool popModelTransform() override;
    /// The stack top, or the identity on an empty stack.
    const KtGeMatrix3d &getModelTransform() override;
    bool useGDI(bool use) override;
    void lockWatermarkLayer() override;
    void unlockWatermarkLayer() override;

    void changeStat(CGrPolygonRegion *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                    KtGsView *view) override;
    void setClipRgn(CGrPolygonRegion *region) override;
    /// -1.
    int getClipRgn(CGrPolygonRegion *region) override;
    bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;
    bool getPen(unsigned int &color, int &width, int &style, int &pattern) override;
    void LPtoDP(CGrPolygonRegion &region) override;
    void DPtoLP(CGrPolygonRegion &region) override;

    /// The text's insertion point in device pixels; false for a null info or view.
    virtual bool CalculateTextoutInsertPoint(const PvDoTextOutRecordInfo *info, PvGsViewImpl *view,
                                             KtGePoint3d &out);
    /// The font height in pixels; false for a null info or view.
    virtual bool CalculateTextoutFontHeight(const PvDoTextOutRecordInfo *info,
                                            const PvGsViewImpl *view, double &out);

    using PvGrRenderer::changeStat;
    using PvGrRenderer::DPtoLP;
    using PvGrRenderer::getClipRgn;
    using PvGrRenderer::imageout;
    using PvGrRenderer::LPtoDP;
    using PvGrRenderer::setClipRgn;
    using PvGrRenderer::textOut;

    /// One 2D point to device pixels by the limit-to-device matrix.
    template <class T> tagPOINT PvGrPoint2dToPoint(const PvGrPoint2d<T> &point) const
    {
        return toDevice(
                m_limitToDevice
                * PvGrPoint2d<double>{static_cast<double>(point.x), static_cast<double>(point.y)});
    }

    /// One world point to device pixels by the model-to-device matrix.
    tagPOINT PvGrPoint3dToPoint(const KtGePoint3d &point) const;

    const KtGeMatrix3d &worldToDevice() const { return m_worldToDevice; }

    const PvGrMatrix3d &modelToDevice() const { return m_modelToDevice; }

    const PvGrMatrix3d &limitToWorld() const { return m_limitToWorld; }

    const PvGrMatrix3d &limitToDevice() const { return m_limitToDevice; }

    /// Points the buffer holds.
    int pointBufferCapacity() const { return m_pointCapacity; }

protected:
    /// A coordinate to a pixel: + 0.5, clamped to the device range, truncated toward zero.
    static int toPixel(double v);

    static tagPOINT toDevice(const PvGrPoint2d<double> &p) { return {toPixel(p.x), toPixel(p.y)}; }

    /// Makes the buffer hold count points, growing it when it is smaller; null when count is
    /// not positive.
    tagPOINT *reservePoints(int count);
    void updateDerivedMatrices();
    /// Converts count points (none for a null list or a count of 0 or less) into the buffer,
    /// grown to reserve points; the number converted, or -1 when the buffer cannot grow.
    template <class P>
    int convertPoints(const P *points, int count, int reserve, tagPOINT *&buffer);

    tagPOINT *m_pPoints = nullptr;
    int m_pointCapacity = 0;
    unsigned int m_drawMode = 0;
    KtGeMatrix3d m_worldToDevice;
    PvGrMatrix3d m_modelToDevice;
    PvGrMatrix3d m_limitToWorld;
    PvGrMatrix3d m_limitToDevice;
    std::deque<KtGeMatrix3d> m_modelStack;
};
