// The print renderer over the test printer driver module. The module links the graphics library
// as this program does, so the tests run here, where only one copy of the renderers exists.

#include "PvGrPrintRenderer.h"

#include "PvDoTextOutRecordInfo.h"
#include "PvGrLineWeightConverter.h"
#include "PvGrMatrix3d.h"
#include "PvGrRendererDecorator.h"
#include "PvGsTestFakes.h"
#include "PvKernel32.h"
#include "PvPlotConfigData.h"
#include "PvTestPrinterDriver.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kPrtTestDriver[] = L"PvTestPrinterDriver.dll";

// The print renderer with a background renderer put in by the test, as a background driver
// module would hand one out.
class PvGrPrintRendererWithBackground : public PvGrPrintRenderer
{
public:
    using PvGrPrintRenderer::PvGrPrintRenderer;

    void setBackgroundRenderer(ITavoGrRenderer *renderer) { m_pBackgroundRenderer = renderer; }
};

// Notes, for every call it gets, how many calls of the same name the driver had already had.
class PvPrtBackgroundRenderer : public PvGrBaseRenderer
{
public:
    explicit PvPrtBackgroundRenderer(const PvTestPrinterRecord &driver) : m_driver(driver) {}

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
    bool note(const char *name)
    {
        seen.emplace_back(name, m_driver.count(name));
        return true;
    }

    const PvTestPrinterRecord &m_driver;
};

class PvGrPrintRendererTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(PvGrPrintRenderer::registerDriverModule(kPrtTestDriver));
    }

    PvGrPrintRendererTest() { data.driverName = kPrtTestDriver; }

    // The printed files of the drivers the test looked at.
    void TearDown() override
    {
        for (const std::string &file : m_files)
            QFile::remove(QString::fromStdString(file));
    }

    // The record of the renderer's driver, through the module's own accessor.
    PvTestPrinterRecord *recordOf(PvGrPrintRenderer &renderer)
    {
        HMODULE module = GetModuleHandle(kPrtTestDriver);
        auto proc = reinterpret_cast<PvTestPrinterRecordProc>(
                GetProcAddress(module, "pvTestPrinterRecord"));
        PvTestPrinterRecord *record = proc ? proc(renderer.renderDriver()) : nullptr;
        if (record)
            m_files.push_back(record->pdfFile);
        return record;
    }

    static std::wstring programFolder()
    {
        wchar_t path[1024] = {};
        EXPECT_EQ(GetModuleFileName(nullptr, path, 1024), 0u);
        std::wstring text(path);
        return text.substr(0, text.rfind(L'/') + 1);
    }

    static KtGeMatrix3d scaling(double s)
    {
        KtGeMatrix3d m;
        m(0, 0) = m(1, 1) = m(2, 2) = s;
        return m;
    }

    PvPlotConfigData data;
    std::vector<std::string> m_files;
};

TEST_F(PvGrPrintRendererTest, LoadsTheDriverOfThePdfDevice)
{
    PvGrPrintRenderer renderer(&data, nullptr);
    ASSERT_NE(renderer.renderDriver(), nullptr);
    ASSERT_NE(renderer.driverRenderer(), nullptr);
    PvTestPrinterRecord *record = recordOf(renderer);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->propertiesSet);
    EXPECT_EQ(record->driverName, kPrtTestDriver);

    EXPECT_FALSE(renderer.hasDeviceContext());
    EXPECT_EQ(renderer.getHDC(), nullptr);
    EXPECT_EQ(renderer.getBackroundHDC(), nullptr);
    EXPECT_EQ(renderer.backgroundRenderer(), nullptr); // no background driver for the PDF id
    EXPECT_FALSE(renderer.IsSupportTransparentImage());
    KtGsView *none = nullptr;
    EXPECT_FALSE(renderer.textOut(nullptr, static_cast<PvGsViewImpl *>(nullptr)));
    renderer.beginDraw(none);
    EXPECT_TRUE(renderer.pointOut(tagPOINT{10, 10}));
    EXPECT_TRUE(renderer.clear()); // the driver's clear answers false
    renderer.endDraw();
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
    EXPECT_FALSE(PvGrPrintRenderer::isKnownDriverModule(L"lib/PvEvil.dll"));
    ASSERT_TRUE(PvGrPrintRenderer::registerDriverModule(L"PvPrtMissingDriver.dll"));

    // The full path of the test driver itself would load were folders accepted.
    const std::wstring fullPath = programFolder() + kPrtTestDriver;

    struct Case
    {
        const char *name;
        std::wstring driver;
    };

    const Case cases[] = {
            {"unknown name", L"PvPrtUnknownDriver.dll"},
            {"known name, no such file", L"PvPrtMissingDriver.dll"},
            {"absolute path of a driver", fullPath},
            {"relative folder", std::wstring(L"./") + kPrtTestDriver},
            {"backslash folder", std::wstring(L".\\") + kPrtTestDriver},
            {"empty", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data.driverName = c.driver.c_str();
        PvGrPrintRenderer renderer(&data, nullptr);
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
        EXPECT_TRUE(renderer.IsSupportTransparentImage());
        EXPECT_TRUE(renderer.getModelTransform().isEqualTo(KtGeMatrix3d::kIdentity));
        int x = 0, y = 0;
        EXPECT_FALSE(renderer.AdjastDeviceMaxOutputDPI(300, 600, x, y));
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 600);
        KtGeMatrix3d m = scaling(2.0), back;
        renderer.setPrintMatrix(m); // only kept
        renderer.getPrintMatrix(back);
        EXPECT_TRUE(back.isEqualTo(m));
    }

    PvGrPrintRenderer noConfiguration(nullptr, nullptr);
    EXPECT_EQ(noConfiguration.renderDriver(), nullptr);
    EXPECT_TRUE(noConfiguration.clear());
}

