// What the device puts on the page: its drawing calls recorded by a paint engine, painted into
// an image, and printed into a PDF file through the configured printer.

#include "KtGePoint3d.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGrPoint2d.h"
#include "PvGsTestFakes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTextItem>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CDevice.h"
#include "CGrPolygonRegion.h"

namespace {

// One polyline or polygon as the painter handed it to its engine.
struct Shape
{
    bool polyline;
    std::vector<QPoint> points;
};

// Records the shapes; everything else is accepted and ignored.
class SpyEngine : public QPaintEngine
{
public:
    SpyEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }

    bool end() override { return true; }

    void updateState(const QPaintEngineState &) override {}

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    Type type() const override { return QPaintEngine::User; }

    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        shapes.push_back({mode == PolylineMode, std::vector<QPoint>(points, points + count)});
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        Shape shape{mode == PolylineMode, {}};
        for (int i = 0; i < count; ++i)
            shape.points.push_back(points[i].toPoint());
        shapes.push_back(shape);
    }

    // One call per character: the device draws text glyph by glyph.
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QTransform t = state->transform();
        texts.push_back({item.text(), QPoint(qRound(t.dx()), qRound(t.dy())), t.map(at),
                         item.font().pixelSize() * t.m22()});
    }

    std::vector<Shape> shapes;

    struct Text
    {
        QString text;
        QPoint origin; // where the painter was translated to
        QPointF at;    // where the glyph lands on the page
        double height; // of the font on the page
    };

    std::vector<Text> texts;
};

class SpyDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }

    mutable SpyEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 700;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};

// A device of the class as this program holds it, made as the module's entry point makes one,
// at page scale 0.24 (300 dots per inch), painting on a target that each test chooses.
class CDevicePrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RendererDriver(&driver, &renderer, nullptr);
        ASSERT_NE(driver, nullptr);
        ASSERT_EQ(driver->StartPage(), 1);
        ASSERT_DOUBLE_EQ(device()->pageScale(), 0.24);
    }

    void TearDown() override { release(); }

    CDevice *device() const { return static_cast<CDevice *>(driver); }

    // Ends the pass and the painter, so that the target holds the finished output.
    void release()
    {
        ReleaseDriver(driver);
        driver = nullptr;
    }

    void paintOn(QPaintDevice *target)
    {
        device()->openPainter(target);
        renderer->beginDraw(nullptr);
    }

    // Declared first so that it outlives the device's painter, which the release ends.
    SpyDevice spy;
    ITavoPlotDriver *driver = nullptr;
    ITavoGrRenderer *renderer = nullptr;
};

using Points = std::vector<QPoint>;

