// Device-context operations on a QPainter, checked on the pixels they leave in an image.

#include "PvQtPainterWrapper.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

// Draws through the wrapper into small transparent images and checks the pixels, or the state of
// the wrapped painter where pixels would not tell. Most tests follow one path: make an image, wrap
// it, open a pass with beginDraw, set pens, brushes or modes, draw, close the pass with endDraw
// and then look at the image. Colours go into the wrapper in GDI order, with red in the lowest
// byte, while the constants here are Qt's alpha, red, green, blue; 0x0000FF passed in is therefore
// kRed in the image.
const QRgb kClear = 0x00000000;
const QRgb kRed = 0xFFFF0000;
const QRgb kGreen = 0xFF00FF00;

// A new QImage holds undefined pixels, so it is cleared to transparent; after that a pixel other
// than kClear was drawn by the test.
QImage clearImage(int width = 20, int height = 20)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

// Counts exact matches, so a pixel that is blended at the edge of a glyph belongs to neither the
// drawn colour nor the clear ones.
int countPixels(const QImage &image, QRgb value)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == value;
    return count;
}

} // namespace

// A wrapper without a device still owns a painter that can be asked for, but that painter does not
// become active and each call reports failure instead of drawing.
TEST(PvQtPainterWrapper, WithoutDeviceEveryPassAndPathIsRefused)
{
    PvQtPainterWrapper wrapper;
    EXPECT_EQ(wrapper.wrappedDevice(), nullptr);
    ASSERT_NE(wrapper.wrappedPainter(), nullptr);
    EXPECT_FALSE(wrapper.beginDraw());
    EXPECT_FALSE(wrapper.endDraw());
    EXPECT_FALSE(wrapper.beginPath());
    EXPECT_FALSE(wrapper.endPath());
    EXPECT_FALSE(wrapper.wrappedPainter()->isActive());
}

TEST(PvQtPainterWrapper, PassSetsDefaultsAndEndsThePainter)
{
    QImage image = clearImage();
    PvQtPainterWrapper wrapper(&image);
    ASSERT_TRUE(wrapper.beginDraw());
    EXPECT_TRUE(wrapper.wrappedPainter()->isActive());
    const QPen pen = wrapper.getPen();
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation.
    EXPECT_EQ(pen.width(), 0);
    EXPECT_EQ(pen.color(), QColor(Qt::black));
    EXPECT_EQ(wrapper.getBrush().style(), Qt::SolidPattern);
    EXPECT_EQ(wrapper.getBrush().color(), QColor(Qt::black));
    EXPECT_FALSE(wrapper.wrappedPainter()->hasClipping());

    // Changes the pen away from the default, so the next pass can show that the width of 3 was not
    // carried over.
    wrapper.setPen(0, 3, 0x0000FF);
    wrapper.fillRect(QRect(0, 0, 4, 4), Qt::green);
    EXPECT_TRUE(wrapper.endDraw());
    EXPECT_FALSE(wrapper.wrappedPainter()->isActive());
    EXPECT_EQ(image.pixel(1, 1), kGreen);

    // The next pass starts from the defaults again, not from the last pass's pen.
    ASSERT_TRUE(wrapper.beginDraw());
    EXPECT_EQ(wrapper.getPen().width(), 0);
    EXPECT_TRUE(wrapper.endDraw());
}

TEST(PvQtPainterWrapper, PassOnADeviceThePainterCannotBeginIsRefused)
{
    // The device pointer is valid here but the image has no pixels, so QPainter cannot begin on it
    // and beginDraw has to pass that failure on.
    QImage null;
    PvQtPainterWrapper wrapper(&null);
    EXPECT_FALSE(wrapper.beginDraw());
    EXPECT_FALSE(wrapper.wrappedPainter()->isActive());
}

