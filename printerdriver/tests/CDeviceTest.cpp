// The printer driver's device, and the module as the print renderer reaches it: loaded by name
// from the program's folder, its devices made and released through the module's entry points.

#include "CDevice.h"

#include "PvGrPrintRenderer.h"
#include "PvGrQtPainterRenderer.h"
#include "PvKernel32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const wchar_t kDriverModule[] = L"PvQPrinterDriver.dll";

// A printer needs an application object; the tests run offscreen.
class PvQPrinterDriverEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "PvQPrinterDriverTests";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
};

const auto *const g_environment =
        ::testing::AddGlobalTestEnvironment(new PvQPrinterDriverEnvironment);

std::wstring programFolder()
{
    wchar_t path[1024] = {};
    if (GetModuleFileName(nullptr, path, 1024) != 0)
        return std::wstring();
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'/') + 1);
}

// A device made as the module's entry point makes one, of the class as this program holds it:
// its members are read through the class, which the module keeps to itself.
class CDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeDriver(&driver, &renderer, nullptr);
        ASSERT_NE(driver, nullptr);
    }

    void TearDown() override
    {
        releaseDriver(driver);
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
    }

    // The plot-driver view is the device itself, its first base.
    CDevice *device() const { return static_cast<CDevice *>(driver); }

    PvRendererDriverProc makeDriver = &RendererDriver;
    PvReleaseDriverProc releaseDriver = &ReleaseDriver;
    ITavoPlotDriver *driver = nullptr;
    ITavoGrRenderer *renderer = nullptr;
    // Held by the fixture as the application holds it: it outlives the device and its painter.
    QPrinter printer;
};

// The module, loaded by name from the program's folder as the print renderer loads it, and a
// device of its RendererDriver, reached through its interfaces only.
class PvQPrinterDriverModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_module = LoadLibrary((programFolder() + kDriverModule).c_str());
        ASSERT_NE(m_module, nullptr) << "the driver module is not beside the program";
        auto make =
                reinterpret_cast<PvRendererDriverProc>(GetProcAddress(m_module, "RendererDriver"));
        releaseDriver =
                reinterpret_cast<PvReleaseDriverProc>(GetProcAddress(m_module, "ReleaseDriver"));
        ASSERT_NE(make, nullptr);
        ASSERT_NE(releaseDriver, nullptr);
        make(&driver, &renderer, nullptr);
        ASSERT_NE(driver, nullptr);
    }

    void TearDown() override
    {
        if (releaseDriver)
            releaseDriver(driver);
        if (m_module)
            FreeLibrary(m_module);
    }

    HMODULE m_module = nullptr;
    PvReleaseDriverProc releaseDriver = nullptr;
    ITavoPlotDriver *driver = nullptr;
    ITavoGrRenderer *renderer = nullptr;
};

TEST_F(CDeviceTest, BothViewsAreOneDevice)
{
    EXPECT_EQ(renderer, static_cast<ITavoGrRenderer *>(device()));
    EXPECT_FALSE(renderer->supportDirectRender());
    EXPECT_DOUBLE_EQ(device()->pageScale(), 1.0);
    EXPECT_EQ(device()->printMatrix().classBits(), 0u);
    EXPECT_EQ(device()->getPainter(), nullptr);
}

TEST_F(CDeviceTest, GuidIsThePdfIdWithZeroBytes)
{
    const unsigned char expected[24] = {0x3E, 0xC9, 0x63, 0x5F, 0x00, 0x00, 0x00, 0x00,
                                        0x4C, 0xD5, 0xF9, 0x49, 0x8C, 0xD9, 0x82, 0xD1,
                                        0x7F, 0x10, 0x69, 0xB0, 0x00, 0x00, 0x00, 0x00};
    const PvPlotDeviceId *id = driver->GetGUID();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(std::memcmp(id, expected, sizeof expected), 0);
    EXPECT_EQ(driver->GetGUID(), id);

    // A second device hands out the module's one record.
    ITavoPlotDriver *other = nullptr;
    makeDriver(&other, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetGUID(), id);
    releaseDriver(other);

    EXPECT_TRUE(pvPlotDeviceIdEqual(id, &pdfdeviceid));
    EXPECT_FALSE(pvPlotDeviceIdEqual(id, &gdideviceid));
    EXPECT_FALSE(pvPlotDeviceIdEqual(id, &rasterdeviceid));
}

