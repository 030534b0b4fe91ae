// A renderer that hands every operation to another one, and its entities-refresh form.
#pragma once

#include "PvGrRenderer.h"
#include "PvGraphicsExport.h"

// Lets one renderer stand in front of another. Callers hold a PvGrRenderer, the overrides pass the
// call on through one pointer given at construction, and pens, transforms and the device stay with
// the renderer behind it. Opaque region and view arguments are first converted by PvGrRenderer,
// which then reaches the typed overrides declared here. The refresh form changes a single step,
// the invalidate without arguments. A new pure virtual in PvGrRenderer makes both classes abstract
// until it is overridden here, whereas one with a default body compiles unnoticed and runs on the
// decorator itself.
class PvGsEntitiesRefrshHelper;

/// Forwards the drawing, state, conversion and print operations, with their arguments and
/// results, to the decorated renderer, which is not owned and must outlive the decorator. Its
/// own device stays null: getDevice and setDevice are the decorated renderer's. The print
/// operations are forwarded too, so that a decorator over a print renderer still hands out its
/// driver and print matrix.
class PVGRAPHICS_EXPORT PvGrRendererDecorator : public PvGrRenderer
{
public:
    // Explicit, so that a plain renderer pointer passed where a decorator is expected does not
    // silently build a temporary one.
    explicit PvGrRendererDecorator(PvGrRenderer *decorated);
    ~PvGrRendererDecorator() override;

    // Peels off one layer only: with decorator A over decorator B over renderer R, A answers B,
    // and a second call on B is needed to reach R. The pointer is not const, so even a const
    // decorator gives access to change the renderer.
    PvGrRenderer *decorated() const { return m_pDecorated; }

    HDC getHDC() override;
    bool create(int width, int height, HPALETTE palette) override;
    bool resize(int width, int height) override;
    void beginDraw(KtGsView *view) override;
    void endDraw() override;
    bool invalidate() override;
    // Stays forwarded in the entities-refresh form too, which overrides only the invalidate
    // without arguments.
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
    // The four forms differ only in the point type, so the static type of the pointer picks the
    // one that runs. Forwarding has to keep that type to reach the same form of the decorated
    // renderer.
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
    // The decorator has no pen, brush or draw mode of its own, so what is set through it remains
    // set on the decorated renderer after the decorator is gone.
    bool setPen(unsigned int color, int width, int style, int pattern) override;
    int setPenWidth(int width) override;
    unsigned int setPenColor(unsigned int color) override;
    unsigned int getPenColor() override;
    bool getPen(unsigned int &color, int &width, int &style, int &pattern) override;
    unsigned int setBrush(unsigned int color, int style) override;
    void setAlpha(unsigned char alpha) override;
    unsigned int getBrushColor() override;
    unsigned int setDrawMode(unsigned int mode) override;
    unsigned int getDrawMode() override;
    void LPtoDP(KtGePoint3d &point) override;
    void DPtoLP(KtGePoint3d &point) override;
    // There is no second transform stack: a push through the decorator and a pop straight on the
    // decorated renderer act on the same one, so pushes and pops must balance across both.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    bool popModelTransform() override;
    // The reference comes from the decorated renderer, so copy the matrix if it must survive later
    // transform changes.
    const KtGeMatrix3d &getModelTransform() override;
    ITavoGsDevice *getDevice() const override;
    void setDevice(ITavoGsDevice *device) override;
    bool useGDI(bool use) override;

    ITavoPlotDriver *renderDriver() override;
    void setPrintMatrix(KtGeMatrix3d &matrix) override;
    void getPrintMatrix(KtGeMatrix3d &matrix) override;
    void setWindowRegion(CGrPolygonRegion &region) override;
    void getWindowRegion(CGrPolygonRegion &region) override;
    void lockWatermarkLayer() override;
    void unlockWatermarkLayer() override;

    void changeStat(CGrPolygonRegion *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                    KtGsView *view) override;
    // With the opaque overload also visible, a bare nullptr is ambiguous and needs a cast to one
    // of the two pointer types.
    void setClipRgn(CGrPolygonRegion *region) override;
    int getClipRgn(CGrPolygonRegion *region) override;
    bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;
    // A region pointer must be dereferenced to get here, since it cannot bind to the void pointer
    // reference of the opaque form.
    void LPtoDP(CGrPolygonRegion &region) override;
    void DPtoLP(CGrPolygonRegion &region) override;

    using PvGrRenderer::changeStat;
    using PvGrRenderer::DPtoLP;
    using PvGrRenderer::getClipRgn;
    using PvGrRenderer::imageout;
    using PvGrRenderer::LPtoDP;
    using PvGrRenderer::setClipRgn;
    using PvGrRenderer::textOut;

private:
    PvGrRenderer *m_pDecorated = nullptr;
};

/// The decorator installed while the graphics system redraws a few registered entities in
/// place: invalidate runs the helper's refresh instead of repainting the view. Neither the
/// decorated renderer nor the helper is owned.
class PVGRAPHICS_EXPORT PvGrEntitiesRefrshRenderer : public PvGrRendererDecorator
{
public:
    // Both objects must outlive this one, which keeps plain pointers to them.
    PvGrEntitiesRefrshRenderer(PvGrRenderer *decorated, PvGsEntitiesRefrshHelper *helper);
    ~PvGrEntitiesRefrshRenderer() override;

    /// The helper's refresh; the decorated renderer's invalidate is left to the helper.
    bool invalidate() override;

    using PvGrRendererDecorator::invalidate;

    PvGsEntitiesRefrshHelper *helper() const { return m_pHelper; }

private:
    PvGsEntitiesRefrshHelper *m_pHelper = nullptr;
};
