// The print renderer over plot drivers: the printer driver module it loads by name, and a
// recording driver of this program handed to it through the module's entry points.

#include "PvGrPrintRenderer.h"

#include "PvDoTextOutRecordInfo.h"
#include "PvGrLineWeightConverter.h"
#include "PvGrMatrix3d.h"
#include "PvGrQtPainterRenderer.h"
#include "PvGrRendererDecorator.h"
#include "PvGsTestFakes.h"
#include "PvKernel32.h"
#include "PvPlotConfigData.h"
#include "PvQtPrinterPainter.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

namespace {

// A bare file name, because the print renderer refuses driver names that contain a folder.
const wchar_t kPrtPrinterDriver[] = L"PvQPrinterDriver.dll";

/// The calls a recording printer device received, in order, and the values it was given.
struct PvPrtDriverRecord
{
    std::vector<std::string> calls;
    // Stays false after a call with a null configuration, although that call is still listed in
    // calls.
    bool propertiesSet = false;
    std::wstring driverName; ///< of the configuration given to SetProperties
    bool hasPrintMatrix = false;
    KtGeMatrix3d printMatrix; ///< the last matrix given to SetPrintMatrix
    // Kept apart from the entries so that a test can tell a matrix that was analysed from one
    // whose entries were merely filled in.
    unsigned int printMatrixClass = 0;
    std::vector<int> penWidths; ///< every width of setPen and setPenWidth
    // An inverted box, which no clip used in these tests produces, so an untouched record stands
    // out.
    CGrDCRect clipBox{0, 0, -1, -1};
    bool clipNull = true;
    void *context = nullptr; ///< the drawing context RendererDriver was given

    /// How many calls of the name arrived so far.
    int count(const std::string &name) const
    {
        int n = 0;
        for (const std::string &c : calls)
            n += c == name ? 1 : 0;
        return n;
    }
};

// The id of the recording devices made next, as a test chose it.
PvPlotDeviceId g_prtNextId = pdfdeviceid;
// When false, the next device answers a null id instead of g_prtNextId.
bool g_prtNextHasId = true;

/// Both the plot driver and its renderer, as the printer driver's device is; it paints on an
/// image of its own and records what reaches it.
class PvPrtRecordingDevice : public ITavoPlotDriver, public PvGrQtPainterRenderer
{
public:
    // Copies the chosen id into constant members, so changing the globals later does not affect a
    // device that already exists.
    PvPrtRecordingDevice()
        : PvGrQtPainterRenderer(nullptr),
          m_id(g_prtNextId),
          m_hasId(g_prtNextHasId),
          m_page(400, 300, QImage::Format_RGB32)
    {}

    // The order matters: endDraw finishes the open pass and clears m_pCurrentPainter, which points
    // to the painter owned here. Only then is the painter destroyed, so the base class is not left
    // with a dangling pointer when its own destructor runs.
    ~PvPrtRecordingDevice() override
    {
        endDraw();
        m_pPrinterPainter.reset();
    }

    PvPrtDriverRecord record;

    // ---- Plot driver ----

    const PvPlotDeviceId *GetGUID() const override { return m_hasId ? &m_id : nullptr; }

    bool GetDeviceBkColor(tagRGBQUAD *) override { return false; }

    bool SetDeviceBkColor(tagRGBQUAD) override { return false; }

    int GetDeviceCaps(int) override { return -1; }

    int DeviceCapabilitiesW(unsigned short, wchar_t *) override { return -1; }

    void ResetProperties() override {}

    // This is the only place that creates the painter. Until a non-null configuration arrives,
    // getPainter answers null and beginDraw opens no pass.
    bool SetProperties(const PvPlotConfigData *data) override
    {
        record.calls.push_back("SetProperties");
        if (!data)
            return false;
        record.propertiesSet = true;
        record.driverName = data->driverName.c_str();
        m_pPrinterPainter.reset(new PvQtPrinterPainter(&m_page));
        return true;
    }

    bool GetProperties(PvPlotConfigData *) override { return false; }

    bool GetDefaultProperties(PvPlotConfigData *) override { return true; }

