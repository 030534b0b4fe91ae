/*
 * Checks the small sample pictures pixel by pixel: the colour swatch, the line weight sample and
 * the line type sample, each turned into a QImage so that the transparency and colour of single
 * pixels can be read.
 */
#include "PvCcSamplePix.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(PvCcSamplePix, ColourSwatchIsTransparentOutsideItsOutlinedSquare)
{
    const QImage image = creatColorPix(Qt::red).toImage();
    ASSERT_EQ(image.size(), QSize(14, 14));
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            const QColor pixel = image.pixelColor(x, y);
            // The square covers 2 to 10 in both directions, 9 x 9 pixels with its outline, leaving
            // two transparent pixels at the left and top and three at the right and bottom.
            const bool inside = x >= 2 && x <= 10 && y >= 2 && y <= 10;
            const bool outline = inside && (x == 2 || x == 10 || y == 2 || y == 10);
            if (!inside)
                EXPECT_EQ(pixel.alpha(), 0);
            else if (outline)
                EXPECT_EQ(pixel, QColor(Qt::black));
            else
                EXPECT_EQ(pixel, QColor(Qt::red));
        }
    }
}

// Counts the opaque pixels of each column at x = 20, the middle of both line samples.
int opaqueRows(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixelColor(20, y).alpha() > 0 ? 1 : 0;
    return rows;
}

TEST(PvCcSamplePix, LineSamplesFollowTheirPen)
{
    const QPixmap thin = drawLineWeight(1);
    const QPixmap thick = drawLineWeight(6);
    EXPECT_EQ(thin.size(), QSize(48, 16));
    EXPECT_EQ(thick.size(), QSize(48, 16));
    EXPECT_EQ(opaqueRows(thin), 1);
    // A lower bound and not an exact count, so the edges of the thick line may vary by a row.
    EXPECT_GE(opaqueRows(thick), 5);
    // Nothing is drawn left of the line's start.
    EXPECT_EQ(thin.toImage().pixelColor(1, 9).alpha(), 0);
    EXPECT_EQ(thin.toImage().pixelColor(4, 9), QColor(Qt::black));

    const QImage solid = drawLineType(Qt::SolidLine).toImage();
    const QImage dotted = drawLineType(Qt::DotLine).toImage();
    ASSERT_EQ(dotted.size(), QSize(48, 16));
    int solidGaps = 0, dottedGaps = 0;
    // Columns 4 to 41 of row 9 lie on the line, so a transparent pixel there is a gap in the pen's
    // pattern and not the margin.
    for (int x = 4; x <= 41; ++x) {
        solidGaps += solid.pixelColor(x, 9).alpha() == 0 ? 1 : 0;
        dottedGaps += dotted.pixelColor(x, 9).alpha() == 0 ? 1 : 0;
    }
    EXPECT_EQ(solidGaps, 0);
    EXPECT_GT(dottedGaps, 0);
}

} // namespace