TEST_F(CDevicePrintTest, PolylinesPrintInPagePoints)
{
    paintOn(&spy);
    const PvGrPoint2d<int> line[] = {{1000, 500}, {2000, 500}};
    const PvGrPoint2d<int> same[] = {{1000, 500}, {1000, 500}};
    const PvGrPoint2d<int> triangle[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    const PvGrPoint2d<int> ring[] = {{0, 0}, {1000, 0}, {0, 0}};
    const PvGrPoint2d<double> pair[] = {{0.0, 0.0}, {1000.0, 0.0}};
    const PvGrPoint2d<double> nearPair[] = {{0.2, 0.0}, {0.7, 0.0}};
    const KtGePoint3d spatial[] = {{0.0, 0.0, 5.0}, {1000.0, 1000.0, 5.0}};
    const PvGrPoint2d<double> farOff[] = {{0.0, 0.0}, {1e300, -1e300}};

    struct Case
    {
        const char *name;
        std::function<void()> draw;
        Points printed;
    };

    const Case cases[] = {
            {"line", [&] { renderer->polylineOut(line, 2, false); }, {{240, 120}, {480, 120}}},
            {"coincident points print a mark",
             [&] { renderer->polylineOut(same, 2, false); },
             {{240, 120}, {241, 120}, {241, 121}}},
            {"closed three points",
             [&] { renderer->polylineOut(triangle, 3, true); },
             {{0, 0}, {240, 0}, {240, 240}, {0, 0}}},
            {"closed, first equal to last",
             [&] { renderer->polylineOut(ring, 3, true); },
             {{0, 0}, {240, 0}, {0, 0}}},
            {"closed two integer points stay open",
             [&] { renderer->polylineOut(line, 2, true); },
             {{240, 120}, {480, 120}}},
            {"closed two double points",
             [&] { renderer->polylineOut(pair, 2, true); },
             {{0, 0}, {240, 0}, {0, 0}}},
            {"double ends equal once truncated",
             [&] { renderer->polylineOut(nearPair, 2, true); },
             {{0, 0}, {0, 0}}},
            {"closed 3D points",
             [&] { renderer->polylineOut(spatial, 2, true); },
             {{0, 0}, {240, 240}, {0, 0}}},
            {"far-off points are held at the range of int",
             [&] { renderer->polylineOut(farOff, 2, false); },
             {{0, 0}, {2147483647, -2147483647 - 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spy.engine.shapes.clear();
        c.draw();
        ASSERT_EQ(spy.engine.shapes.size(), 1u);
        EXPECT_TRUE(spy.engine.shapes[0].polyline);
        EXPECT_EQ(spy.engine.shapes[0].points, c.printed);
    }

    spy.engine.shapes.clear();
    renderer->polylineOut(line, 0, false);
    renderer->polylineOut(static_cast<const PvGrPoint2d<double> *>(nullptr), 3, true);
    EXPECT_TRUE(spy.engine.shapes.empty());
}

TEST_F(CDevicePrintTest, PolygonsPrintTheirPointsOnly)
{
    paintOn(&spy);
    const PvGrPoint2d<int> square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const KtGePoint3d spatial[] = {{0.0, 0.0, 1.0}, {1000.0, 0.0, 1.0}, {0.0, 1000.0, 1.0}};
    renderer->polygonOut(square, 4, true);
    renderer->polygonOut(spatial, 3, true);
    ASSERT_EQ(spy.engine.shapes.size(), 2u);
    EXPECT_FALSE(spy.engine.shapes[0].polyline);
    EXPECT_EQ(spy.engine.shapes[0].points, (Points{{0, 0}, {240, 0}, {240, 240}, {0, 240}}));
    EXPECT_EQ(spy.engine.shapes[1].points, (Points{{0, 0}, {240, 0}, {0, 240}}));
}

// Regression: points used to map y to its negative, so a point left the lines through it; and
// at 300 dots per inch (a quarter page unit per dot) the square closed on itself and printed
// nothing.
TEST_F(CDevicePrintTest, PointLandsOnTheLinesThroughIt)
{
    paintOn(&spy);
    renderer->pointOut(tagPOINT{1000, 500});
    ASSERT_EQ(spy.engine.shapes.size(), 1u);
    EXPECT_EQ(spy.engine.shapes[0].points,
              (Points{{240, 120}, {241, 120}, {241, 121}, {240, 121}, {240, 120}}));
}

TEST_F(CDevicePrintTest, PointArrivesOnTheImage)
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    paintOn(&image);
    renderer->pointOut(tagPOINT{1000, 500});
    release();

    int dark = 0;
    for (int y = 115; y < 126; ++y) {
        for (int x = 235; x < 246; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GE(dark, 1);
    EXPECT_LE(dark, 4);
}

namespace {

QStringList g_printDebugLines;

void keepPrintDebugLine(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        g_printDebugLines.append(text);
}

} // namespace

// Printing a drawing of many polylines wrote one line to the log for each of them.
TEST_F(CDevicePrintTest, PolylinesPrintWithoutLogLines)
{
    paintOn(&spy);
    g_printDebugLines.clear();
    const QtMessageHandler former = qInstallMessageHandler(keepPrintDebugLine);
    const PvGrPoint2d<int> line[] = {{1000, 500}, {2000, 500}};
    const PvGrPoint2d<double> pair[] = {{0.0, 0.0}, {1000.0, 0.0}};
    renderer->polylineOut(line, 2, false);
    renderer->polylineOut(pair, 2, false);
    qInstallMessageHandler(former);
    EXPECT_EQ(spy.engine.shapes.size(), 2u);
    EXPECT_TRUE(g_printDebugLines.isEmpty()) << g_printDebugLines.join(L'\n').toStdString();
}

TEST_F(CDevicePrintTest, LineAndFillArriveOnTheImage)
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    paintOn(&image);
    const PvGrPoint2d<int> line[] = {{1000, 500}, {2000, 500}};
    const PvGrPoint2d<int> box[] = {{1000, 800}, {2000, 800}, {2000, 1000}, {1000, 1000}};
    renderer->polylineOut(line, 2, false);
    renderer->setBrush(0, 1);
    renderer->polygonOut(box, 4, false);
    release();

    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(300, 120));
    EXPECT_TRUE(dark(479, 120));
    EXPECT_TRUE(dark(360, 216)); // the box runs from (240, 192) to (480, 240)
    for (const QPoint p : {QPoint(230, 120), QPoint(490, 120), QPoint(300, 125), QPoint(300, 100),
                           QPoint(360, 180), QPoint(360, 250), QPoint(100, 216)})
        EXPECT_FALSE(dark(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST_F(CDevicePrintTest, ClipRegionCutsThePage)
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    paintOn(&image);
    CGrPolygonRegion region;
    ASSERT_TRUE(region.createFromRect(0, 0, 300, 200, kPolygonRegion));
    renderer->setClipRgn(&region);
    CGrPolygonRegion copy;
    EXPECT_EQ(renderer->getClipRgn(&copy), 1);
    EXPECT_FALSE(copy.isNull());
    const PvGrPoint2d<int> line[] = {{1000, 500}, {2000, 500}};
    renderer->polylineOut(line, 2, false);

    // Null empties the stored region and leaves the painter's clip in force.
    renderer->setClipRgn(nullptr);
    EXPECT_EQ(renderer->getClipRgn(&copy), 1);
    EXPECT_TRUE(copy.isNull());
    const PvGrPoint2d<int> lower[] = {{1000, 600}, {2000, 600}};
    renderer->polylineOut(lower, 2, false);
    release();

    // The region's rectangle is in page points: the lines stop at x = 300.
    EXPECT_LT(qGray(image.pixel(290, 120)), 128);
    EXPECT_EQ(qGray(image.pixel(310, 120)), 255);
    EXPECT_LT(qGray(image.pixel(290, 144)), 128);
    EXPECT_EQ(qGray(image.pixel(310, 144)), 255);
}

// A clip boundary that is no rectangle cuts along its own edges: the triangle (0, 0), (400, 0),
// (0, 200) in page points lets a line through it print up to its slanted side only.
TEST_F(CDevicePrintTest, ClipRegionKeepsItsPolygon)
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    paintOn(&image);
    const tagPOINT triangle[] = {{0, 0}, {400, 0}, {0, 200}};
    CGrPolygonRegion region;
    ASSERT_TRUE(region.create(triangle, 3, kPolygonRegion));
    renderer->setClipRgn(&region);
    // y = 500 · 0.24 = 120 on the page, where the slanted side is at x = 160.
    const PvGrPoint2d<int> line[] = {{0, 500}, {2000, 500}};
    renderer->polylineOut(line, 2, false);
    release();

    EXPECT_LT(qGray(image.pixel(100, 120)), 128);
    EXPECT_LT(qGray(image.pixel(150, 120)), 128);
    EXPECT_EQ(qGray(image.pixel(170, 120)), 255);
    EXPECT_EQ(qGray(image.pixel(300, 120)), 255);
}

// A text record of `count` characters, each `advance` wide, at `at`.
void makeText(PvDoTextOutRecordInfo &info, const std::wstring &text, double advance,
              const KtGePoint3d &at)
{
    const int count = static_cast<int>(text.size());
    info.setText(text.c_str(), count);
    info.insertionPoint = at;
    info.height = 10;
    info.width = 8;
    info.advances = new double[count];
    for (int i = 0; i < count; ++i)
        info.advances[i] = advance;
    info.font = new tagLOGFONTW();
    info.font->lfHeight = 77;
    std::wcscpy(info.font->lfFaceName, L"DejaVu Sans");
}

// The characters drawn from each origin, in drawing order.
std::vector<std::pair<QPoint, QString>> chunksOf(const std::vector<SpyEngine::Text> &texts)
{
    std::vector<std::pair<QPoint, QString>> chunks;
    for (const SpyEngine::Text &t : texts) {
        if (chunks.empty() || chunks.back().first != t.origin)
            chunks.push_back({t.origin, QString()});
        chunks.back().second += t.text;
    }
    return chunks;
}

// An 800 × 600 view of 800 × 600 units whose world is the device (the print matrix aside).
struct PrintView
{
    PrintView()
    {
        device.setSize(800, 600);
        view.setDevice(&device);
        view.setViewport(0, 0, 800, 600);
        view.setField(800, 600);
        view.setWorldToDevice(KtGeMatrix3d());
    }

    PvFakeGsDevice device;
    PvFakeGsView view;
};

TEST_F(CDevicePrintTest, TextPrintsInChunksFromPageAnchors)
{
    PrintView v;
    device()->openPainter(&spy);
    renderer->setDevice(&v.device);
    renderer->beginDraw(&v.view);
    std::wstring text(70, L'a');
    text[40] = L'\n';
    PvDoTextOutRecordInfo info;
    makeText(info, text, 100.0, KtGePoint3d(1000, 500, 0));

    EXPECT_FALSE(renderer->textOut(&info, static_cast<PvGsViewImpl *>(nullptr)));
    EXPECT_TRUE(spy.engine.texts.empty());
    ASSERT_TRUE(renderer->textOut(&info, &v.view));
    // Each chunk starts at its summed widths, through the output matrix, in page points.
    const auto chunks = chunksOf(spy.engine.texts);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].first, QPoint(240, 120));
    EXPECT_EQ(chunks[1].first, QPoint(1008, 120));
    EXPECT_EQ(chunks[2].first, QPoint(1776, 120));
    EXPECT_EQ(chunks[0].second.size(), 32);
    EXPECT_EQ(chunks[1].second.size(), 32);
    EXPECT_EQ(chunks[2].second.size(), 6);
    // Within a chunk the glyphs advance by their widths at the page scale as well, so that
    // all 70 lie evenly spaced; the font is the text's height on the page.
    ASSERT_EQ(spy.engine.texts.size(), 70u);
    for (int i = 0; i < 70; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(spy.engine.texts[i].at.x(), 240 + 24 * i, 1e-6);
        EXPECT_NEAR(spy.engine.texts[i].at.y(), 120, 1e-6);
    }
    QImage plain(8, 8, QImage::Format_RGB32);
    PvQtPainterWrapper wrapper(&plain);
    ASSERT_TRUE(wrapper.beginDraw());
    tagLOGFONTW font = *info.font;
    font.lfHeight = 10; // the text's height in device units
    wrapper.setFontIndirect(&font);
    const int devicePixels = wrapper.wrappedPainter()->font().pixelSize();
    wrapper.endDraw();
    EXPECT_NEAR(spy.engine.texts[0].height, devicePixels * 0.24, 1e-6);
    // The line feed prints as character 0; the record keeps its own text.
    EXPECT_EQ(chunks[1].second.at(40 - 32), QChar(0));
    EXPECT_EQ(info.text[40], L'\n');
    EXPECT_EQ(info.font->lfHeight, 77);

    spy.engine.texts.clear();
    info.font->lfCharSet = 178; // Arabic is shaped in one piece
    ASSERT_TRUE(renderer->textOut(&info, &v.view));
    const auto arabic = chunksOf(spy.engine.texts);
    ASSERT_EQ(arabic.size(), 1u);
    EXPECT_EQ(arabic[0].second.size(), 70);
    EXPECT_EQ(arabic[0].first, QPoint(240, 120));
    renderer->endDraw();
    renderer->setDevice(nullptr);
}

// A print matrix that turns the sheet a quarter turns the text's baseline with it: the glyphs
// step down the page from the turned anchor, as the chunk anchors do, and do not pile up.
TEST_F(CDevicePrintTest, TextTurnsWithThePrintMatrix)
{
    PrintView v;
    KtGeMatrix3d print;
    print.setToRotation(M_PI / 2, KtGeVector3d::kZAxis);
    PvGrMatrix3d analysed(print);
    driver->SetPrintMatrix(&analysed);
    device()->openPainter(&spy);
    renderer->setDevice(&v.device);
    renderer->beginDraw(&v.view);
    PvDoTextOutRecordInfo info;
    makeText(info, std::wstring(40, L'a'), 100.0, KtGePoint3d(1000, 500, 0));
    ASSERT_TRUE(renderer->textOut(&info, &v.view));
    renderer->endDraw();
    renderer->setDevice(nullptr);

    ASSERT_EQ(spy.engine.texts.size(), 40u);
    // The advances of 24 page points run along the turned x axis, down the page.
    const QPointF first = spy.engine.texts[0].at;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(spy.engine.texts[i].at.x(), first.x(), 1.0);
        EXPECT_NEAR(spy.engine.texts[i].at.y(), first.y() + 24 * i, 1.0);
    }
}

// The text geometry the display asks for is in page points as well.
TEST_F(CDevicePrintTest, TextGeometryIsInPagePoints)
{
    PrintView v;
    PvDoTextOutRecordInfo info;
    makeText(info, L"ab", 10.0, KtGePoint3d(1000, 500, 0));
    KtGePoint3d base, printed;
    double baseHeight = 0, printedHeight = 0;
    PvGrBaseRenderer plain;
    ASSERT_TRUE(plain.CalculateTextoutInsertPoint(&info, &v.view, base));
    ASSERT_TRUE(plain.CalculateTextoutFontHeight(&info, &v.view, baseHeight));
    ASSERT_TRUE(device()->CalculateTextoutInsertPoint(&info, &v.view, printed));
    ASSERT_TRUE(device()->CalculateTextoutFontHeight(&info, &v.view, printedHeight));
    EXPECT_DOUBLE_EQ(printed.x, base.x * 0.24);
    EXPECT_DOUBLE_EQ(printed.y, base.y * 0.24);
    EXPECT_DOUBLE_EQ(printedHeight, baseHeight * 0.24);
    EXPECT_DOUBLE_EQ(baseHeight, 77.0);
    EXPECT_FALSE(device()->CalculateTextoutFontHeight(&info, nullptr, printedHeight));
}

// The print renderer's matrix reaches the device once per pass, whatever the view's own is.
TEST_F(CDevicePrintTest, PrintMatrixScalesTheViewOncePerPass)
{
    PrintView v;
    KtGeMatrix3d viewMatrix;
    viewMatrix.setToScaling(2.0);
    v.view.setWorldToDevice(viewMatrix);
    ASSERT_TRUE(v.view.worldToDeviceMatrix().isEqualTo(viewMatrix));
    KtGeMatrix3d print;
    print.setToTranslation(KtGeVector3d(100, 200, 0));
    PvGrMatrix3d analysed(print);
    driver->SetPrintMatrix(&analysed);

    device()->openPainter(&spy);
    const PvGrPoint2d<int> line[] = {{1000, 500}, {2000, 500}};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        spy.engine.shapes.clear();
        renderer->beginDraw(&v.view);
        renderer->polylineOut(line, 2, false);
        renderer->endDraw();
        ASSERT_EQ(spy.engine.shapes.size(), 1u);
        // (2 · 1000 + 100) · 0.24 = 504, (2 · 500 + 200) · 0.24 = 288
        EXPECT_EQ(spy.engine.shapes[0].points, (Points{{504, 288}, {984, 288}}));
    }
}