TEST_F(PvGrPrintRendererTest, DeviceIdDecidesDeviceContextTextAndTransparency)
{
    // The module stays loaded between the renderers, so the id chosen for the next driver
    // holds.
    HMODULE module = LoadLibrary((programFolder() + kPrtTestDriver).c_str());
    ASSERT_NE(module, nullptr);
    auto nextId = reinterpret_cast<PvTestPrinterNextDeviceIdProc>(
            GetProcAddress(module, "pvTestPrinterNextDeviceId"));
    ASSERT_NE(nextId, nullptr);

    PvPlotDeviceId gdiWithReservedBytes = gdideviceid;
    gdiWithReservedBytes.reserved = 1;
    int contextTag = 0;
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
        nextId(c.id);
        data.previewMode = c.preview;
        PvGrPrintRenderer renderer(&data, context);
        PvTestPrinterRecord *record = recordOf(renderer);
        ASSERT_NE(record, nullptr);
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
        const int expectedAsks = c.deviceContext ? (c.preview ? 2 : 1) : 0;
        EXPECT_EQ(record->count("getHDC") - asked, expectedAsks);

        // Text reaches the driver only on a device without a device context; the others need
        // a view, and then only their context is asked for.
        PvFakeGsView view;
        PvDoTextOutRecordInfo info;
        EXPECT_FALSE(renderer.textOut(nullptr, &view));
        EXPECT_EQ(renderer.textOut(&info, static_cast<PvGsViewImpl *>(nullptr)), !c.deviceContext);
        EXPECT_EQ(record->count("getHDC") - asked, expectedAsks);
        EXPECT_EQ(renderer.textOut(&info, &view), !c.deviceContext);
        EXPECT_EQ(record->count("getHDC") - asked, expectedAsks + (c.deviceContext ? 1 : 0));
        EXPECT_EQ(record->count("textOut"), c.deviceContext ? 0 : 2);
    }
    nextId(&pdfdeviceid);
    data.previewMode = false;
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(PvGrPrintRendererTest, PrintMatrixScalesToPrinterPixels)
{
    PvGrPrintRenderer renderer(&data, nullptr);
    PvTestPrinterRecord *record = recordOf(renderer);
    ASSERT_NE(record, nullptr);

    KtGeMatrix3d perMillimetre = scaling(300.0 / 25.4);
    renderer.setPrintMatrix(perMillimetre);
    ASSERT_TRUE(record->hasPrintMatrix);
    EXPECT_TRUE(record->printMatrix.isEqualTo(perMillimetre));
    EXPECT_EQ(record->printMatrixClass, PvGrMatrix3d(perMillimetre).classBits());
    EXPECT_NE(record->printMatrixClass, 0u); // analysed, not left as the identity's bits

    KtGePoint3d p(100, 0, 0);
    renderer.LPtoDP(p);
    EXPECT_NEAR(p.x, 1181.10, 0.01);
    renderer.DPtoLP(p);
    EXPECT_NEAR(p.x, 100.0, 1e-9);

    // Any invertible matrix brings a point back.
    KtGeMatrix3d turned;
    turned.setToRotation(0.7, KtGeVector3d::kZAxis, KtGePoint3d(5, -3, 0));
    turned = turned * scaling(3.5);
    turned(0, 3) = 40;
    renderer.setPrintMatrix(turned);
    KtGePoint3d q(12.5, -7.25, 0), r = q;
    renderer.LPtoDP(r);
    EXPECT_GT(r.distanceTo(q), 1.0);
    renderer.DPtoLP(r);
    EXPECT_NEAR(r.distanceTo(q), 0.0, 1e-9);
}

