// A drawing shown on a real screen device: its GS manager and model, a Qt double-buffered image
// the device's renderer paints into, and one view of model space through a real camera.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtTestApp.h"
#include "PvGsManagerImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <gtest/gtest.h>

#include <memory>

/// A new drawing whose lines show takes to a screen device of its own; the device, its view
/// and the manager's hold on the drawing go with the scene.
struct PvGsQtScreenScene
{
    PvGsQtScreenScene()
    {
        pvGrEnsureQtApp();
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        spaceId = db->currentSpaceId();
    }

    ~PvGsQtScreenScene()
    {
        if (device && view)
            (void)device->erase(view);
        if (view)
            manager.destroyMORVAView(view);
        db->setGsModel(nullptr);
        manager.setDatabase(nullptr);
    }

    PvGsQtScreenScene(const PvGsQtScreenScene &) = delete;
    PvGsQtScreenScene &operator=(const PvGsQtScreenScene &) = delete;

    /// Adds a line from a to b to model space.
    void addLine(const KtGePoint3d &a, const KtGePoint3d &b) { addEntity(new KtDbLine(a, b)); }

    /// Appends the new entity to model space, which then owns it.
    void addEntity(KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, spaceId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
    }

    /// Makes the manager, its model and a width x height screen device with one view on the
    /// whole of it, looking from eye at target over a field of fieldWidth x fieldHeight, and
    /// adds model space to the view. With a viewport entity the view is that viewport's.
    void show(int width, int height, const KtGePoint3d &eye, const KtGePoint3d &target,
              double fieldWidth, double fieldHeight, const KtDbObjectId &viewportId = {})
    {
        image = new PvGrQtDoubleBufferImage(nullptr); // the device's renderer takes it
        KtGsModel *model = manager.createMORVAModel();
        ASSERT_NE(model, nullptr);
        manager.setDBModel(model);
        db->setGsModel(model);
        manager.setDatabase(db.get());
        device = dynamic_cast<PvGsQtScreenDeviceImpl *>(manager.createMORVADevice(image));
        ASSERT_NE(device, nullptr);
        manager.setGUIDevice(device);
        device->onSize(width, height);
        device->setModelSpaceId(spaceId);
        if (viewportId.isNull()) {
            view = dynamic_cast<PvGsViewImpl *>(manager.createMORVAViewport(nullptr));
        } else {
            KtDbObject *viewport = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(viewport, viewportId, KtDb::kForRead), Tavo::eOk);
            view = dynamic_cast<PvGsViewImpl *>(manager.createMORVAView(viewport));
            (void)viewport->close();
        }
        ASSERT_NE(view, nullptr);
        view->setViewport(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
        ASSERT_TRUE(device->add(view));
        KtGsDCRectDouble whole;
        whole.m_max.x = width;
        whole.m_max.y = height;
        view->setViewport(whole);
        view->setView(eye, target, KtGeVector3d::kYAxis, fieldWidth, fieldHeight);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, spaceId, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(view->add(KtDbBlockTableRecord::cast(object), manager.getDBModel()));
        (void)object->close();
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId spaceId;
    PvGrQtDoubleBufferImage *image = nullptr;
    PvGsManagerImpl manager;
    PvGsQtScreenDeviceImpl *device = nullptr;
    PvGsViewImpl *view = nullptr;
};
