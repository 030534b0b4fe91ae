#include "PvCcSamplePix.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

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

} // namespace
