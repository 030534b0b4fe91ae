// A screen device showing a drawing through a real camera: a repaint with nothing changed draws
// the cached display objects again, pixel for pixel.
#include "PvDoManager.h"
#include "PvGsQtScreenScene.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

/// The pixels of image that differ from its top left one, which the margin keeps as background.
int repaintDrawnPixels(const QImage &image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != image.pixel(0, 0) ? 1 : 0;
    return drawn;
}

} // namespace

TEST(PvGsViewRepaint, ASecondUpdateWithNothingChangedPaintsTheSamePixels)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 100;
    PvGsQtScreenScene scene;
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(scene.addLine(KtGePoint3d(0, i, 0), KtGePoint3d(10, 4 - i, 0)));
    ASSERT_NO_FATAL_FAILURE(
            scene.show(kWidth, kHeight, KtGePoint3d(5, 2, 6), KtGePoint3d(5, 2, 0), 12, 6));
    PvGsQtScreenDeviceImpl *device = scene.device;
    PvGsViewImpl *view = scene.view;
    PvGrQtDoubleBufferImage *image = scene.image;
    PvGsManagerImpl &manager = scene.manager;

    ASSERT_TRUE(device->update(nullptr));
    const QImage *painted = image->memImage();
    ASSERT_TRUE(painted && !painted->isNull());
    const QImage first = painted->copy();
    EXPECT_GT(repaintDrawnPixels(first), 50) << "the first update paints the lines";
    PvDoDisplayObject *root = manager.displayObjectManager()->getDisplayObjectWithView(view);
    ASSERT_NE(root, nullptr);

    ASSERT_TRUE(device->update(nullptr));
    EXPECT_EQ(manager.displayObjectManager()->getDisplayObjectWithView(view), root)
            << "nothing was regenerated";
    EXPECT_EQ(repaintDrawnPixels(*image->memImage()), repaintDrawnPixels(first));
    EXPECT_TRUE(image->memImage()->copy() == first) << "the repaint shows what the first showed";
}
