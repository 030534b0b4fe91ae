// A layout printed to a PDF file the way the application prints: through the print renderer,
// the driver module it loads by name and a Qt printer. The file is read back with poppler's
// pdfinfo and pdftoppm, which the set-up script installs.

#include "PvGrPoint2d.h"
#include "PvGrPrintRenderer.h"
#include "PvGsTestFakes.h"
#include "PvPlotConfigData.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The output of a poppler tool; the test fails when the tool is missing.
bool runTool(const QString &tool, const QStringList &arguments, QByteArray *output = nullptr)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString()
                      << " is not on PATH; scripts/setup installs it with poppler-utils";
        return false;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().data();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// Page count and page size in points, as pdfinfo reports them.
struct PdfInfo
{
    int pages = 0;
    double width = 0.0;
    double height = 0.0;
    QString paper; // the paper name pdfinfo recognises the size as
};

PdfInfo pdfInfo(const QString &file)
{
    PdfInfo info;
    QByteArray text;
    if (!runTool(QStringLiteral("pdfinfo"), {file}, &text))
        return info;
    const QString all = QString::fromUtf8(text);
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(all);
    const auto size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\((\\w+)"))
                    .match(all);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
        info.paper = size.captured(3);
    }
    return info;
}

// The page rasterised in grey at 72 dots per inch, one pixel per point, without smoothing.
QImage rasterise(const QString &file, int page, const QString &folder)
{
    const QString prefix = folder + QStringLiteral("/page%1").arg(page);
    const QString number = QString::number(page);
    if (!runTool(QStringLiteral("pdftoppm"),
                 {"-r", "72", "-gray", "-aa", "no", "-aaVector", "no", "-f", number, "-l", number,
                  "-singlefile", file, prefix}))
        return QImage();
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The first page rasterised in colour at 72 dots per inch, without smoothing.
QImage rasteriseInColour(const QString &file, const QString &folder)
{
    const QString prefix = folder + QStringLiteral("/colour");
    if (!runTool(QStringLiteral("pdftoppm"), {"-r", "72", "-aa", "no", "-aaVector", "no", "-f", "1",
                                              "-l", "1", "-singlefile", file, prefix}))
        return QImage();
    return QImage(prefix + QStringLiteral(".ppm"));
}

// What a page should show, in page points: a horizontal line, a filled box, or neither.
struct Layout
{
    bool line;
    bool box;
};

// The line prints from (24, 48) to (504, 48), the box from (24, 288) to (504, 528): see print().
void checkPage(const QImage &image, const Layout &layout)
{
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 595);
    EXPECT_EQ(image.height(), 842);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const QRect lineZone(21, 45, 487, 7);
    const QRect boxZone(21, 285, 487, 247);
    if (layout.line) {
        for (int x = 28; x <= 500; ++x)
            EXPECT_TRUE(dark(x, 47) || dark(x, 48)) << "line at x " << x;
    }
    if (layout.box) {
        int light = 0;
        for (int y = 291; y <= 525; ++y)
            for (int x = 27; x <= 501; ++x)
                light += dark(x, y) ? 0 : 1;
        EXPECT_EQ(light, 0) << "pixels of the box's interior that are not dark";
    }
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint p(x, y);
            if ((layout.line && lineZone.contains(p)) || (layout.box && boxZone.contains(p)))
                continue;
            marked += qGray(image.pixel(x, y)) == 255 ? 0 : 1;
        }
    }
    EXPECT_EQ(marked, 0) << "pixels that are not white away from the layout";
}

// Qt's painter warnings while a test prints: a painter begun twice on the printer is one.
std::vector<QString> g_painterWarnings;
QtMessageHandler g_previousHandler = nullptr;

void notePainterWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QStringLiteral("QPainter")))
        g_painterWarnings.push_back(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

class CDevicePdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_painterWarnings.clear();
        g_previousHandler = qInstallMessageHandler(notePainterWarnings);
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath(QStringLiteral("layout.pdf"));
        // The dialog's printer prints in its own dots; the driver draws in points on it.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setFullPage(true);
        printer.setOutputFileName(file);
        data.printDevice = &printer;
        data.driverName = L"PvQPrinterDriver.dll";
        device.setSize(2480, 3508);
        view.setDevice(&device);
        view.setViewport(0, 0, 2480, 3508);
        view.setField(2480, 3508);
        view.setWorldToDevice(KtGeMatrix3d());
    }

    void TearDown() override
    {
        qInstallMessageHandler(g_previousHandler);
        for (const QString &warning : g_painterWarnings)
            ADD_FAILURE() << warning.toStdString();
    }

    // Prints one page per layout through a print renderer, which completes the file when it
    // goes. The print matrix takes the world (0, 0)–(1000, 1000) to the device dots (100, 200)
    // –(2100, 2200) at 300 dots per inch, which are the points (24, 48)–(504, 528).
    void print(const std::vector<Layout> &pages)
    {
        PvGrPrintRenderer renderer(&data, nullptr);
        ITavoPlotDriver *driver = renderer.renderDriver();
        ASSERT_NE(driver, nullptr) << "the driver module is not beside the program";
        KtGeMatrix3d matrix;
        matrix.setToScaling(2.0);
        matrix.setTranslation(KtGeVector3d(100, 200, 0));
        renderer.setPrintMatrix(matrix);
        renderer.setDevice(&device);
        ASSERT_EQ(driver->StartDoc(nullptr), 1);
        for (const Layout &page : pages) {
            ASSERT_EQ(driver->StartPage(), 1);
            renderer.beginDraw(&view);
            const PvGrPoint2d<double> line[] = {{0.0, 0.0}, {1000.0, 0.0}};
            const PvGrPoint2d<double> box[] = {
                    {0.0, 500.0}, {1000.0, 500.0}, {1000.0, 1000.0}, {0.0, 1000.0}};
            if (page.line) {
                EXPECT_TRUE(renderer.polylineOut(line, 2, false));
            }
            if (page.box) {
                renderer.setBrush(0, 1);
                EXPECT_TRUE(renderer.polygonOut(box, 4, false));
            }
            renderer.endDraw();
            ASSERT_EQ(driver->EndPage(), 1);
        }
        ASSERT_EQ(driver->EndDoc(), 1);
        renderer.setDevice(nullptr);
    }

    QTemporaryDir folder;
    QString file;
    QPrinter printer{QPrinter::HighResolution};
    PvPlotConfigData data;
    PvFakeGsDevice device;
    PvFakeGsView view;
};