TEST(PvQtPainterWrapper, SetPenMapsGdiStyles)
{
    // The colour is a GDI value and expected is the Qt colour it must become; dashed marks the
    // styles that get the custom pattern.
    struct Case
    {
        const char *name;
        int style;
        int width;
        unsigned color;
        Qt::PenStyle qtStyle;
        bool dashed;
        QColor expected;
    };

    // In 0x3001 the low bits select style 1, dash, and the rest is ignored. 0xAAFF0000 loses its
    // top byte and has 0xFF in the blue place, which gives QColor(0, 0, 255). Style 6 falls back
    // to a solid line, and 7 takes the same dashes as 1.
    const Case cases[] = {
            {"dash, cosmetic red", 1, 0, 0x0000FF, Qt::CustomDashLine, true, QColor(255, 0, 0)},
            {"high bits dropped", 0x3001, 2, 0x00FF00, Qt::CustomDashLine, true, QColor(0, 255, 0)},
            {"solid blue, top byte ignored", 0, 1, 0xAAFF0000, Qt::SolidLine, false,
             QColor(0, 0, 255)},
            {"dot", 2, 0, 0, Qt::DotLine, false, QColor(0, 0, 0)},
            {"dash-dot", 3, 0, 0, Qt::DashDotLine, false, QColor(0, 0, 0)},
            {"dash-dot-dot", 4, 0, 0, Qt::DashDotDotLine, false, QColor(0, 0, 0)},
            {"null", 5, 0, 0, Qt::NoPen, false, QColor(0, 0, 0)},
            {"inside frame is solid", 6, 0, 0, Qt::SolidLine, false, QColor(0, 0, 0)},
            {"user style", 7, 0, 0, Qt::CustomDashLine, true, QColor(0, 0, 0)},
            {"no outline", 8, 1, 0, Qt::NoPen, false, QColor(0, 0, 0)},
    };
    QImage image = clearImage();
    PvQtPainterWrapper wrapper(&image);
    ASSERT_TRUE(wrapper.beginDraw());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wrapper.setPen(c.style, c.width, c.color);
        const QPen pen = wrapper.getPen();
        EXPECT_EQ(pen.style(), c.qtStyle);
        EXPECT_EQ(pen.width(), c.width);
        EXPECT_EQ(pen.color(), c.expected);
        // The values passed in carry no alpha, so the pen must be opaque even when the top byte is
        // zero.
        EXPECT_EQ(pen.color().alpha(), 255);
        if (c.dashed) {
            // Qt measures dashes in pen widths, so these numbers are pixels for a pen of width 0
            // or 1, and a pen of width 2 draws 24 pixels on and 8 off.
            EXPECT_EQ(pen.dashPattern(), QVector<qreal>({12, 4}));
        }
    }
    wrapper.setPen(1, 0, 0);
    // Changes the colour alone: the dash style set just before has to survive.
    wrapper.setPenColor(0x0000FF);
    EXPECT_EQ(wrapper.getPen().color(), QColor(255, 0, 0));
    EXPECT_EQ(wrapper.getPen().style(), Qt::CustomDashLine);
    EXPECT_TRUE(wrapper.endDraw());
}

TEST(PvQtPainterWrapper, CosmeticDashIsTwelvePixelsOnFourOff)
{
    QImage image = clearImage(40, 3);
    PvQtPainterWrapper wrapper(&image);
    ASSERT_TRUE(wrapper.beginDraw());
    wrapper.setPen(1, 0, 0x0000FF);
    const tagPOINT line[] = {{0, 1}, {39, 1}};
    wrapper.drawPolyline(line, 2);
    EXPECT_TRUE(wrapper.endDraw());
    // Covers two full periods of 12 + 4 pixels: 0 to 11 and 16 to 27 are red, 12 to 15 and 28 to
    // 31 stay clear.
    for (int x = 0; x < 32; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 1), x % 16 < 12 ? kRed : kClear);
    }
}

TEST(PvQtPainterWrapper, BrushesModesAndRop2)
{
    QImage image = clearImage();
    PvQtPainterWrapper wrapper(&image);
    ASSERT_TRUE(wrapper.beginDraw());

    // A signed argument selects a Qt brush style and an unsigned one a solid colour, so the u
    // suffix further down decides which overload is called.
    wrapper.setBrush(5);
    EXPECT_EQ(wrapper.getBrush().style(), Qt::BrushStyle(5));
    wrapper.setBrush(99); // no Qt brush style: ignored
    EXPECT_EQ(wrapper.getBrush().style(), Qt::BrushStyle(5));
    wrapper.setBrush(0x00FF00u);
    EXPECT_EQ(wrapper.getBrush().style(), Qt::SolidPattern);
    EXPECT_EQ(wrapper.getBrush().color(), QColor(0, 255, 0));

    // GDI's opaque mode 2 becomes Qt's 1, and other values become transparent, 0. The 7 follows a
    // 2 so that falling back to 0 can be told from leaving the mode as it was.
    const struct
    {
        int mode;
        int qtMode;
    } bkModes[] = {{2, 1}, {1, 0}, {0, 0}, {2, 1}, {7, 0}};

    for (const auto &c : bkModes) {
        SCOPED_TRACE(c.mode);
        wrapper.setBkMode(c.mode);
        EXPECT_EQ(wrapper.getBkMode(), c.qtMode);
    }
    wrapper.setBackground(0xFF0000);
    EXPECT_EQ(wrapper.getBkColor(), QColor(0, 0, 255));

    // The number is one of Qt's composition modes, not a GDI raster operation code: 26 is source
    // xor destination.
    wrapper.setROP2(26);
    EXPECT_EQ(wrapper.getROP2(), int(QPainter::RasterOp_SourceXorDestination));
    // The mode is still 26 from above, so an ignored value is seen by the 26 staying in place.
    for (int bad : {-1, 200}) {
        wrapper.setROP2(bad); // outside Qt's composition modes: ignored
        EXPECT_EQ(wrapper.getROP2(), 26);
    }
    wrapper.setROP2(0);
    EXPECT_EQ(wrapper.getROP2(), int(QPainter::CompositionMode_SourceOver));
    EXPECT_TRUE(wrapper.endDraw());
}