// A plan view of the graphics system, whose matrix the view computes from its camera: the
// print matrix goes on top of it, as the print renderer hands it over.
TEST_F(CDevicePrintTest, PrintMatrixGoesOnTopOfAViewsOwnMatrix)
{
    PvGsViewImpl view;
    view.setViewport(pvGsDcRect(0, 0, 2000, 1000));
    view.setView(KtGePoint3d(500, 250, 10), KtGePoint3d(500, 250, 0), KtGeVector3d::kYAxis, 1000,
                 500);
    const KtGeMatrix3d own = view.worldToDeviceMatrix();
    ASSERT_FALSE(own.isEqualTo(KtGeMatrix3d::kIdentity));
    KtGeMatrix3d print;
    print.setToScaling(1.5);
    print.setTranslation(KtGeVector3d(100, 200, 0));
    PvGrMatrix3d analysed(print);
    driver->SetPrintMatrix(&analysed);

    device()->openPainter(&spy);
    const KtGePoint3d line[] = {{100.0, 50.0, 0.0}, {900.0, 400.0, 0.0}};
    Points expected;
    for (const KtGePoint3d &p : line) {
        const KtGePoint3d d = print * (own * p);
        expected.push_back(QPoint(static_cast<int>(d.x * 0.24), static_cast<int>(d.y * 0.24)));
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        spy.engine.shapes.clear();
        renderer->beginDraw(&view);
        renderer->polylineOut(line, 2, false);
        renderer->endDraw();
        ASSERT_EQ(spy.engine.shapes.size(), 1u);
        EXPECT_EQ(spy.engine.shapes[0].points, expected);
    }
}

int pageObjects(const QByteArray &pdf)
{
    int pages = 0;
    for (int at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

TEST_F(CDevicePrintTest, PrintsOnePdfPageOnThePrinter)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QString path = QDir::temp().filePath("PvQPrinterDriverPage.pdf");
    printer.setOutputFileName(path);
    PvPlotConfigData data;
    data.printDevice = &printer;
    ASSERT_TRUE(driver->SetProperties(&data));
    ASSERT_EQ(driver->StartDoc(nullptr), 1);
    ASSERT_EQ(driver->StartPage(), 1);
    renderer->beginDraw(nullptr);
    const PvGrPoint2d<int> line[] = {{1000, 500}, {2000, 500}};
    const PvGrPoint2d<int> box[] = {{1000, 800}, {2000, 800}, {2000, 1000}, {1000, 1000}};
    EXPECT_TRUE(renderer->polylineOut(line, 2, false));
    EXPECT_TRUE(renderer->polygonOut(box, 4, false));
    renderer->endDraw();
    EXPECT_EQ(driver->EndPage(), 1);
    EXPECT_EQ(driver->EndDoc(), 1);
    release();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    file.close();
    QFile::remove(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pageObjects(pdf), 1);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << "A4 portrait";
}

} // namespace
