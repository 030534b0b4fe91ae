// The renderer of plotting and print preview, which hands every drawing call to a plot driver.
#pragma once

#include "ITavoPlotDriver.h"
#include "KtGeMatrix3d.h"
#include "PvGrBaseRenderer.h"
#include "PvGraphicsExport.h"

#include <string>

#include "CGrPolygonRegion.h"

class CDC;
class PvPlotConfigData;

/// Draws nothing itself: loads the plot driver module that the plot configuration names, and
/// forwards the drawing operations to the renderer of the driver it makes. For devices that are
/// not the PDF device, outside preview, a background driver from "PvGdiDriver.dll" also gets
/// them. Without a driver every drawing operation answers false (0 for numbers and colours) and
/// draws nothing, while clear answers true.
///
/// Only known module names are loaded, and only from the program's own folder: a configuration
/// file names a driver, it never chooses a library. Known are "PvQPrinterDriver.dll",
/// "PvGdiDriver.dll" and the names registered with registerDriverModule.
///
/// The configuration and the drawing context are borrowed; the drivers and their modules are
/// owned and released by the destructor.
class PVGRAPHICS_EXPORT PvGrPrintRenderer : public PvGrBaseRenderer
{
public:
    /// Loads the driver of the configuration (none without one); the context is handed to the
    /// driver in preview.
    PvGrPrintRenderer(PvPlotConfigData *data, CDC *dc);
    ~PvGrPrintRenderer() override;

    /// Adds a driver module name, such as "PvQPrinterDriver.dll", to the names the renderer
    /// loads. A name with a folder part ("/" or "\\"), an empty or null name is refused (false).
    static bool registerDriverModule(const wchar_t *name);
    /// True when the name is one the renderer loads.
    static bool isKnownDriverModule(const wchar_t *name);

    /// The driver renderer's when the device draws on a device context, else null.
    HDC getHDC() override;
    /// Null unless the device has a device context: then the own getHDC in preview, otherwise
    /// the background renderer's.
    HDC getBackroundHDC();

    bool create(int width, int height, HPALETTE palette) override;
    bool resize(int width, int height) override;
    void beginDraw(KtGsView *view) override;
    void endDraw() override;
    bool invalidate() override;
    bool invalidate(const KtGsDCRect &rect) override;
    /// True whatever the drivers answer.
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
    /// Shells and paths reach the background renderer before the driver renderer.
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
    bool fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops, PvVector<int> &loopCounts,
                 KtGeExtents3d &extents) override;
    void GetExtentForFill(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                          PvVector<int> &loopCounts, KtGeExtents3d &extents, CRect &rect) override;
    bool setImageDC(HDC dc) override;
    bool imageout(HBITMAP bitmap, int x, int y, int width, int height, int srcX, int srcY,
                  int srcWidth, int srcHeight, int flags, unsigned int rop) override;
    /// False: no embedded objects are plotted.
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
    /// A transparent entity prints blended as it is shown: the drivers get the alpha.
    void setAlpha(unsigned char alpha) override;
    unsigned int getBrushColor() override;
    unsigned int setDrawMode(unsigned int mode) override;
    unsigned int getDrawMode() override;
    /// By the print matrix.
    void LPtoDP(KtGePoint3d &point) override;
    /// By the inverse print matrix.
    void DPtoLP(KtGePoint3d &point) override;
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    bool popModelTransform() override;
    /// The driver renderer's; the identity without one.
    const KtGeMatrix3d &getModelTransform() override;
    /// Also keeps the device here.
    void setDevice(ITavoGsDevice *device) override;
    /// False for the PDF device, true otherwise (also without a driver).
    bool IsSupportTransparentImage() const override;
    bool supportDirectRender() override;
    /// The driver; null without one.
    ITavoPlotDriver *renderDriver() override;
    /// Keeps the matrix and its inverse and hands it, analysed, to the drivers.
    void setPrintMatrix(KtGeMatrix3d &matrix) override;
    void getPrintMatrix(KtGeMatrix3d &matrix) override;
    void setLayer(long long layerId, const wchar_t *layerName) override;
    /// Keeps a copy; a window region of type 1 limits every clip region set afterwards.
    void setWindowRegion(CGrPolygonRegion &region) override;
    void getWindowRegion(CGrPolygonRegion &region) override;
    void lockWatermarkLayer() override;
    void unlockWatermarkLayer() override;

    /// Transforms the region by the print matrix in place and, with a window region of type 1,
    /// intersects it with that; then hands it to the drivers. A null region clears the clip.
    void setClipRgn(CGrPolygonRegion *region) override;
    /// The driver renderer's; 0 without one.
    int getClipRgn(CGrPolygonRegion *region) override;
    /// Devices without a device context draw text through the drivers; the others draw none
    /// here (false).
    bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;
    void LPtoDP(CGrPolygonRegion &region) override;
    void DPtoLP(CGrPolygonRegion &region) override;
    /// The driver renderer's, then true; without one the inputs are copied and false returned.
    bool AdjastDeviceMaxOutputDPI(int x, int y, int &outX, int &outY) override;
    bool circleArcOut(const KtGeCircArc3d &arc) override;

    using PvGrBaseRenderer::changeStat;
    using PvGrBaseRenderer::DPtoLP;
    using PvGrBaseRenderer::getClipRgn;
    using PvGrBaseRenderer::imageout;
    using PvGrBaseRenderer::LPtoDP;
    using PvGrBaseRenderer::polybezierOut;
    using PvGrBaseRenderer::setClipRgn;
    using PvGrBaseRenderer::textOut;

    /// The driver's renderer; null without a driver.
    ITavoGrRenderer *driverRenderer() const { return m_pDriverRenderer; }

    /// The background driver's renderer; null unless one was loaded.
    ITavoGrRenderer *backgroundRenderer() const { return m_pBackgroundRenderer; }

    /// True when the driver is a GDI or raster device.
    bool hasDeviceContext() const { return m_hasDeviceContext; }

protected:
    /// The driver module's file, resolved in the program's folder; null for a name that is not
    /// known or has a folder part.
    static HMODULE loadDriverModule(const std::wstring &name);
    /// Makes the driver with the module's entry points, hands it the configuration and, by its
    /// device id, decides on the device context and the background driver. The constructor
    /// calls it for the loaded module; false when a driver was attached already, there is no
    /// configuration, or no driver was made.
    bool attachDriver(PvRendererDriverProc make, PvReleaseDriverProc release);

    HMODULE m_hDriverModule = nullptr;
    ITavoPlotDriver *m_pDriver = nullptr;
    ITavoGrRenderer *m_pDriverRenderer = nullptr;
    PvRendererDriverProc m_pRendererDriver = nullptr;
    PvReleaseDriverProc m_pReleaseDriver = nullptr;
    PvPlotConfigData *m_pData = nullptr;
    CDC *m_pDC = nullptr;
    void *m_pBackgroundOutput = nullptr;
    ITavoGrRenderer *m_pBackgroundRenderer = nullptr;
    ITavoPlotDriver *m_pBackgroundDriver = nullptr;
    HMODULE m_hBackgroundModule = nullptr;
    PvBackroundRenderDriverProc m_pBackroundRenderDriver = nullptr;
    PvReleaseDriverProc m_pBackgroundReleaseDriver = nullptr;
    bool m_hasDeviceContext = false;
    KtGeMatrix3d m_printMatrix;
    KtGeMatrix3d m_inversePrintMatrix;
    CGrPolygonRegion m_windowRegion{kNativeRegion};
};
