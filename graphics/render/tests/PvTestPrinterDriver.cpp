// A plot driver module for the print renderer tests: a Qt painter renderer printing to a PDF
// file in the temporary folder, recording what reaches it.

#include "PvTestPrinterDriver.h"

#include "ITavoPlotDriver.h"
#include "PvGrMatrix3d.h"
#include "PvGrQtPainterRenderer.h"
#include "PvPlotConfigData.h"
#include "PvQtPrinterPainter.h"

#include <QDir>
#include <QPrinter>

#include <atomic>
#include <cstdarg>
#include <memory>
#include <unistd.h>

#define PV_TEST_PRINTER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<int> g_testPrinterJobs{0};

// The id of the devices made next, as a test chose it.
PvPlotDeviceId g_testPrinterNextId = pdfdeviceid;
bool g_testPrinterNextHasId = true;

/// Both the plot driver and its renderer, as the printer driver's device is.
class PvTestPrinterDevice : public ITavoPlotDriver, public PvGrQtPainterRenderer
{
public:
    PvTestPrinterDevice()
        : PvGrQtPainterRenderer(nullptr), m_id(g_testPrinterNextId), m_hasId(g_testPrinterNextHasId)
    {}

    ~PvTestPrinterDevice() override
    {
        endDraw();
        // The painter ends the job before its printer goes.
        m_pPrinterPainter.reset();
        m_pPrinter.reset();
    }

    PvTestPrinterRecord record;

    // ---- Plot driver ----

    const PvPlotDeviceId *GetGUID() const override { return m_hasId ? &m_id : nullptr; }

    bool GetDeviceBkColor(tagRGBQUAD *) override { return false; }

    bool SetDeviceBkColor(tagRGBQUAD) override { return false; }

    int GetDeviceCaps(int) override { return -1; }

    int DeviceCapabilitiesW(unsigned short, wchar_t *) override { return -1; }

    void ResetProperties() override {}

    bool SetProperties(const PvPlotConfigData *data) override
    {
        record.calls.push_back("SetProperties");
        if (!data)
            return false;
        record.propertiesSet = true;
        record.driverName = data->driverName.toStdWString();
        m_pPrinterPainter.reset();
        m_pPrinter.reset(new QPrinter(QPrinter::HighResolution));
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        record.pdfFile = QDir(QDir::tempPath())
                                 .filePath(QStringLiteral("PvTestPrinter-%1-%2.pdf")
                                                   .arg(::getpid())
                                                   .arg(++g_testPrinterJobs))
                                 .toStdString();
        m_pPrinter->setOutputFileName(QString::fromStdString(record.pdfFile));
        m_pPrinterPainter.reset(new PvQtPrinterPainter(m_pPrinter.get()));
        return true;
    }

    bool GetProperties(PvPlotConfigData *) override { return false; }

    bool GetDefaultProperties(PvPlotConfigData *) override { return true; }

    int PropertiesDialog(HWND, PvPlotConfigData *) override { return 1; }

    int StartDoc(DOCINFOW *) override { return 1; }

    int EndDoc() override { return 1; }

    int StartPage() override { return 1; }

    int EndPage() override { return 1; }

    void SetPrintMatrix(PvGrMatrix3d *matrix) override
    {
        record.calls.push_back("SetPrintMatrix");
        if (!matrix)
            return;
        record.hasPrintMatrix = true;
        record.printMatrix = matrix->m_matrix;
        record.printMatrixClass = matrix->classBits();
    }

    void setLayer(long long, const wchar_t *) override {}

    // ---- Renderer ----

    PvQtPainterWrapper *getPainter() override { return m_pPrinterPainter.get(); }

    // The printer painter stays active for the whole job: a pass only saves and restores it.
    void beginDraw(KtGsView *view) override
    {
        record.calls.push_back("beginDraw");
        PvGrBaseRenderer::beginDraw(view);
        if (m_pCurrentPainter || !m_pPrinterPainter || !m_pPrinterPainter->beginDraw())
            return;
        m_pCurrentPainter = m_pPrinterPainter.get();
        m_penWidth = m_penStyle = m_penPattern = 0;
        m_penColor = m_brushColor = 0;
        m_brushStyle = 0;
    }