TEST_F(CDeviceTest, FixedAnswersLeaveTheCallersRecords)
{
    for (int index : {-1, 0, 8, 88, 1 << 20})
        EXPECT_EQ(driver->GetDeviceCaps(index), -1) << index;
    wchar_t output[4] = {L'x', L'y', L'z', 0};
    EXPECT_EQ(driver->DeviceCapabilitiesW(16, output), -1);
    EXPECT_EQ(std::wstring(output), L"xyz");

    tagRGBQUAD colour = {1, 2, 3, 4};
    EXPECT_FALSE(driver->GetDeviceBkColor(&colour));
    EXPECT_EQ(colour.rgbBlue, 1);
    EXPECT_EQ(colour.rgbReserved, 4);
    EXPECT_FALSE(driver->SetDeviceBkColor(colour));

    PvPlotConfigData record;
    record.dpiX = 123;
    record.driverName = L"Mine.dll";
    EXPECT_TRUE(driver->GetDefaultProperties(&record));
    EXPECT_EQ(record.dpiX, 123);
    EXPECT_EQ(record.driverName.toStdWString(), L"Mine.dll");

    EXPECT_EQ(driver->PropertiesDialog(nullptr, &record), 1);
    EXPECT_EQ(driver->StartDoc(nullptr), 1);
    EXPECT_EQ(driver->EndPage(), 1);
    EXPECT_EQ(driver->EndDoc(), 1);
}

TEST_F(CDeviceTest, PageScaleIsPointsPerDot)
{
    struct Case
    {
        const char *name;
        int dpi;
        double scale;
    };

    const Case cases[] = {{"600 dpi", 600, 0.12}, {"300 dpi", 300, 0.24}, {"72 dpi", 72, 1.0}};
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath("PvQPrinterDriverScale.pdf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvPlotConfigData data;
        data.printDevice = &printer;
        data.dpiX = c.dpi;
        data.dpiY = 1; // only the horizontal resolution counts
        ASSERT_TRUE(driver->SetProperties(&data));
        EXPECT_EQ(device()->paintDevice(), &printer);
        EXPECT_NE(device()->getPainter(), nullptr);
        EXPECT_EQ(driver->StartPage(), 1);
        EXPECT_DOUBLE_EQ(device()->pageScale(), c.scale);

        PvPlotConfigData held;
        EXPECT_TRUE(driver->GetProperties(&held));
        EXPECT_EQ(held.dpiX, c.dpi);
    }
    // A reset configuration prints at 300 dots per inch.
    PvPlotConfigData reset;
    reset.printDevice = &printer;
    ASSERT_TRUE(driver->SetProperties(&reset));
    (void)driver->StartPage();
    EXPECT_DOUBLE_EQ(device()->pageScale(), 0.24);
}