TEST_F(CDevicePdfTest, LineAndFilledBoxPrintOnOneA4Page)
{
    print({{true, true}});
    const PdfInfo info = pdfInfo(file);
    EXPECT_EQ(info.pages, 1);
    // A4 is 595.28 × 841.89 points; Qt's PDF writer gives the media box in whole points.
    EXPECT_EQ(info.paper, QStringLiteral("A4"));
    EXPECT_NEAR(info.width, 595.28, 0.5);
    EXPECT_NEAR(info.height, 841.89, 0.5);
    checkPage(rasterise(file, 1, folder.path()), {true, true});
}

TEST_F(CDevicePdfTest, EachStartedPageIsItsOwnSheet)
{
    print({{true, false}, {false, true}});
    EXPECT_EQ(pdfInfo(file).pages, 2);
    {
        SCOPED_TRACE("page 1");
        checkPage(rasterise(file, 1, folder.path()), {true, false});
    }
    {
        SCOPED_TRACE("page 2");
        checkPage(rasterise(file, 2, folder.path()), {false, true});
    }
}

// A face of 60 % transparency (alpha 0x66) prints over a red band as the screen shows it: the
// band shows through where they cross, the paper where they do not.
TEST_F(CDevicePdfTest, ATransparentFacePrintsBlendedOverWhatLiesUnderIt)
{
    {
        PvGrPrintRenderer renderer(&data, nullptr);
        ITavoPlotDriver *driver = renderer.renderDriver();
        ASSERT_NE(driver, nullptr) << "the driver module is not beside the program";
        KtGeMatrix3d matrix;
        matrix.setToScaling(2.0);
        matrix.setTranslation(KtGeVector3d(100, 200, 0));
        renderer.setPrintMatrix(matrix);
        renderer.setDevice(&device);
        ASSERT_EQ(driver->StartDoc(nullptr), 1);
        ASSERT_EQ(driver->StartPage(), 1);
        renderer.beginDraw(&view);
        // As a trait record sets them: pen, brush, then the alpha. COLORREFs: red is the low byte.
        const unsigned int red = 0x0000FFu, blue = 0xFF0000u;
        const PvGrPoint2d<double> band[] = {
                {0.0, 700.0}, {1000.0, 700.0}, {1000.0, 800.0}, {0.0, 800.0}};
        renderer.setPen(red, 1, 0, 0);
        renderer.setBrush(red, 0);
        EXPECT_TRUE(renderer.polygonOut(band, 4, false));
        const PvGrPoint2d<double> face[] = {
                {250.0, 500.0}, {750.0, 500.0}, {750.0, 1000.0}, {250.0, 1000.0}};
        renderer.setPen(blue, 1, 0, 0);
        renderer.setBrush(blue, 0);
        renderer.setAlpha(0x66);
        EXPECT_TRUE(renderer.polygonOut(face, 4, false));
        renderer.endDraw();
        ASSERT_EQ(driver->EndPage(), 1);
        ASSERT_EQ(driver->EndDoc(), 1);
        renderer.setDevice(nullptr);
    }
    const QImage page = rasteriseInColour(file, folder.path());
    ASSERT_FALSE(page.isNull());

    // Page points: the band runs from y 384 to 432, the face from x 144 to 384 and y 288 to 528.
    struct Spot
    {
        const char *name;
        QPoint at;
        QRgb expected;
    };

    const auto blend = [](int top, int under) { return (top * 0x66 + under * (255 - 0x66)) / 255; };
    const Spot spots[] = {
            {"the band through the face", {264, 408}, qRgb(blend(0, 255), 0, blend(255, 0))},
            {"the paper through the face", {264, 320}, qRgb(blend(0, 255), blend(0, 255), 255)},
            {"the band beside the face", {60, 408}, qRgb(255, 0, 0)},
    };
    for (const Spot &spot : spots) {
        SCOPED_TRACE(spot.name);
        const QRgb pixel = page.pixel(spot.at);
        EXPECT_LE(std::abs(qRed(pixel) - qRed(spot.expected)), 3) << std::hex << pixel;
        EXPECT_LE(std::abs(qGreen(pixel) - qGreen(spot.expected)), 3) << std::hex << pixel;
        EXPECT_LE(std::abs(qBlue(pixel) - qBlue(spot.expected)), 3) << std::hex << pixel;
    }
}

} // namespace