    int PropertiesDialog(HWND, PvPlotConfigData *) override { return 1; }

    int StartDoc(DOCINFOW *) override { return 1; }

    int EndDoc() override { return 1; }

    int StartPage() override { return 1; }

    int EndPage() override { return 1; }

    // Copies the entries and the class bits during the call and does not keep the pointer, so the
    // record stays valid once the caller's matrix is gone.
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
        // Leaves when a pass is already open, when no configuration has created a painter, or when
        // the painter cannot start. The order of the tests keeps an open painter from being
        // started a second time.
        if (m_pCurrentPainter || !m_pPrinterPainter || !m_pPrinterPainter->beginDraw())
            return;
        m_pCurrentPainter = m_pPrinterPainter.get();
        // Resets the remembered pen and brush values, so nothing from an earlier pass is taken as
        // the current setting.
        m_penWidth = m_penStyle = m_penPattern = 0;
        m_penColor = m_brushColor = 0;
        m_brushStyle = 0;
    }

    // Does nothing and records nothing without an open pass, which lets the destructor call it
    // whether or not a test has closed its pass.
    void endDraw() override
    {
        if (!m_pCurrentPainter)
            return;
        record.calls.push_back("endDraw");
        (void)m_pPrinterPainter->endDraw();
        m_pCurrentPainter = nullptr;
        // Marks the settings as changed, so they are applied again in the next pass.
        m_modeChanged = m_penChanged = m_brushChanged = true;
    }

    // The device id test counts these calls to see when the print renderer asks the driver for a
    // context.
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

