// A drawing, its GS manager, model and device, and a view of model space that counts what it
// regenerates: the scene of the view update tests.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvDoDisplayObject.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsModelImpl.h"
#include "PvGsModelTestManager.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace regentest {

/// A view that regenerates each drawable through its own world draw and counts the drawables
/// it regenerated, by id.
class CountingView : public PvFakeGsView
{
public:
    ~CountingView() override { eraseAll(); }

    PvDoDisplayObject *regenDrawable(KtGiDrawable *drawable) override
    {
        if (!drawable)
            return nullptr;
        ++regenerated[drawable->id()];
        PvGiWorldDrawImpl *worldDraw = nullptr;
        getWorldDraw(&worldDraw);
        unsigned int flags = 0;
        return worldDraw ? worldDraw->internalDraw(drawable, flags, false) : nullptr;
    }

    int regenerations() const
    {
        int n = 0;
        for (const auto &entry : regenerated)
            n += entry.second;
        return n;
    }

    std::map<KtDbObjectId, int> regenerated;
};

/// A drawing with lines in model space, its manager, model and device, and a view of model
/// space (not yet added: show adds it).
struct Scene
{
    /// A new empty drawing, or the one given.
    explicit Scene(std::unique_ptr<KtDbDatabase> drawing = nullptr)
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = drawing ? std::move(drawing) : std::make_unique<KtDbDatabase>(true, true);
        modelSpace = db->currentSpaceId();
        manager.setDatabase(db.get());
        model = std::make_unique<PvGsModelImpl>(KtGsModel::kMain, 0, &PvGsManagerImpl::getInterface,
                                                &PvGsManagerImpl::releaseInterface);
        // The model queues the drawing's changes on this device.
        modelManager.guiDevice = &device;
        model->setManager(&modelManager);
        device.setManager(&manager);
        device.setModelSpaceId(modelSpace);
        view = std::make_unique<CountingView>();
        view->setDevice(&device);
    }

    /// Appends entity to model space, which takes it, and closes it; its id (null when the
    /// space does not take it).
    KtDbObjectId addEntity(KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        KtDbObjectId id;
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace, KtDb::kForWrite), Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(object);
        EXPECT_EQ(space->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        return id;
    }

    KtDbObjectId addLine(const KtGePoint3d &a, const KtGePoint3d &b)
    {
        const KtDbObjectId id = addEntity(new KtDbLine(a, b));
        extents.addPoint(a);
        extents.addPoint(b);
        return id;
    }

    /// Zooms the view to the lines in a width x height device and adds model space to it.
    void show(int width, int height)
    {
        view->zoomToExtents(extents, width, height);
        view->setLayersOf(*db);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, modelSpace, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(view->add(static_cast<KtDbBlockTableRecord *>(object), model.get()));
        (void)object->close();
    }

    /// The cached display object of model space in the view, or null.
    PvDoDisplayObject *cachedSpace() const
    {
        PvDoDisplayObject *root =
                manager.displayObjectManager()->getDisplayObjectWithView(view.get());
        PvDoDisplayObject *space = nullptr;
        return root && root->getDoWithId(modelSpace, &space) ? space : nullptr;
    }

    /// The cached display object of the entity under model space, or null.
    PvDoDisplayObject *cached(KtDbObjectId entity) const
    {
        PvDoDisplayObject *space = cachedSpace();
        PvDoDisplayObject *object = nullptr;
        return space && space->getDoWithId(entity, &object) ? object : nullptr;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId modelSpace;
    KtGeExtents3d extents;
    PvGsManagerImpl manager;
    PvGsModelTestManager modelManager;
    std::unique_ptr<PvGsModelImpl> model;
    PvFakeGsDevice device;
    std::unique_ptr<CountingView> view;
};

} // namespace regentest