    void endDraw() override
    {
        if (!m_pCurrentPainter)
            return;
        record.calls.push_back("endDraw");
        (void)m_pPrinterPainter->endDraw();
        m_pCurrentPainter = nullptr;
        m_modeChanged = m_penChanged = m_brushChanged = true;
    }

    HDC getHDC() override
    {
        record.calls.push_back("getHDC");
        return PvGrQtPainterRenderer::getHDC();
    }

    // Text is only noted: whether it arrives is what the tests look at.
    bool textOut(PvDoTextOutRecordInfo *, PvGsViewImpl *) override
    {
        record.calls.push_back("textOut");
        return true;
    }

    // Answers false, so that a test sees the print renderer answer true regardless.
    bool clear() override
    {
        record.calls.push_back("clear");
        return false;
    }

    bool pointOut(const tagPOINT &point) override
    {
        record.calls.push_back("pointOut");
        return PvGrQtPainterRenderer::pointOut(point);
    }

    bool polylineOut(const tagPOINT *points, int count) override
    {
        record.calls.push_back("polylineOut");
        return PvGrQtPainterRenderer::polylineOut(points, count);
    }

    bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                      const int *faceList, const unsigned int *faceData,
                      const KtGeVector3d *normals) override
    {
        record.calls.push_back("shellFaceOut");
        return PvGrQtPainterRenderer::shellFaceOut(vertexCount, faceListSize, points, faceList,
                                                   faceData, normals);
    }

    bool beginPath() override
    {
        record.calls.push_back("beginPath");
        return PvGrQtPainterRenderer::beginPath();
    }

    bool setPen(unsigned int color, int width, int style, int pattern) override
    {
        record.calls.push_back("setPen");
        record.penWidths.push_back(width);
        return PvGrQtPainterRenderer::setPen(color, width, style, pattern);
    }

    int setPenWidth(int width) override
    {
        record.calls.push_back("setPenWidth");
        record.penWidths.push_back(width);
        return PvGrQtPainterRenderer::setPenWidth(width);
    }

    void setClipRgn(CGrPolygonRegion *region) override
    {
        record.calls.push_back("setClipRgn");
        record.clipNull = !region || region->isNull();
        if (region)
            region->getRegionBox(record.clipBox);
        PvGrQtPainterRenderer::setClipRgn(region);
    }

    using PvGrQtPainterRenderer::pointOut;
    using PvGrQtPainterRenderer::polylineOut;
    using PvGrQtPainterRenderer::setClipRgn;
    using PvGrQtPainterRenderer::shellFaceOut;
    using PvGrQtPainterRenderer::textOut;

private:
    const PvPlotDeviceId m_id;
    const bool m_hasId;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<PvQtPrinterPainter> m_pPrinterPainter;
};

} // namespace

PV_TEST_PRINTER_EXPORT void RendererDriver(ITavoPlotDriver **driver, ITavoGrRenderer **renderer,
                                           ...)
{
    if (!driver)
        return;
    PvTestPrinterDevice *device = new PvTestPrinterDevice;
    // The print renderer always passes the drawing context as the third argument.
    va_list rest;
    va_start(rest, renderer);
    device->record.context = va_arg(rest, void *);
    va_end(rest);
    *driver = device;
    if (renderer)
        *renderer = device;
}

PV_TEST_PRINTER_EXPORT void ReleaseDriver(ITavoPlotDriver *driver)
{
    delete static_cast<PvTestPrinterDevice *>(driver);
}

PV_TEST_PRINTER_EXPORT void pvTestPrinterNextDeviceId(const PvPlotDeviceId *id)
{
    g_testPrinterNextHasId = id != nullptr;
    if (id)
        g_testPrinterNextId = *id;
}

PV_TEST_PRINTER_EXPORT PvTestPrinterRecord *pvTestPrinterRecord(ITavoPlotDriver *driver)
{
    // Only drivers of this module are devices of this module.
    auto *device = dynamic_cast<PvTestPrinterDevice *>(driver);
    return device ? &device->record : nullptr;
}