    // Overriding this overload hides the base class's other ones of the same name; the using
    // declarations at the end of the public part bring them back.
    bool pointOut(const tagPOINT &point) override
    {
        // Noted before forwarding, so the call counts even if the painting fails.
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

    // Sees the region as the print renderer passes it on, after any transform and window limit. A
    // null region leaves clipBox with its former value, so clipNull has to be checked first.
    void setClipRgn(CGrPolygonRegion *region) override
    {
        record.calls.push_back("setClipRgn");
        // A region object that holds nothing counts as no clip, the same as a null pointer.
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
    // Kept separately because m_id holds a value even for a device that is to report none.
    const bool m_hasId;
    QImage m_page;
    // Declared after the page it paints on, so it is destroyed before that image.
    std::unique_ptr<PvQtPrinterPainter> m_pPrinterPainter;
};

// The entry points a driver module exports, here for the recording device.
void prtRendererDriver(ITavoPlotDriver **driver, ITavoGrRenderer **renderer, ...)
{
    // Without a place to store the driver nobody could release it, so no device is made.
    if (!driver)
        return;
    // The caller takes over this object and has to give it back through prtReleaseDriver.
    PvPrtRecordingDevice *device = new PvPrtRecordingDevice;
    // The print renderer always passes the drawing context as the third argument.
    va_list rest;
    va_start(rest, renderer);
    device->record.context = va_arg(rest, void *);
    va_end(rest);
    *driver = device;
    // Both results refer to one object, seen through its two base classes, so it may be deleted
    // only once, through the driver pointer.
    if (renderer)
        *renderer = device;
}

void prtReleaseDriver(ITavoPlotDriver *driver)
{
    // The cast is valid only for drivers that prtRendererDriver made.
    delete static_cast<PvPrtRecordingDevice *>(driver);
}

// Call this before constructing the renderer, because a device reads the choice in its
// constructor. Null means no id and leaves the stored one as it was. The setting is global and
// outlives the test that made it.
void prtNextDeviceId(const PvPlotDeviceId *id)
{
    g_prtNextHasId = id != nullptr;
    if (id)
        g_prtNextId = *id;
}

// The print renderer over a recording device, as if a module of that name had been loaded.
class PvPrtRecordingPrintRenderer : public PvGrPrintRenderer
{
public:
    // The base class finds no module under the fixture's driver name and so has no driver yet,
    // which is why the first attach succeeds. The second must be refused, leaving the first device
    // in place.
    PvPrtRecordingPrintRenderer(PvPlotConfigData *data, CDC *dc) : PvGrPrintRenderer(data, dc)
    {
        EXPECT_TRUE(attachDriver(prtRendererDriver, prtReleaseDriver));
        EXPECT_FALSE(attachDriver(prtRendererDriver, prtReleaseDriver)) << "attached twice";
    }

    // Sets the pointer directly. A test that passes a local object takes it out again before that
    // object goes out of scope.
    void setBackgroundRenderer(ITavoGrRenderer *renderer) { m_pBackgroundRenderer = renderer; }

    // The cast holds because the driver attached here is a recording device. The record lives
    // inside that device, so the pointer is good only as long as the renderer keeps its driver.
    PvPrtDriverRecord *record()
    {
        return m_pDriver ? &static_cast<PvPrtRecordingDevice *>(m_pDriver)->record : nullptr;
    }
};

// Notes, for every call it gets, how many calls of the same name the driver had already had.
class PvPrtBackgroundRenderer : public PvGrBaseRenderer
{
public:
    // Keeps a reference to the driver's record, so that record must outlive the calls made to this
    // renderer.
    explicit PvPrtBackgroundRenderer(const PvPrtDriverRecord &driver) : m_driver(driver) {}

    bool pointOut(const tagPOINT &) override { return note("pointOut"); }

    bool shellFaceOut(int, int, const tagPOINT *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return note("shellFaceOut");
    }

    bool beginPath() override { return note("beginPath"); }

    bool clear() override { return note("clear"); }

    using PvGrBaseRenderer::pointOut;
    using PvGrBaseRenderer::shellFaceOut;

    std::vector<std::pair<std::string, int>> seen;

private:
    // The stored count shows the order of the two receivers: on the first call of a name, 0 means
    // the background was reached before the driver and 1 means after it.
    bool note(const char *name)
    {
        seen.emplace_back(name, m_driver.count(name));
        return true;
    }

    const PvPrtDriverRecord &m_driver;
};

// Google Test builds a new fixture for each test, so changes to data do not carry over, unlike the
// global id of the next device.
class PvGrPrintRendererTest : public ::testing::Test
{
protected:
    // No module goes by this name: the recording device comes through attachDriver.
    PvGrPrintRendererTest() { data.driverName = L"PvPrtRecordingDriver.dll"; }

    static std::wstring programFolder()
    {
        wchar_t path[1024] = {};
        // This GetModuleFileName is expected to answer 0 on success, whereas the Win32 function of
        // that name returns the length of the path.
        EXPECT_EQ(GetModuleFileName(nullptr, path, 1024), 0u);
        std::wstring text(path);
        // Keeps the final slash, so a file name can be appended directly. Without any slash, rfind
        // gives npos, npos + 1 wraps to 0 and the result is empty.
        return text.substr(0, text.rfind(L'/') + 1);
    }

    // Scales x, y and z alike and leaves the bottom row alone, so the matrix stays affine.
    static KtGeMatrix3d scaling(double s)
    {
        KtGeMatrix3d m;
        m(0, 0) = m(1, 1) = m(2, 2) = s;
        return m;
    }

    PvPlotConfigData data;
};

TEST_F(PvGrPrintRendererTest, LoadsThePrinterDriverModuleByName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared before the renderer so that it is destroyed after it; the configuration holds only
    // its address.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("job.pdf"));
    data.driverName = kPrtPrinterDriver;
    data.printDevice = &printer;
    PvGrPrintRenderer renderer(&data, nullptr);
    ITavoPlotDriver *driver = renderer.renderDriver();
    // The driver and its renderer are dereferenced below, so a missing module must end the test
    // here.
    ASSERT_NE(driver, nullptr) << "the printer driver module is not beside the program";
    ASSERT_NE(renderer.driverRenderer(), nullptr);
    // The driver was given the configuration.
    PvPlotConfigData held;
    // Reads the configuration back through the driver itself, which shows that the name went
    // through SetProperties into the loaded module.
    EXPECT_TRUE(driver->GetProperties(&held));
    EXPECT_EQ(std::wstring(held.driverName.c_str()), kPrtPrinterDriver);
    EXPECT_TRUE(pvPlotDeviceIdEqual(driver->GetGUID(), &pdfdeviceid));

    // The PDF id stands for a device without a device context, hence the null contexts that
    // follow.
    EXPECT_FALSE(renderer.hasDeviceContext());
    EXPECT_EQ(renderer.getHDC(), nullptr);
    EXPECT_EQ(renderer.getBackroundHDC(), nullptr);
    EXPECT_EQ(renderer.backgroundRenderer(), nullptr); // no background driver for the PDF id
    EXPECT_FALSE(renderer.IsSupportTransparentImage());
    KtGsView *none = nullptr;
    // It is the missing text record that gets refused; on a device without a context, a null view
    // alone does not stop the text.
    EXPECT_FALSE(renderer.textOut(nullptr, static_cast<PvGsViewImpl *>(nullptr)));
    renderer.beginDraw(none);
    EXPECT_TRUE(renderer.pointOut(tagPOINT{10, 10}));
    EXPECT_TRUE(renderer.clear());
    renderer.endDraw();
}

TEST_F(PvGrPrintRendererTest, ForwardsToTheDriverAndAnswersClearItself)
{
    PvPrtRecordingPrintRenderer renderer(&data, nullptr);
    PvPrtDriverRecord *record = renderer.record();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->propertiesSet);
    EXPECT_EQ(record->driverName, L"PvPrtRecordingDriver.dll");
    EXPECT_FALSE(renderer.hasDeviceContext());
    EXPECT_EQ(renderer.backgroundRenderer(), nullptr);
    KtGsView *none = nullptr;
    renderer.beginDraw(none);
    EXPECT_TRUE(renderer.pointOut(tagPOINT{10, 10}));
    EXPECT_TRUE(renderer.clear()); // the driver's clear answers false
    renderer.endDraw();
    // The call still reaches the driver once, although its answer is ignored.
    EXPECT_EQ(record->count("clear"), 1);
    EXPECT_EQ(record->count("pointOut"), 1);
}

TEST_F(PvGrPrintRendererTest, AcceptsOnlyKnownDriverNamesWithoutFolder)
{
    EXPECT_TRUE(PvGrPrintRenderer::isKnownDriverModule(L"PvQPrinterDriver.dll"));
    EXPECT_TRUE(PvGrPrintRenderer::isKnownDriverModule(L"PvGdiDriver.dll"));
    EXPECT_FALSE(PvGrPrintRenderer::registerDriverModule(nullptr));
    EXPECT_FALSE(PvGrPrintRenderer::registerDriverModule(L""));
    EXPECT_FALSE(PvGrPrintRenderer::registerDriverModule(L"lib/PvEvil.dll"));
    EXPECT_FALSE(PvGrPrintRenderer::registerDriverModule(L"lib\\PvEvil.dll"));
    // Being refused at registration must also mean that the name has not become known.
    EXPECT_FALSE(PvGrPrintRenderer::isKnownDriverModule(L"lib/PvEvil.dll"));
    // A registered name without a file behind it separates a failed load from a name turned down
    // beforehand.
    ASSERT_TRUE(PvGrPrintRenderer::registerDriverModule(L"PvPrtMissingDriver.dll"));

    // The full path of the printer driver itself would load were folders accepted.
    const std::wstring fullPath = programFolder() + kPrtPrinterDriver;

    struct Case
    {
        const char *name;
        std::wstring driver;
    };

    const Case cases[] = {
            {"unknown name", L"PvPrtUnknownDriver.dll"},
            {"known name, no such file", L"PvPrtMissingDriver.dll"},
            {"absolute path of a driver", fullPath},
            {"relative folder", std::wstring(L"./") + kPrtPrinterDriver},
            {"backslash folder", std::wstring(L".\\") + kPrtPrinterDriver},
            {"empty", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data.driverName = c.driver.c_str();
        PvGrPrintRenderer renderer(&data, nullptr);
        // Without a driver the renderer stays usable and answers by itself: null, false or 0 for
        // drawing and state calls, but true for clear.
        EXPECT_EQ(renderer.renderDriver(), nullptr);
        EXPECT_EQ(renderer.driverRenderer(), nullptr);
        EXPECT_EQ(renderer.getHDC(), nullptr);
        EXPECT_FALSE(renderer.create(100, 100, nullptr));
        EXPECT_FALSE(renderer.pointOut(tagPOINT{1, 1}));
        const KtGePoint3d line[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)};
        EXPECT_FALSE(renderer.polylineOut(line, 2, false));
        EXPECT_FALSE(renderer.shellFaceOut(0, 0, static_cast<const tagPOINT *>(nullptr), nullptr,
                                           nullptr, nullptr));
        EXPECT_FALSE(renderer.beginPath());
        EXPECT_FALSE(renderer.setPen(0xFF, 2, 0, 0));
        EXPECT_EQ(renderer.setPenColor(0xFF), 0u);
        EXPECT_EQ(renderer.getDrawMode(), 0u);
        EXPECT_FALSE(renderer.invalidate());
        CGrPolygonRegion clip(kPolygonRegion);
        EXPECT_EQ(renderer.getClipRgn(&clip), 0);
        EXPECT_TRUE(renderer.clear());
        EXPECT_TRUE(renderer.clear(0, 0, 10, 10));
        // Transparency is withheld just for the PDF device, so having no driver at all counts as
        // supporting it.
        EXPECT_TRUE(renderer.IsSupportTransparentImage());
        EXPECT_TRUE(renderer.getModelTransform().isEqualTo(KtGeMatrix3d::kIdentity));
        int x = 0, y = 0;
        // The result is false, yet the requested 300 and 600 are still written to the outputs.
        EXPECT_FALSE(renderer.AdjastDeviceMaxOutputDPI(300, 600, x, y));
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 600);
        KtGeMatrix3d m = scaling(2.0), back;
        renderer.setPrintMatrix(m); // only kept
        renderer.getPrintMatrix(back);
        EXPECT_TRUE(back.isEqualTo(m));
    }

