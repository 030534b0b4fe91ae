// A screen device showing a drawing through a real camera: a repaint with nothing changed draws
// the cached display objects again, pixel for pixel.
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"
#include "PvDoManager.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtTestApp.h"
#include "PvGsManagerImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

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
    pvGrEnsureQtApp();
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    constexpr int kWidth = 200;
    constexpr int kHeight = 100;

    auto db = std::make_unique<KtDbDatabase>(true, true);
    const KtDbObjectId spaceId = db->currentSpaceId();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, spaceId, KtDb::kForWrite), Tavo::eOk);
    auto *space = KtDbBlockTableRecord::cast(object);
    for (int i = 0; i < 5; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(0, i, 0), KtGePoint3d(10, 4 - i, 0));
        KtDbObjectId id;
        ASSERT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
    }
    (void)object->close();

    auto *image = new PvGrQtDoubleBufferImage(nullptr); // the device's renderer takes it
    PvGsManagerImpl manager;
    KtGsModel *model = manager.createMORVAModel();
    ASSERT_NE(model, nullptr);
    manager.setDBModel(model);
    db->setGsModel(model);
    manager.setDatabase(db.get());
    auto *device = dynamic_cast<PvGsQtScreenDeviceImpl *>(manager.createMORVADevice(image));
    ASSERT_NE(device, nullptr);
    manager.setGUIDevice(device);
    device->onSize(kWidth, kHeight);
    device->setModelSpaceId(spaceId);
    auto *view = dynamic_cast<PvGsViewImpl *>(manager.createMORVAViewport(nullptr));
    ASSERT_NE(view, nullptr);
    view->setViewport(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
    ASSERT_TRUE(device->add(view));
    KtGsDCRectDouble whole;
    whole.m_max.x = kWidth;
    whole.m_max.y = kHeight;
    view->setViewport(whole);
    view->setView(KtGePoint3d(5, 2, 6), KtGePoint3d(5, 2, 0), KtGeVector3d::kYAxis, 12, 6);
    ASSERT_EQ(ktdbOpenKtDbObject(object, spaceId, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(view->add(KtDbBlockTableRecord::cast(object), manager.getDBModel()));
    (void)object->close();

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

    (void)device->erase(view);
    manager.destroyMORVAView(view);
    db->setGsModel(nullptr);
    manager.setDatabase(nullptr);
}