// Only mode 2 fills the box behind the glyphs with the background colour. The same text is drawn
// in modes 1 and 0, where no green pixel may appear.
TEST(PvQtPainterWrapper, OpaqueBackgroundModePaintsBehindText)
{
    const wchar_t text[] = L"Hi";
    for (int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        QImage image = clearImage(60, 30);
        PvQtPainterWrapper wrapper(&image);
        ASSERT_TRUE(wrapper.beginDraw());
        wrapper.setBkMode(mode);
        wrapper.setBackground(0x00FF00);
        wrapper.setPenColor(0x0000FF);
        wrapper.drawText(5, 20, text, 2);
        EXPECT_TRUE(wrapper.endDraw());
        EXPECT_GT(countPixels(image, kRed), 0);
        if (mode == 2) {
            EXPECT_GT(countPixels(image, kGreen), 0);
        } else {
            EXPECT_EQ(countPixels(image, kGreen), 0);
        }
    }
}

TEST(PvQtPainterWrapper, SetFontIndirectReadsTheLogicalFont)
{
    QImage image = clearImage(); // 32-bit: the pixel size is 32/36 of lfHeight
    PvQtPainterWrapper wrapper(&image);
    ASSERT_TRUE(wrapper.beginDraw());
    // Taken from a default font, because an lfWeight of 0 leaves the weight alone and the default
    // is not the same everywhere.
    const int defaultWeight = QFont().weight();

    tagLOGFONTW font;
    // Clears the fields not set below, so weight, italic and pitch start from 0 and the face name
    // ends in a NUL after the copy.
    std::memset(&font, 0, sizeof font);
    font.lfHeight = 36;
    std::wcscpy(font.lfFaceName, L"DejaVu Sans");
    wrapper.setFontIndirect(&font);
    QFont result = wrapper.wrappedPainter()->font();
    EXPECT_EQ(result.pixelSize(), 32);
    EXPECT_EQ(result.weight(), defaultWeight);
    EXPECT_FALSE(result.italic());
    EXPECT_FALSE(result.fixedPitch());
    EXPECT_EQ(result.family(), QString("DejaVu Sans"));

    // The sign is dropped before scaling: 18 * 32 / 36 gives 16 pixels.
    font.lfHeight = -18; // GDI's character height
    font.lfWeight = 700;
    font.lfItalic = 1;
    // Value 1 in the pitch bits is GDI's fixed pitch.
    font.lfPitchAndFamily = 1;
    wrapper.setFontIndirect(&font);
    result = wrapper.wrappedPainter()->font();
    EXPECT_EQ(result.pixelSize(), 16);
    // The logical weight is divided by ten: 700 becomes 70 here and 400 becomes 40 below.
    EXPECT_EQ(result.weight(), 70);
    EXPECT_TRUE(result.italic());
    EXPECT_TRUE(result.fixedPitch());

    font.lfHeight = 1; // 0.89 pixels still gives a font of one pixel, not Qt's default
    font.lfWeight = 400;
    // Fills every place of the array, so reading the name must stop at its 32 characters instead
    // of looking for a NUL.
    for (wchar_t &c : font.lfFaceName)
        c = L'M'; // a full name with no terminator
    wrapper.setFontIndirect(&font);
    result = wrapper.wrappedPainter()->font();
    EXPECT_EQ(result.pixelSize(), 1);
    EXPECT_EQ(result.weight(), 40);
    EXPECT_EQ(result.family(), QString(32, QChar('M')));

    wrapper.setFontIndirect(nullptr); // harmless
    EXPECT_TRUE(wrapper.endDraw());
}