    // A null configuration behaves like a driver that could not be loaded.
    PvGrPrintRenderer noConfiguration(nullptr, nullptr);
    EXPECT_EQ(noConfiguration.renderDriver(), nullptr);
    EXPECT_TRUE(noConfiguration.clear());
}

TEST_F(PvGrPrintRendererTest, DeviceIdDecidesDeviceContextTextAndTransparency)
{
    // The id chosen here holds for the devices made next.
    PvPlotDeviceId gdiWithReservedBytes = gdideviceid;
    gdiWithReservedBytes.reserved = 1;
    int contextTag = 0;
    // Serves purely as a recognisable address. The recording device stores the pointer and never
    // reads through it.
    CDC *context = reinterpret_cast<CDC *>(&contextTag);

    struct Case
    {
        const char *name;
        const PvPlotDeviceId *id;
        bool preview;
        bool deviceContext;
        bool transparent;
    };

    const Case cases[] = {
            {"PDF device", &pdfdeviceid, false, false, false},
            {"PDF device in preview", &pdfdeviceid, true, false, false},
            {"GDI device", &gdideviceid, false, true, true},
            {"GDI device in preview", &gdideviceid, true, true, true},
            {"raster device", &rasterdeviceid, false, true, true},
            {"all 24 bytes compare", &gdiWithReservedBytes, false, false, true},
            {"no id", nullptr, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the renderer is made, since the device takes its id while being
        // constructed.
        prtNextDeviceId(c.id);
        data.previewMode = c.preview;
        PvPrtRecordingPrintRenderer renderer(&data, context);
        PvPrtDriverRecord *record = renderer.record();
        ASSERT_NE(record, nullptr);
        // The drawing context goes to the driver in preview mode only; otherwise null is passed.
        EXPECT_EQ(record->context, c.preview ? static_cast<void *>(context) : nullptr);
        EXPECT_EQ(renderer.hasDeviceContext(), c.deviceContext);
        EXPECT_EQ(renderer.IsSupportTransparentImage(), c.transparent);
        // No background driver module is installed, so none is ever loaded.
        EXPECT_EQ(renderer.backgroundRenderer(), nullptr);

        // The driver's context is asked for only for devices that draw on one; in preview the
        // background context is the renderer's own.
        const int asked = record->count("getHDC");
        (void)renderer.getHDC();
        (void)renderer.getBackroundHDC();
        // On a device with a context, getHDC asks once. In preview, getBackroundHDC leads to the
        // same driver context and makes it two; outside preview it has no background driver to
        // ask.
        const int expectedAsks = c.deviceContext ? (c.preview ? 2 : 1) : 0;
        EXPECT_EQ(record->count("getHDC") - asked, expectedAsks);

        // Text reaches the driver only on a device without a device context; the others need
        // a view, and then only their context is asked for.
        PvFakeGsView view;
        PvDoTextOutRecordInfo info;
        // A null record is refused on each kind of device, even with a view present.
        EXPECT_FALSE(renderer.textOut(nullptr, &view));
        EXPECT_EQ(renderer.textOut(&info, static_cast<PvGsViewImpl *>(nullptr)), !c.deviceContext);
        EXPECT_EQ(record->count("getHDC") - asked, expectedAsks);
        EXPECT_EQ(renderer.textOut(&info, &view), !c.deviceContext);
        // With both a record and a view, a device with a context is asked for it once more, yet
        // the text is still not handed to the driver.
        EXPECT_EQ(record->count("getHDC") - asked, expectedAsks + (c.deviceContext ? 1 : 0));
        // The two calls that carried a record arrive on a device without a context; the one with a
        // null record does not.
        EXPECT_EQ(record->count("textOut"), c.deviceContext ? 0 : 2);
    }
    // The id is global, so it is put back for the tests that run later and expect a PDF device.
    prtNextDeviceId(&pdfdeviceid);
    data.previewMode = false;
}

TEST_F(PvGrPrintRendererTest, PrintMatrixScalesToPrinterPixels)
{
    PvPrtRecordingPrintRenderer renderer(&data, nullptr);
    PvPrtDriverRecord *record = renderer.record();
    ASSERT_NE(record, nullptr);

    // 300 dots per inch over 25.4 mm per inch gives about 11.811 pixels per millimetre, so 100 mm
    // becomes 1181.10 pixels.
    KtGeMatrix3d perMillimetre = scaling(300.0 / 25.4);
    renderer.setPrintMatrix(perMillimetre);
    ASSERT_TRUE(record->hasPrintMatrix);
    EXPECT_TRUE(record->printMatrix.isEqualTo(perMillimetre));
    EXPECT_EQ(record->printMatrixClass, PvGrMatrix3d(perMillimetre).classBits());
    EXPECT_NE(record->printMatrixClass, 0u); // analysed, not left as the identity's bits

    KtGePoint3d p(100, 0, 0);
    renderer.LPtoDP(p);
    EXPECT_NEAR(p.x, 1181.10, 0.01);
    // DPtoLP must use the inverse of the matrix that was set, changing the point in place.
    renderer.DPtoLP(p);
    EXPECT_NEAR(p.x, 100.0, 1e-9);

    // Any invertible matrix brings a point back.
    KtGeMatrix3d turned;
    // Combines a rotation, a scale and a translation, so an inverse that handled just the diagonal
    // would fail. Entry (0, 3) is overwritten afterwards, replacing the x shift that came from the
    // rotation centre.
    turned.setToRotation(0.7, KtGeVector3d::kZAxis, KtGePoint3d(5, -3, 0));
    turned = turned * scaling(3.5);
    turned(0, 3) = 40;
    renderer.setPrintMatrix(turned);
    KtGePoint3d q(12.5, -7.25, 0), r = q;
    renderer.LPtoDP(r);
    // Makes sure the point really moved; two calls that did nothing would otherwise pass the round
    // trip.
    EXPECT_GT(r.distanceTo(q), 1.0);
    renderer.DPtoLP(r);
    EXPECT_NEAR(r.distanceTo(q), 0.0, 1e-9);
}

TEST_F(PvGrPrintRendererTest, PlotLineweightReachesTheDriverAsPenWidth)
{
    PvPrtRecordingPrintRenderer renderer(&data, nullptr);
    PvPrtDriverRecord *record = renderer.record();
    ASSERT_NE(record, nullptr);

    // A plot at 300 dots per inch: device pixels per lineweight unit.
    PvFakeGsDevice device;
    PvGrLineWeightConverter *converter = PvGrLineWeightConverter::createLineWeightConverter(
            PvGrLineWeightConverter::kPaperSpaceAndPlot);
    ASSERT_NE(converter, nullptr);
    converter->setLWDISPLAY(true);
    // A lineweight unit is a hundredth of a millimetre and an inch has 2540 of them, so the factor
    // is about 0.118 pixels per unit.
    converter->setLWDISPSCALE(300.0 / 2540.0);
    device.initLineWeight(converter);
    renderer.setDevice(&device);
    EXPECT_EQ(renderer.getDevice(), &device);
    // Setting the device on the print renderer must pass it on to the driver's renderer as well.
    EXPECT_EQ(renderer.driverRenderer()->getDevice(), &device);

    EXPECT_TRUE(renderer.setPen(0x0000FF, device.getLineWeight(50), 0, 0));
    ASSERT_FALSE(record->penWidths.empty());
    // 50 * 300 / 2540 is about 5.9, and the fraction is dropped.
    EXPECT_EQ(record->penWidths.back(), 5);
    renderer.setPenWidth(device.getLineWeight(25));
    // 25 * 300 / 2540 is about 2.95 and becomes 2, so the width is cut off and not rounded.
    EXPECT_EQ(record->penWidths.back(), 2);
    // The local device is destroyed before the renderer, so it is taken out first.
    renderer.setDevice(nullptr);
}

TEST_F(PvGrPrintRendererTest, ShellsAndPathsGoToTheBackgroundFirst)
{
    PvPrtRecordingPrintRenderer renderer(&data, nullptr);
    PvPrtDriverRecord *record = renderer.record();
    ASSERT_NE(record, nullptr);
    PvPrtBackgroundRenderer background(*record);
    renderer.setBackgroundRenderer(&background);

    const tagPOINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    // A face list gives the vertex count followed by the vertex indices: 3, then 0, 1, 2. Its size
    // of 4 is passed below.
    const int faces[4] = {3, 0, 1, 2};
    KtGsView *none = nullptr;
    renderer.beginDraw(none);
    EXPECT_TRUE(renderer.shellFaceOut(3, 4, triangle, faces, nullptr, nullptr));
    EXPECT_TRUE(renderer.pointOut(tagPOINT{3, 3}));
    EXPECT_TRUE(renderer.beginPath());
    EXPECT_TRUE(renderer.clear());
    renderer.endDraw();
    // The background was declared after the renderer and is destroyed first, so it must not stay
    // attached.
    renderer.setBackgroundRenderer(nullptr);

    // Each number is how often the driver had received that call when the background got it.
    // Shells and paths go to the background first, points and clear to the driver first.
    const std::vector<std::pair<std::string, int>> expected = {
            {"shellFaceOut", 0}, // before the driver
            {"pointOut", 1},     // after the driver
            {"beginPath", 0},
            {"clear", 1},
    };
    EXPECT_EQ(background.seen, expected);
    // The driver must still receive the shell once, even though the background accepted it.
    EXPECT_EQ(record->count("shellFaceOut"), 1);
    EXPECT_EQ(record->count("beginPath"), 1);
}

TEST_F(PvGrPrintRendererTest, ClipRegionIsTransformedAndLimitedByAWindowRegion)
{
    PvPrtRecordingPrintRenderer renderer(&data, nullptr);
    PvPrtDriverRecord *record = renderer.record();
    ASSERT_NE(record, nullptr);
    KtGeMatrix3d twice = scaling(2.0);
    renderer.setPrintMatrix(twice);

    struct Case
    {
        const char *name;
        CreateRegionType windowType;
        CGrDCRect expected;
    };

    // The print matrix doubles the clip 10..80 to 20..160. The polygon window 0..100 then cuts it
    // to 20..100. The window itself is in device pixels and is not scaled; doubled to 0..200 it
    // would cut nothing.
    const Case cases[] = {
            {"window region of type 1 clips", kPolygonRegion, {20, 20, 100, 100}},
            {"window region of type 0 only transforms", kNativeRegion, {20, 20, 160, 160}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CGrPolygonRegion window(c.windowType);
        window.createFromRect(0, 0, 100, 100, kPolygonRegion);
        // The shape is built as a polygon in both cases and only the type is changed afterwards,
        // so the difference in the result comes from the type alone.
        window.setCreateType(c.windowType);
        renderer.setWindowRegion(window);
        // Starts with the native type, so in the polygon case the check shows that the type is
        // copied too.
        CGrPolygonRegion copy(kNativeRegion);
        renderer.getWindowRegion(copy);
        EXPECT_EQ(copy.getCreateType(), c.windowType);

        CGrPolygonRegion clip(kPolygonRegion);
        clip.createFromRect(10, 10, 80, 80, kPolygonRegion);
        renderer.setClipRgn(&clip);
        EXPECT_FALSE(record->clipNull);
        EXPECT_EQ(record->clipBox.left, c.expected.left);
        EXPECT_EQ(record->clipBox.top, c.expected.top);
        EXPECT_EQ(record->clipBox.right, c.expected.right);
        EXPECT_EQ(record->clipBox.bottom, c.expected.bottom);
    }

    // Null removes the clip and has to reach the driver as such. The cast selects the overload
    // that takes a polygon region.
    renderer.setClipRgn(static_cast<CGrPolygonRegion *>(nullptr));
    EXPECT_TRUE(record->clipNull);
}

TEST_F(PvGrPrintRendererTest, ADecoratorKeepsTheDriverAndPrintMatrix)
{
    PvPrtRecordingPrintRenderer renderer(&data, nullptr);
    PvPrtDriverRecord *record = renderer.record();
    ASSERT_NE(record, nullptr);
    PvGrRendererDecorator decorator(&renderer);
    EXPECT_EQ(decorator.renderDriver(), renderer.renderDriver());

    KtGeMatrix3d twice = scaling(2.0), back;
    // Has to pass through to the wrapped renderer and on to its driver; the record checked next
    // belongs to that driver.
    decorator.setPrintMatrix(twice);
    EXPECT_TRUE(record->printMatrix.isEqualTo(twice));
    decorator.getPrintMatrix(back);
    EXPECT_TRUE(back.isEqualTo(twice));
    KtGePoint3d p(3, 4, 0);
    // Converts with the matrix set through the decorator: 3 * 2 = 6.
    decorator.LPtoDP(p);
    EXPECT_NEAR(p.x, 6.0, 1e-12);
}

TEST_F(PvGrPrintRendererTest, APagePrintsToThePdfFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("page.pdf");
    // Lives outside the inner block, so it still exists when the renderer and its driver are
    // released.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    data.driverName = kPrtPrinterDriver;
    data.printDevice = &printer;
    {
        PvGrPrintRenderer renderer(&data, nullptr);
        ASSERT_NE(renderer.renderDriver(), nullptr);
        KtGsView *none = nullptr;
        renderer.beginDraw(none);
        EXPECT_TRUE(renderer.setPen(0x000000, 5, 0, 0));
        const tagPOINT line[2] = {{100, 100}, {2000, 1500}};
        EXPECT_TRUE(renderer.polylineOut(line, 2));
        renderer.endDraw();
        // endDraw closes a pass, not the document, so the file is still missing or empty here;
        // QFile reports size 0 for a file that does not exist.
        EXPECT_FALSE(QFile(file).size() > 0) << "the job ended before the release";
    } // releasing the driver ends its document
    // Opened only after the block, because the document is written out when the renderer releases
    // its driver.
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, so the check tells a real document from other output.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 100);
}

} // namespace