TEST_F(PvGrPrintRendererTest, PlotLineweightReachesTheDriverAsPenWidth)
{
    PvGrPrintRenderer renderer(&data, nullptr);
    PvTestPrinterRecord *record = recordOf(renderer);
    ASSERT_NE(record, nullptr);

    // A plot at 300 dots per inch: device pixels per lineweight unit.
    PvFakeGsDevice device;
    PvGrLineWeightConverter *converter = PvGrLineWeightConverter::createLineWeightConverter(
            PvGrLineWeightConverter::kPaperSpaceAndPlot);
    ASSERT_NE(converter, nullptr);
    converter->setLWDISPLAY(true);
    converter->setLWDISPSCALE(300.0 / 2540.0);
    device.initLineWeight(converter);
    renderer.setDevice(&device);
    EXPECT_EQ(renderer.getDevice(), &device);
    EXPECT_EQ(renderer.driverRenderer()->getDevice(), &device);

    EXPECT_TRUE(renderer.setPen(0x0000FF, device.getLineWeight(50), 0, 0));
    ASSERT_FALSE(record->penWidths.empty());
    EXPECT_EQ(record->penWidths.back(), 5);
    renderer.setPenWidth(device.getLineWeight(25));
    EXPECT_EQ(record->penWidths.back(), 2);
    renderer.setDevice(nullptr);
}

TEST_F(PvGrPrintRendererTest, ShellsAndPathsGoToTheBackgroundFirst)
{
    PvGrPrintRendererWithBackground renderer(&data, nullptr);
    PvTestPrinterRecord *record = recordOf(renderer);
    ASSERT_NE(record, nullptr);
    PvPrtBackgroundRenderer background(*record);
    renderer.setBackgroundRenderer(&background);

    const tagPOINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    const int faces[4] = {3, 0, 1, 2};
    KtGsView *none = nullptr;
    renderer.beginDraw(none);
    EXPECT_TRUE(renderer.shellFaceOut(3, 4, triangle, faces, nullptr, nullptr));
    EXPECT_TRUE(renderer.pointOut(tagPOINT{3, 3}));
    EXPECT_TRUE(renderer.beginPath());
    EXPECT_TRUE(renderer.clear());
    renderer.endDraw();
    renderer.setBackgroundRenderer(nullptr);

    const std::vector<std::pair<std::string, int>> expected = {
            {"shellFaceOut", 0}, // before the driver
            {"pointOut", 1},     // after the driver
            {"beginPath", 0},
            {"clear", 1},
    };
    EXPECT_EQ(background.seen, expected);
    EXPECT_EQ(record->count("shellFaceOut"), 1);
    EXPECT_EQ(record->count("beginPath"), 1);
}

TEST_F(PvGrPrintRendererTest, ClipRegionIsTransformedAndLimitedByAWindowRegion)
{
    PvGrPrintRenderer renderer(&data, nullptr);
    PvTestPrinterRecord *record = recordOf(renderer);
    ASSERT_NE(record, nullptr);
    KtGeMatrix3d twice = scaling(2.0);
    renderer.setPrintMatrix(twice);

    struct Case
    {
        const char *name;
        CreateRegionType windowType;
        CGrDCRect expected;
    };

    const Case cases[] = {
            {"window region of type 1 clips", kPolygonRegion, {20, 20, 100, 100}},
            {"window region of type 0 only transforms", kNativeRegion, {20, 20, 160, 160}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CGrPolygonRegion window(c.windowType);
        window.createFromRect(0, 0, 100, 100, kPolygonRegion);
        window.setCreateType(c.windowType);
        renderer.setWindowRegion(window);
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

    renderer.setClipRgn(static_cast<CGrPolygonRegion *>(nullptr));
    EXPECT_TRUE(record->clipNull);
}

TEST_F(PvGrPrintRendererTest, ADecoratorKeepsTheDriverAndPrintMatrix)
{
    PvGrPrintRenderer renderer(&data, nullptr);
    PvTestPrinterRecord *record = recordOf(renderer);
    ASSERT_NE(record, nullptr);
    PvGrRendererDecorator decorator(&renderer);
    EXPECT_EQ(decorator.renderDriver(), renderer.renderDriver());

    KtGeMatrix3d twice = scaling(2.0), back;
    decorator.setPrintMatrix(twice);
    EXPECT_TRUE(record->printMatrix.isEqualTo(twice));
    decorator.getPrintMatrix(back);
    EXPECT_TRUE(back.isEqualTo(twice));
    KtGePoint3d p(3, 4, 0);
    decorator.LPtoDP(p);
    EXPECT_NEAR(p.x, 6.0, 1e-12);
}

TEST_F(PvGrPrintRendererTest, APagePrintsToThePdfFile)
{
    std::string file;
    {
        PvGrPrintRenderer renderer(&data, nullptr);
        PvTestPrinterRecord *record = recordOf(renderer);
        ASSERT_NE(record, nullptr);
        file = record->pdfFile;
        KtGsView *none = nullptr;
        renderer.beginDraw(none);
        EXPECT_TRUE(renderer.setPen(0x000000, 5, 0, 0));
        const tagPOINT line[2] = {{100, 100}, {2000, 1500}};
        EXPECT_TRUE(renderer.polylineOut(line, 2));
        renderer.endDraw();
    } // releasing the driver ends its document
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 100);
}

} // namespace