// The corners may come in either order: each case describes the same area, and the loop checks the
// whole image for pixels missing from it or drawn outside it.
TEST(PvQtPainterWrapper, DrawAlphaRectSwapsCornersWhenLeftIsPastRight)
{
    struct Case
    {
        const char *name;
        CRect rect;
        int alpha;
        QRgb inside;
    };

    // The order is left, top, right, bottom. The first case swaps left and right, the third top
    // and bottom. The image stores premultiplied colours, so red at alpha 128 is expected as red
    // 128 with alpha 128. An alpha of 300 acts as 255 and -4 as 0.
    const Case cases[] = {
            {"swapped corners", {10, 5, 2, 8}, 255, kRed},
            {"ordered corners", {2, 5, 10, 8}, 255, kRed},
            {"half alpha", {2, 8, 10, 5}, 128, qPremultiply(qRgba(255, 0, 0, 128))},
            {"alpha above 255 is opaque", {2, 5, 10, 8}, 300, kRed},
            {"alpha below 0 is clear", {2, 5, 10, 8}, -4, kClear},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = clearImage();
        PvQtPainterWrapper wrapper(&image);
        ASSERT_TRUE(wrapper.beginDraw());
        wrapper.setPen(5, 0, 0); // fill only, so the pixels show the rectangle exactly
        wrapper.drawAlphaRect(c.rect, 0x0000FF, c.alpha);
        EXPECT_TRUE(wrapper.endDraw());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Both ends belong to the rectangle, so columns 2 to 10 and rows 5 to 8 are
                // filled, 9 by 4 pixels. A Win32 rectangle would leave out the right and bottom
                // edge.
                const bool in = x >= 2 && x <= 10 && y >= 5 && y <= 8;
                ASSERT_EQ(image.pixel(x, y), in ? c.inside : kClear) << x << "," << y;
            }
    }
}

TEST(PvQtPainterWrapper, PolylineInAPathIsClosedAndOutsideAPathStaysOpen)
{
    QImage image = clearImage();
    PvQtPainterWrapper wrapper(&image);
    const tagPOINT triangle[] = {{2, 2}, {15, 2}, {2, 15}};

    // A path can be opened only inside a pass, so beginDraw comes first.
    ASSERT_TRUE(wrapper.beginDraw());
    ASSERT_TRUE(wrapper.beginPath());
    QPainterPath *path = wrapper.getPainterPath();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(wrapper.beginPath()); // already open: the same path
    EXPECT_EQ(wrapper.getPainterPath(), path);
    wrapper.drawPolyline(triangle, 3);
    // All 20 * 20 pixels are still clear, since drawing calls go to the path while one is open.
    EXPECT_EQ(countPixels(image, kClear), 400); // into the path, not onto the image
    const QList<QPolygonF> polygons = path->toSubpathPolygons();
    ASSERT_EQ(polygons.size(), 1);
    // Three points went in and four come out: the first is added again at the end to close the
    // outline.
    EXPECT_EQ(polygons[0], QPolygonF({{2, 2}, {15, 2}, {2, 15}, {2, 2}}));

    wrapper.setBrush(0x00FF00u);
    wrapper.setPen(5, 0, 0);
    // Filled before endPath, because the wrapper gives out no path once it has ended.
    wrapper.fillPath(*path);
    EXPECT_EQ(image.pixel(4, 4), kGreen);
    // The slanted edge runs along x + y = 17. The sum is 8 for (4, 4), inside, and 28 for (14,
    // 14), outside.
    EXPECT_EQ(image.pixel(14, 14), kClear);
    EXPECT_TRUE(wrapper.endPath());
    EXPECT_EQ(wrapper.getPainterPath(), nullptr);

    // Clears the filled triangle, so the checks below see the open line alone.
    image.fill(0);
    wrapper.setPen(0, 0, 0x0000FF);
    wrapper.drawPolyline(triangle, 3);
    wrapper.drawPolyline(nullptr, 3);   // ignored
    wrapper.drawPolyline(triangle, -1); // ignored
    EXPECT_TRUE(wrapper.endDraw());
    EXPECT_EQ(image.pixel(8, 2), kRed);
    // This pixel lies between the last point (2, 15) and the first (2, 2), where the line would
    // run if it were closed.
    EXPECT_EQ(image.pixel(2, 8), kClear); // the closing edge is not drawn
}

