// The screen-renderer interface over a device's renderer, for short-term drawables.
#pragma once

#include "ITavoScreenRenderer.h"
#include "PvGraphicsExport.h"

class ITavoGrRenderer;
class PvGsViewImpl;

/// Built by a view on the stack around one short-term drawable: beginDraw clips the renderer to
/// the view and switches it to the front buffer, the drawable draws through the interface, and
/// endDraw gives the renderer back its draw mode and GDI flag without a clip. The renderer is
/// not owned.
class PVGRAPHICS_EXPORT PvGrScreenRenderer : public ITavoScreenRenderer
{
public:
    /// The draw mode that paints straight onto the window's front image.
    static constexpr unsigned int kFrontBufferMode = 8;

    explicit PvGrScreenRenderer(ITavoGrRenderer *renderer);
    ~PvGrScreenRenderer();
    PvGrScreenRenderer(const PvGrScreenRenderer &) = delete;
    PvGrScreenRenderer &operator=(const PvGrScreenRenderer &) = delete;

    /// Clips the renderer to the view's clip region (its viewport rectangle when the view has
    /// none), keeps the draw mode and GDI flag and begins the renderer on the view; true.
    bool beginDraw(PvGsViewImpl *view);
    /// Ends the renderer, removes the clip and restores the GDI flag; the renderer's
    /// setDrawMode of the draw mode kept by beginDraw.
    unsigned int endDraw();

    bool polyline(const tagPOINT *points, int count) override;
    bool polygon(const tagPOINT *points, int count, bool noEdge) override;
    bool point(const tagPOINT &point) override;
    bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    bool polybezier(const tagPOINT *points, int count) override;
    bool beginPath() override;
    bool endPath() override;
    bool fillPath() override;
    bool strokePath() override;
    bool strokeAndFillPath() override;
    bool rasterImage(int bitmap, int x, int y, int width, int height, int srcX, int srcY,
                     int srcWidth, int srcHeight, int flags, unsigned int rop) override;
    unsigned int setStrockColor(unsigned int color) override;
    unsigned int setFillColor(unsigned int color) override;
    int setStrockLineWidth(int width) override;
    /// Sets the renderer's pen of the stroke colour and width in the type; the type it replaces,
    /// so that a caller can put it back.
    int setStrockLineType(int type) override;
    unsigned int setDrawMode(unsigned int mode) override;
    unsigned int drawMode() override;

    unsigned int strokeColor() const { return m_strokeColor; }

    unsigned int fillColor() const { return m_fillColor; }

    int strokeWidth() const { return m_strokeWidth; }

    int strokeLineType() const { return m_strokeLineType; }

private:
    ITavoGrRenderer *m_pRenderer = nullptr;
    unsigned int m_savedDrawMode = 0;
    unsigned int m_strokeColor = 0xFFFFFF;
    unsigned int m_fillColor = 0xFFFFFF;
    int m_strokeWidth = 1;
    bool m_savedGdi = true;
    int m_strokeLineType = 0;
};
