// A screen device showing a drawing through a real camera: a repaint with nothing changed draws
// the cached display objects again, pixel for pixel.
#include "PvDoManager.h"
#include "PvGsCorpusExample.h"
#include "PvGsQtScreenScene.h"
#include "PvPictureCompare.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

namespace {

/// Lines over and well beyond the field of motionScene's camera, so that every motion brings
/// some into view.
void addMotionLines(PvGsQtScreenScene &scene)
{
    for (int i = 0; i < 40; ++i) {
        const double x = -12.0 + (i * 7 % 48), y = -8.0 + (i * 5 % 32);
        ASSERT_NO_FATAL_FAILURE(
                scene.addLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 3.5 + i % 4, y + 1.5, 0)));
        ASSERT_NO_FATAL_FAILURE(scene.addLine(KtGePoint3d(x, y, 0), KtGePoint3d(x, y + 2.5, 0)));
    }
}

/// A 240 x 160 device on a field of 24 x 16 units: ten pixels a unit.
void showMotionScene(PvGsQtScreenScene &scene)
{
    ASSERT_NO_FATAL_FAILURE(addMotionLines(scene));
    ASSERT_NO_FATAL_FAILURE(
            scene.show(240, 160, KtGePoint3d(12, 8, 10), KtGePoint3d(12, 8, 0), 24, 16));
}

struct MotionCase
{
    const char *name;
    KtGeVector3d dolly; ///< eye units; ten pixels a unit
    double zoom;        ///< 1 for none
    bool wholePixels;   ///< the moved picture is the full one within a pixel
};

void move(PvGsViewImpl &view, const MotionCase &motion, bool back)
{
    if (!motion.dolly.isZeroLength())
        view.dolly(back ? -motion.dolly : motion.dolly);
    if (motion.zoom != 1.0)
        view.zoom(back ? 1.0 / motion.zoom : motion.zoom);
}

} // namespace

TEST(PvGsViewRepaint, AMotionMovesThePictureAndTheUpdateAtRestDrawsItInFull)
{
    const MotionCase cases[] = {
            {"pan by whole pixels", KtGeVector3d(1.3, -0.7, 0), 1.0, true},
            {"pan by part of a pixel", KtGeVector3d(0.25, 0.15, 0), 1.0, false},
            {"zoom in", KtGeVector3d(0, 0, 0), 1.25, false},
            {"zoom out", KtGeVector3d(0, 0, 0), 0.8, false},
    };
    for (const MotionCase &motion : cases) {
        SCOPED_TRACE(motion.name);
        PvGsQtScreenScene scene;
        ASSERT_NO_FATAL_FAILURE(showMotionScene(scene));
        PvGsQtScreenDeviceImpl &device = *scene.device;
        ASSERT_TRUE(device.update(nullptr));
        EXPECT_FALSE(device.lastUpdateMovedPicture()) << "the first picture is drawn";
        const QImage first = scene.image->memImage()->copy();
        ASSERT_GT(repaintDrawnPixels(first), 200);
        PvDoDisplayObject *root =
                scene.manager.displayObjectManager()->getDisplayObjectWithView(scene.view);

        move(*scene.view, motion, false);
        ASSERT_TRUE(device.update(nullptr));
        EXPECT_TRUE(device.lastUpdateMovedPicture());
        const QImage moved = scene.image->memImage()->copy();
        EXPECT_FALSE(moved == first) << "the picture follows the motion";
        if (motion.wholePixels) {
            // Moved by whole pixels, with what came into view drawn, the picture is the one a
            // full update draws there.
            PvGsQtScreenScene there;
            ASSERT_NO_FATAL_FAILURE(showMotionScene(there));
            move(*there.view, motion, false);
            ASSERT_TRUE(there.device->update(nullptr));
            EXPECT_TRUE(pvSameWithinOnePixel(moved, there.image->memImage()->copy()));
        }

        move(*scene.view, motion, true);
        ASSERT_TRUE(device.update(nullptr));
        EXPECT_TRUE(device.lastUpdateMovedPicture());
        EXPECT_TRUE(pvSameWithinOnePixel(scene.image->memImage()->copy(), first))
                << "there and back shows the first picture";

        ASSERT_TRUE(device.update(nullptr));
        EXPECT_FALSE(device.lastUpdateMovedPicture()) << "the camera at rest is drawn in full";
        const QImage settled = scene.image->memImage()->copy();
        EXPECT_TRUE(pvSameWithinOnePixel(settled, first));
        EXPECT_EQ(scene.manager.displayObjectManager()->getDisplayObjectWithView(scene.view), root)
                << "no motion regenerated";

        // A drawing regenerated from nothing under the same camera shows the same pixels.
        PvGsQtScreenScene fresh;
        ASSERT_NO_FATAL_FAILURE(showMotionScene(fresh));
        move(*fresh.view, motion, false);
        move(*fresh.view, motion, true);
        ASSERT_TRUE(fresh.device->update(nullptr));
        EXPECT_TRUE(fresh.image->memImage()->copy() == settled);
    }
}