TEST(PvQtPainterWrapper, SetClipRegionClipsToTheOddEvenUnion)
{
    // Two squares of 10 by 10 in one array; the counts tell where the first ends and the second
    // starts. They share the area from 5 to 10 in both directions.
    tagPOINT squares[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    unsigned counts[] = {4, 4};
    QImage image = clearImage();
    PvQtPainterWrapper wrapper(&image);

    // Given before the pass: applied by beginDraw.
    wrapper.setClipRegion(squares, counts, 2);
    ASSERT_TRUE(wrapper.beginDraw());
    EXPECT_TRUE(wrapper.wrappedPainter()->hasClipping());
    wrapper.fillRect(image.rect(), Qt::green);
    // Under the odd-even rule a point inside one square is in the region, and a point inside both,
    // such as (7, 7), is out again.
    EXPECT_EQ(image.pixel(2, 2), kGreen);
    EXPECT_EQ(image.pixel(12, 12), kGreen);
    EXPECT_EQ(image.pixel(7, 7), kClear); // the overlap lies outside
    EXPECT_EQ(image.pixel(2, 12), kClear);
    EXPECT_EQ(image.pixel(18, 18), kClear);

    // No polygons during the pass: clipping goes off at once.
    wrapper.setClipRegion(nullptr, counts, 2);
    EXPECT_FALSE(wrapper.wrappedPainter()->hasClipping());
    wrapper.fillRect(image.rect(), Qt::red);
    // The red fill reaches all 400 pixels, including the overlap and corners that the clip kept
    // clear before.
    EXPECT_EQ(countPixels(image, kRed), 400);
    EXPECT_TRUE(wrapper.endDraw());

    // The empty region stays with the wrapper for later passes.
    ASSERT_TRUE(wrapper.beginDraw());
    EXPECT_FALSE(wrapper.wrappedPainter()->hasClipping());
    EXPECT_TRUE(wrapper.endDraw());
}

TEST(PvQtPainterWrapper, ImagesTextAndTransforms)
{
    QImage image = clearImage();
    PvQtPainterWrapper wrapper(&image);
    ASSERT_TRUE(wrapper.beginDraw());

    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Qt::red);
    // Starts at 4 and is 8 wide, so it covers pixels 4 to 11 and the 2 by 2 source is stretched to
    // fill it. The checks sit just inside and just outside.
    QRect target(4, 4, 8, 8);
    wrapper.drawImage(target, source);
    EXPECT_EQ(image.pixel(4, 4), kRed);
    EXPECT_EQ(image.pixel(11, 11), kRed);
    EXPECT_EQ(image.pixel(12, 12), kClear);
    EXPECT_EQ(image.pixel(3, 3), kClear);

    image.fill(0);
    // No pen was set in this pass, so the point takes the default opaque black.
    wrapper.drawPoint(1, 1);
    EXPECT_EQ(image.pixel(1, 1), 0xFF000000);

    // Only the given number of characters is drawn; a negative count reads up to the NUL.
    QImage one = clearImage(60, 30), two = clearImage(60, 30), all = clearImage(60, 30);
    // Each image gets a wrapper and a pass of its own while the outer pass stays open; target here
    // hides the rectangle above.
    for (auto [target, length] : {std::pair{&one, 1}, std::pair{&two, 2}, std::pair{&all, -1}}) {
        PvQtPainterWrapper text(target);
        ASSERT_TRUE(text.beginDraw());
        text.drawText(5, 20, L"II", length);
        EXPECT_TRUE(text.endDraw());
    }
    // One glyph leaves more pixels untouched than two.
    EXPECT_GT(countPixels(one, kClear), countPixels(two, kClear));
    // With -1 the text is read up to its NUL, which makes two characters and the same image as a
    // count of 2.
    EXPECT_EQ(two, all);

    wrapper.save();
    // Turns by 90 degrees about an origin moved to (10, 5): the point (1, 0) first becomes (0, 1)
    // and then lands on (10, 6).
    wrapper.Rotate(90, 10, 5);
    const QPointF mapped = wrapper.wrappedPainter()->worldTransform().map(QPointF(1, 0));
    EXPECT_NEAR(mapped.x(), 10, 1e-9);
    EXPECT_NEAR(mapped.y(), 6, 1e-9);
    wrapper.restore();
    // The save came before the rotation, so restoring must bring back the untransformed state.
    EXPECT_TRUE(wrapper.wrappedPainter()->worldTransform().isIdentity());
    EXPECT_TRUE(wrapper.endDraw());
}
