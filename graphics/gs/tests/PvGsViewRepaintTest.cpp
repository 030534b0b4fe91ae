// A screen device showing a drawing through a real camera: a repaint with nothing changed draws
// the cached display objects again, pixel for pixel.
#include "ITavoGraphics.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGsCorpusExample.h"
#include "PvGsEnvironment.h"
#include "PvGsHostServices.h"
#include "PvGsQtScreenScene.h"
#include "PvPictureCompare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

/// A 240 x 160 device on a field of 24 x 16 units: ten pixels a unit. Its first regeneration
/// draws all of its boundary, so that a motion moves the picture of that regeneration.
void showMotionScene(PvGsQtScreenScene &scene)
{
    ASSERT_NO_FATAL_FAILURE(addMotionLines(scene));
    ASSERT_NO_FATAL_FAILURE(
            scene.show(240, 160, KtGePoint3d(12, 8, 10), KtGePoint3d(12, 8, 0), 24, 16));
    scene.device->setNarrowsFirstRegeneration(false);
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

namespace {

/// The motion scene as the application shows model space, its device drawing a first
/// regeneration's visible field alone (narrow) or all of its boundary.
void showModelSpace(PvGsQtScreenScene &scene, bool narrow)
{
    ASSERT_NO_FATAL_FAILURE(showMotionScene(scene));
    PvGsEnsureEnvironment(scene.device->properties()).tileMode = 1;
    scene.device->setNarrowsFirstRegeneration(narrow);
}

/// The entities the view's regenerations have left out so far.
int leftOutEntities(PvGsQtScreenScene &scene)
{
    PvGiWorldDrawImpl *worldDraw = nullptr;
    scene.view->getWorldDraw(&worldDraw);
    return worldDraw ? worldDraw->unseenDrawables() : -1;
}

KtGeExtents3d drawnExtents(const PvGsViewImpl &view)
{
    KtGeExtents3d extents;
    EXPECT_TRUE(view.dcsWorldExtend(extents, false));
    return extents;
}

bool sameExtents(const KtGeExtents3d &a, const KtGeExtents3d &b)
{
    return a.minPoint().isEqualTo(b.minPoint()) && a.maxPoint().isEqualTo(b.maxPoint());
}

void expectSameBoundary(const PvGsViewImpl &a, const PvGsViewImpl &b)
{
    KtGePoint3d aLow, aHigh, bLow, bHigh;
    (void)a.getVirtualBoundary(aLow, aHigh);
    (void)b.getVirtualBoundary(bLow, bHigh);
    EXPECT_TRUE(aLow.isEqualTo(bLow) && aHigh.isEqualTo(bHigh));
}

/// Runs the event loop for ms.
void runEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// The first frame of a drawing costs what it shows: the first regeneration draws the visible
// field, and the same picture. The extents it knows are those of the whole drawing, and a move
// of the camera regenerates within the whole boundary, so that what the move brings into view
// is there.
TEST(PvGsViewRepaint, AFirstRegenerationDrawsTheVisibleFieldAndAMoveDrawsWhatItBrings)
{
    PvGsQtScreenScene narrowed, whole;
    ASSERT_NO_FATAL_FAILURE(showModelSpace(narrowed, true));
    ASSERT_NO_FATAL_FAILURE(showModelSpace(whole, false));
    ASSERT_TRUE(narrowed.device->update(nullptr));
    ASSERT_TRUE(whole.device->update(nullptr));
    EXPECT_TRUE(narrowed.view->isBoundaryNarrowed());
    EXPECT_FALSE(whole.view->isBoundaryNarrowed());
    EXPECT_TRUE(narrowed.device->hasNarrowedView());
    const int leftOut = leftOutEntities(narrowed);
    EXPECT_GT(leftOut, 20) << "what lies outside is left out";
    EXPECT_EQ(leftOutEntities(whole), 0);
    EXPECT_TRUE(narrowed.image->memImage()->copy() == whole.image->memImage()->copy())
            << "what is drawn is kept as the whole boundary keeps it";
    EXPECT_TRUE(sameExtents(drawnExtents(*narrowed.view), drawnExtents(*whole.view)))
            << "what was left out counts by its box";
    expectSameBoundary(*narrowed.view, *whole.view);
    // The field of 24 x 16 units at ten pixels a unit, and sixteen pixels around it.
    KtGePoint3d low, high;
    ASSERT_TRUE(narrowed.view->getCullBoundary(low, high));
    EXPECT_TRUE(low.isEqualTo(KtGePoint3d(-1.6, -1.6, 0))
                && high.isEqualTo(KtGePoint3d(25.6, 17.6, 0)))
            << low.x << " " << low.y << " " << high.x << " " << high.y;

    const MotionCase pan = {"pan", KtGeVector3d(9, -5, 0), 1.0, true};
    move(*narrowed.view, pan, false);
    move(*whole.view, pan, false);
    ASSERT_TRUE(narrowed.device->update(nullptr));
    ASSERT_TRUE(whole.device->update(nullptr));
    EXPECT_FALSE(narrowed.device->lastUpdateMovedPicture()) << "the move regenerated";
    EXPECT_TRUE(whole.device->lastUpdateMovedPicture());
    EXPECT_FALSE(narrowed.view->isBoundaryNarrowed());
    EXPECT_EQ(leftOutEntities(narrowed), leftOut) << "nothing left out within the whole boundary";
    expectSameBoundary(*narrowed.view, *whole.view);
    // At rest the other device draws its whole boundary in full: the same picture.
    ASSERT_TRUE(whole.device->update(nullptr));
    EXPECT_FALSE(whole.device->lastUpdateMovedPicture());
    EXPECT_TRUE(narrowed.image->memImage()->copy() == whole.image->memImage()->copy());
    EXPECT_TRUE(sameExtents(drawnExtents(*narrowed.view), drawnExtents(*whole.view)));

    // Trying a move answers for the whole boundary, and the view regenerates within it.
    PvGsQtScreenScene tried, wholeTried;
    ASSERT_NO_FATAL_FAILURE(showModelSpace(tried, true));
    ASSERT_NO_FATAL_FAILURE(showModelSpace(wholeTried, false));
    ASSERT_TRUE(tried.device->update(nullptr));
    ASSERT_TRUE(wholeTried.device->update(nullptr));
    for (const KtGeVector3d &step : {KtGeVector3d(30, 0, 0), KtGeVector3d(0, -9000, 0)})
        EXPECT_EQ(tried.view->canDolly(step), wholeTried.view->canDolly(step));
    EXPECT_FALSE(tried.view->isValid());
    EXPECT_TRUE(wholeTried.view->isValid());
}

// Once the first frame is painted, an idle step regenerates the view within its whole boundary:
// by itself without an application, through the application's repair of its active device
// with one. Afterwards the view is what a first regeneration of all of its boundary makes.
TEST(PvGsViewRepaint, TheWholeBoundaryFollowsTheFirstFrameInAnIdleStep)
{
    PvGsHostServices &host = PvGsHostServices::instance();

    // The process's table is put back however the test ends.
    struct Restore
    {
        PvGsHostServices &host;
        const PvGsHostServices saved;

        ~Restore() { host = saved; }
    } restore{host, host};

    for (const bool application : {false, true}) {
        SCOPED_TRACE(application ? "with the application's repair" : "without an application");
        PvGsQtScreenScene narrowed, whole;
        ASSERT_NO_FATAL_FAILURE(showModelSpace(narrowed, true));
        ASSERT_NO_FATAL_FAILURE(showModelSpace(whole, false));
        std::vector<int> repairs;
        if (application) {
            host.activeGsView = [&narrowed] { return narrowed.view; };
            host.invalidateActiveGraphics = [&](int bits, bool, bool repairNow) {
                repairs.push_back(bits);
                if (repairNow)
                    (void)narrowed.device->update(nullptr);
            };
        }
        ASSERT_TRUE(narrowed.device->update(nullptr));
        ASSERT_TRUE(whole.device->update(nullptr));
        ASSERT_TRUE(narrowed.view->isBoundaryNarrowed());

        runEventsFor(300);
        // Only a regeneration computes the boundary anew.
        EXPECT_FALSE(narrowed.view->isBoundaryNarrowed());
        EXPECT_FALSE(narrowed.device->hasNarrowedView());
        EXPECT_TRUE(narrowed.view->isValid());
        expectSameBoundary(*narrowed.view, *whole.view);
        EXPECT_TRUE(sameExtents(drawnExtents(*narrowed.view), drawnExtents(*whole.view)));
        EXPECT_TRUE(narrowed.image->memImage()->copy() == whole.image->memImage()->copy());
        if (application) {
            EXPECT_EQ(repairs, std::vector<int>{ITavoGraphics::kDirtyDevice});
        }
        host = restore.saved;
    }
}

// Where narrowing leaves nothing out, or does not apply, the first regeneration draws its whole
// boundary: the drawing's extents within the field, a layout, a device that does not narrow.
TEST(PvGsViewRepaint, AFirstRegenerationIsNarrowedOnlyWhereItLeavesSomethingOut)
{
    struct Case
    {
        const char *name;
        bool extentsInField;
        int tileMode;
        bool narrows;
        bool expected;
    };

    const Case cases[] = {
            {"model space, extents beyond the field", false, 1, true, true},
            {"the extents within the field", true, 1, true, false},
            {"a layout", false, 0, true, false},
            {"a device that does not narrow", false, 1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGsQtScreenScene scene;
        ASSERT_NO_FATAL_FAILURE(showModelSpace(scene, c.narrows));
        PvGsEnsureEnvironment(scene.device->properties()).tileMode = c.tileMode;
        if (c.extentsInField) {
            (void)scene.db->setExtmin(KtGePoint3d(1, 1, 0));
            (void)scene.db->setExtmax(KtGePoint3d(20, 14, 0));
        }
        ASSERT_TRUE(scene.device->update(nullptr));
        EXPECT_EQ(scene.view->isBoundaryNarrowed(), c.expected);
        // Only a first regeneration is narrowed.
        scene.view->widenBoundary();
        ASSERT_TRUE(scene.device->update(nullptr));
        EXPECT_FALSE(scene.view->isBoundaryNarrowed());
    }
}