TEST(PvGsViewRepaint, AChangeOfCameraThatIsNoMotionIsDrawnInFull)
{
    PvGsQtScreenScene scene;
    ASSERT_NO_FATAL_FAILURE(showMotionScene(scene));
    ASSERT_TRUE(scene.device->update(nullptr));
    scene.view->dolly(KtGeVector3d(1, 0, 0));
    // The camera set anew after the motion: not where the motion left it.
    scene.view->setView(KtGePoint3d(14.5, 8, 10), KtGePoint3d(14.5, 8, 0), KtGeVector3d::kYAxis, 24,
                        16);
    ASSERT_TRUE(scene.device->update(nullptr));
    EXPECT_FALSE(scene.device->lastUpdateMovedPicture());
}

TEST(PvGsViewRepaint, ACorpusDrawingPannedByWholePixelsShowsWhatAFullUpdateShows)
{
    const std::string path = pvGsCorpusExamplePath();
    if (path.empty())
        GTEST_SKIP() << "no corpus";
    // A drawing as it comes: what comes into view is every kind of entity it holds.
    const auto show = [&path](PvGsQtScreenScene &scene) {
        KtGeExtents3d stored;
        ASSERT_NO_FATAL_FAILURE(pvGsReadCorpusExample(path, scene.db, stored));
        scene.spaceId = scene.db->currentSpaceId();
        const KtGePoint3d low = stored.minPoint(), high = stored.maxPoint();
        const KtGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, 0);
        const double height = std::max(high.y - low.y, (high.x - low.x) * 3 / 4) * 1.1;
        ASSERT_NO_FATAL_FAILURE(scene.show(640, 480, centre + KtGeVector3d(0, 0, height), centre,
                                           height * 4 / 3, height));
    };
    PvGsQtScreenScene scene;
    ASSERT_NO_FATAL_FAILURE(show(scene));
    ASSERT_TRUE(scene.device->update(nullptr));
    const QImage first = scene.image->memImage()->copy();
    ASSERT_GT(repaintDrawnPixels(first), 1000);
    // A tenth of the field: 64 pixels to the side and 48 up.
    const KtGeVector3d step(scene.view->fieldWidth() / 10, -scene.view->fieldHeight() / 10, 0);
    scene.view->dolly(step);
    ASSERT_TRUE(scene.device->update(nullptr));
    ASSERT_TRUE(scene.device->lastUpdateMovedPicture());
    const QImage moved = scene.image->memImage()->copy();

    PvGsQtScreenScene there;
    ASSERT_NO_FATAL_FAILURE(show(there));
    there.view->dolly(step);
    ASSERT_TRUE(there.device->update(nullptr));
    EXPECT_TRUE(pvSameWithinOnePixel(moved, there.image->memImage()->copy()));

    scene.view->dolly(-step);
    ASSERT_TRUE(scene.device->update(nullptr));
    EXPECT_TRUE(scene.device->lastUpdateMovedPicture());
    EXPECT_TRUE(pvSameWithinOnePixel(scene.image->memImage()->copy(), first));
}