TEST_F(CDeviceTest, NullPrintMatrixKeepsTheLastOne)
{
    KtGeMatrix3d entries;
    entries(0, 0) = 2.0;
    entries(0, 3) = 5.0;
    PvGrMatrix3d matrix(entries);
    ASSERT_EQ(matrix.classBits(), PvGrMatrix3d::kScale | PvGrMatrix3d::kTranslation);
    driver->SetPrintMatrix(&matrix);
    driver->SetPrintMatrix(nullptr);
    EXPECT_DOUBLE_EQ(device()->printMatrix()(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(device()->printMatrix()(0, 3), 5.0);
    EXPECT_EQ(device()->printMatrix().classBits(), matrix.classBits());
}

// Regression: a new configuration, or the release, used to leave an open drawing pass on the
// destroyed painter.
TEST_F(CDeviceTest, ReplacingThePainterEndsAnOpenPass)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath("PvQPrinterDriverPass.pdf"));
    QPrinter second;
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(QDir::temp().filePath("PvQPrinterDriverPass2.pdf"));
    PvPlotConfigData data;
    data.printDevice = &printer;
    ASSERT_TRUE(driver->SetProperties(&data));
    renderer->beginDraw(nullptr);
    data.printDevice = &second;
    ASSERT_TRUE(driver->SetProperties(&data));
    EXPECT_EQ(device()->paintDevice(), &second);
    renderer->endDraw();
    renderer->beginDraw(nullptr);
    // Released with the pass open, before the second printer goes.
    releaseDriver(driver);
    driver = nullptr;
    EXPECT_GT(QFileInfo(second.outputFileName()).size(), 0);
    QFile::remove(second.outputFileName());
}

TEST_F(PvQPrinterDriverModule, BothViewsAreOneDevice)
{
    EXPECT_EQ(dynamic_cast<ITavoGrRenderer *>(driver), renderer);
    EXPECT_TRUE(pvPlotDeviceIdEqual(driver->GetGUID(), &pdfdeviceid));
}

TEST_F(PvQPrinterDriverModule, RealEqualTakesSmallTolerancesRelatively)
{
    using RealEqualProc = bool (*)(double, double, double);
    auto realEqual = reinterpret_cast<RealEqualProc>(GetProcAddress(m_module, "RealEqual"));
    ASSERT_NE(realEqual, nullptr);

    struct Case
    {
        const char *name;
        double a, b, tol;
        bool equal;
    };

    const Case cases[] = {
            {"absolute, inside", 0.0009, 0.0, 0.001, true},
            {"absolute, outside", 0.002, 0.0, 0.001, false},
            {"absolute ignores b", 0.0005, 0.001, 0.001, true},
            {"relative, inside", 100.05, 100.0, 0.001, true},
            {"relative, outside", 100.2, 100.0, 0.001, false},
            {"relative, negative b", -100.05, -100.0, 0.001, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(realEqual(c.a, c.b, c.tol), c.equal);
    }
}

TEST_F(PvQPrinterDriverModule, ReleasingNullDoesNothing)
{
    releaseDriver(nullptr);
    EXPECT_EQ(driver->GetDeviceCaps(0), -1);
}

// The print renderer's road: load by the configured name, SetProperties, the id comparison
// and, at the end, ReleaseDriver, whose painter completes the printer's output.
TEST_F(PvQPrinterDriverModule, PrintRendererReleasesAndCompletesTheJob)
{
    const QString file = QDir::temp().filePath("PvQPrinterDriverJob.pdf");
    QFile::remove(file);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    PvPlotConfigData data;
    data.printDevice = &printer;
    data.driverName = kDriverModule;
    {
        PvGrPrintRenderer print(&data, nullptr);
        ITavoPlotDriver *printDriver = print.renderDriver();
        ASSERT_NE(printDriver, nullptr);
        EXPECT_TRUE(pvPlotDeviceIdEqual(printDriver->GetGUID(), &pdfdeviceid));
        // The device as the graphics library's renderer, whose class this program links.
        auto *painterRenderer = dynamic_cast<PvGrQtPainterRenderer *>(printDriver);
        ASSERT_NE(painterRenderer, nullptr);
        ASSERT_NE(painterRenderer->getPainter(), nullptr);
        EXPECT_EQ(painterRenderer->getPainter()->wrappedDevice(), &printer);
        EXPECT_FALSE(QFileInfo(file).size() > 0) << "the job ended before the release";
    }
    EXPECT_GT(QFileInfo(file).size(), 0);
    QFile::remove(file);
}

} // namespace
