// The printer driver's device: a plot driver that is also the Qt painter renderer printing on
// the configured printer.
#pragma once

#include "ITavoPlotDriver.h"
#include "PvGrMatrix3d.h"
#include "PvGrQtPainterRenderer.h"
#include "PvPlotConfigData.h"
#include "PvQtPrinterPainter.h"
#include "PvTagFillOutInfo.h"

#include <memory>

class QPaintDevice;

/// One print job's device. The plot-driver view is the object itself, the renderer view its
/// second base. Made and destroyed only by the module's entry points.
class CDevice : public ITavoPlotDriver, public PvGrQtPainterRenderer
{
public:
    CDevice();
    /// Destroys the printer painter, which ends painting and so completes the printed output.
    ~CDevice() override;

    /// The module's constant PDF id; the same address on every call, never to be freed.
    const PvPlotDeviceId *GetGUID() const override;
    /// False; the record is not written.
    bool GetDeviceBkColor(tagRGBQUAD *color) override;
    /// False; nothing is stored.
    bool SetDeviceBkColor(tagRGBQUAD color) override;
    /// -1 for every index.
    int GetDeviceCaps(int index) override;
    /// -1; the output is not written.
    int DeviceCapabilitiesW(unsigned short capability, wchar_t *output) override;
    void ResetProperties() override;
    /// Copies the configuration and opens a printer painter on its paint device, closing the
    /// painter of an earlier call first. True.
    bool SetProperties(const PvPlotConfigData *data) override;
    /// Copies the held configuration into data; true.
    bool GetProperties(PvPlotConfigData *data) override;
    /// True; the record is not written.
    bool GetDefaultProperties(PvPlotConfigData *data) override;
    /// 1; no dialog is shown.
    int PropertiesDialog(HWND parent, PvPlotConfigData *data) override;
    int StartDoc(DOCINFOW *info) override;
    int EndDoc() override;
    /// Sets the page scale to page points per device dot of the configured resolution; 1.
    /// Every page after the first of a job starts a new page on a paged device.
    int StartPage() override;
    /// 1; no new printer page is started.
    int EndPage() override;
    /// Takes the entries and kind of matrix; null keeps the current print matrix.
    void SetPrintMatrix(PvGrMatrix3d *matrix) override;
    void setLayer(long long layerId, const wchar_t *layerName) override;

    /// The renderer pass: the base matrices from the view, then the print matrix applied once
    /// to the world-to-device matrix of a newly set view. The printer painter, active for the
    /// whole job, only saves its state; on a printer it is scaled to draw in page points.
    void beginDraw(KtGsView *view) override;
    /// Restores the printer painter's state and marks mode, pen and brush for applying again.
    void endDraw() override;
    /// 0: a printer has no device context.
    HDC getHDC() override;
    /// The base's insertion point, in page points.
    bool CalculateTextoutInsertPoint(const PvDoTextOutRecordInfo *info, PvGsViewImpl *view,
                                     KtGePoint3d &out) override;
    /// The base's font height, in page points.
    bool CalculateTextoutFontHeight(const PvDoTextOutRecordInfo *info, const PvGsViewImpl *view,
                                    double &out) override;
    /// Text chunks start at their anchor through the 3D output matrix, in page points.
    QPoint textChunkOrigin(PvGsViewImpl *view, const KtGePoint3d &at) override;
    /// A chunk's glyphs and advances, sized in device units, drawn at the page scale from the
    /// chunk's origin, so that they fit the anchors of the next chunks.
    int ExTextOut(PvQtPainterWrapper *painter, int x, int y, unsigned int options,
                  const CRect *rect, const wchar_t *text, int count, const int *advances) override;
    /// Gradients are not printed.
    void FillGradient(PvTagFillOutInfo *info, const KtGeExtents3d &extents);
    /// A closed square of side s at the page point, mapped as lines map it.
    bool pointOut(const tagPOINT &point) override;
    /// Page points of the 2D output matrix; two coincident points print a small mark.
    bool polylineOut(const PvGrPoint2d<int> *points, int count, bool close) override;
    bool polylineOut(const PvGrPoint2d<double> *points, int count, bool close) override;
    bool polylineOut(const KtGePoint3d *points, int count, bool close) override;
    bool polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge) override;
    bool polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge) override;
    bool polygonOut(const KtGePoint3d *points, int count, bool noEdge) override;
    /// True; faces are not printed.
    bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override;
    /// Stores the region and clips the painter to the rectangle of each polygon's second and
    /// fourth points in turn, unscaled; null empties the stored region only.
    void setClipRgn(CGrPolygonRegion *region) override;

    using PvGrQtPainterRenderer::pointOut;
    using PvGrQtPainterRenderer::polygonOut;
    using PvGrQtPainterRenderer::polylineOut;
    using PvGrQtPainterRenderer::setClipRgn;
    using PvGrQtPainterRenderer::shellFaceOut;

    /// Opens the printer painter on any paint device, closing an earlier one first;
    /// SetProperties does this with the configured printer.
    void openPainter(QPaintDevice *device)
    {
        endDraw();
        m_pPainter.reset();
        m_pPaintDevice = device;
        m_pagesStarted = 0;
        m_pPainter.reset(new PvQtPrinterPainter(device));
    }

    /// The printer painter; null before SetProperties.
    PvQtPainterWrapper *getPainter() override;

    // Inline, so that a user of the header reads them without the module exporting anything.
    double pageScale() const { return m_pageScale; }

    const PvGrMatrix3d &printMatrix() const { return m_printMatrix; }

    QPaintDevice *paintDevice() const { return m_pPaintDevice; }

private:
    /// A device coordinate in page points: times the page scale, truncated toward zero. A value
    /// beyond the range of int, as far-off geometry gives, is held at its end; NaN is 0.
    int toPage(double v) const
    {
        const double p = v * m_pageScale;
        if (!(p == p))
            return 0;
        if (p >= 2147483647.0)
            return 2147483647;
        if (p <= -2147483648.0)
            return -2147483647 - 1;
        return static_cast<int>(p);
    }

    PvPlotConfigData m_config;
    std::unique_ptr<PvQtPrinterPainter> m_pPainter;
    QPaintDevice *m_pPaintDevice = nullptr;
    PvGrMatrix3d m_printMatrix;
    double m_pageScale = 1.0;
    int m_pagesStarted = 0;
};

#define PV_PRINTER_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

/// Makes a device and hands out both its views; with both pointers null nothing is kept.
PV_PRINTER_DRIVER_EXPORT void RendererDriver(ITavoPlotDriver **driver, ITavoGrRenderer **renderer,
                                             ...);
/// Destroys a device of RendererDriver or Driver; null does nothing.
PV_PRINTER_DRIVER_EXPORT void ReleaseDriver(ITavoPlotDriver *driver);
