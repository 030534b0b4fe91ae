#include "PvCcSamplePix.h"

#include <QImage>
#include <QVector>

#include <gtest/gtest.h>

namespace {

const QRgb kMagenta = QColor(255, 0, 255).rgb();

// The picture with its magenta turned transparent, the way the controls mask their pictures.
QImage maskedOut(const QImage &image)
{
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    masked.setAlphaChannel(image.createMaskFromColor(kMagenta, Qt::MaskOutColor));
    return masked;
}

// The number of figure pixels of [left, left + width) that stay opaque; a magenta pixel that stays
// opaque or a figure pixel that turns transparent fails the test.
int opaqueFigurePixels(const QImage &image, const QImage &masked, int left, int width)
{
    int figure = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < left + width; ++x) {
            const bool isBackground = (image.pixel(x, y) | 0xff000000u) == kMagenta;
            const int alpha = masked.pixelColor(x, y).alpha();
            if (isBackground) {
                EXPECT_EQ(alpha, 0) << "background at " << x << "," << y;
            } else {
                EXPECT_EQ(alpha, 255) << "figure at " << x << "," << y;
                ++figure;
            }
        }
    }
    return figure;
}

// The library's bundle is registered by loading the library; the frame picture's magenta
// background turns transparent through a mask of that colour.
TEST(PvCcResource, FramePictureHasAMagentaBackgroundThatMasksOut)
{
    (void)creatColorPix(Qt::red); // a call into the library keeps it linked
    QImage image(QStringLiteral(":/PVRC_subChildFrame.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 255));

    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    masked.setAlphaChannel(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskOutColor));
    EXPECT_EQ(masked.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(masked.pixelColor(16, 16).alpha(), 255);
}

// Every picture the layer controls name loads with its size; its magenta background (the top left
// corner among it) masks out while its figure stays opaque and fills a fair part of the picture.
TEST(PvCcResource, NamedPicturesLoadAndMaskOutTheirBackground)
{
    (void)creatColorPix(Qt::red);

    struct Case
    {
        const char *path;
        QSize size;
    };

    const Case cases[] = {
            {":/core_ccvon.bmp", {14, 14}},
            {":/core_ccvoff.bmp", {14, 14}},
            {":/core_ccthw.bmp", {14, 14}},
            {":/core_ccfrz.bmp", {14, 14}},
            {":/core_cculk.bmp", {14, 14}},
            {":/core_cclk.bmp", {14, 14}},
            {":/core_ccpldi.bmp", {14, 14}},
            {":/core_ccnpl.bmp", {14, 14}},
            {":/core_ccvfrz.bmp", {14, 14}},
            {":/core_ccvthw.bmp", {14, 14}},
            {":/IDB_LSTATE_CURRENT.png", {14, 14}},
            {":/layertoolbar.bmp", {69, 16}},
            {":/IDB_LAYER_SEARCH.bmp", {16, 16}},
            {":/PvLayer_SearchClose.bmp", {16, 16}},
            {":/HqInterfaceRes_warning.bmp", {32, 32}},
    };
    QVector<QImage> seen;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QImage image(QString::fromLatin1(c.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixel(0, 0) | 0xff000000u, kMagenta);

        const QImage masked = maskedOut(image);
        const int figure = opaqueFigurePixels(image, masked, 0, image.width());
        EXPECT_GE(figure * 8, image.width() * image.height()) << "too little figure";
        EXPECT_LT(figure, image.width() * image.height()) << "no background";

        // Two names on one picture would show the same state for both.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(seen.contains(rgb)) << "same picture as another name";
        seen.append(rgb);
    }
}

// The tool bar strip holds four 16 x 16 pictures, the one of index i starting at column i * 17 + 1;
// the one-pixel gaps between them are background, and each piece holds a figure of its own.
TEST(PvCcResource, ToolBarStripHoldsFourPicturesBetweenGaps)
{
    (void)creatColorPix(Qt::red);
    const QImage strip(QStringLiteral(":/layertoolbar.bmp"));
    ASSERT_EQ(strip.size(), QSize(69, 16));
    const QImage masked = maskedOut(strip);
    for (int gap = 0; gap < 5; ++gap) {
        SCOPED_TRACE(gap);
        EXPECT_EQ(opaqueFigurePixels(strip, masked, gap * 17, 1), 0);
    }
    QVector<QImage> seen;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(opaqueFigurePixels(strip, masked, i * 17 + 1, 16), 16 * 16 / 8);
        const QImage piece =
                strip.copy(i * 17 + 1, 0, 16, 16).convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(seen.contains(piece));
        seen.append(piece);
    }
}

} // namespace
