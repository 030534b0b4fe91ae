// The screen of the update benchmarks: a GS manager with its database model, a screen device of
// 1920 × 1080 on a drawing view's double-buffer image, and one view of model space zoomed to the
// drawing's extents.
#pragma once

#include "PvDoComplexDisplayObject.h"
#include "PvDoDataStructure.h"
#include "PvDoManager.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGraphicsBenchDrawings.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsModule.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <QImage>

#include <algorithm>

/// The room left around the extents when the view is zoomed to them.
constexpr double kUpdateMargin = 1.02;

/// What the device answered to update.
enum class UpdateAnswer { kDrawn, kRefused, kMissing };

/// Updates the whole surface of device.
inline UpdateAnswer updateDevice(PvGsDeviceImpl &device)
{
    return device.update(nullptr) ? UpdateAnswer::kDrawn : UpdateAnswer::kRefused;
}

/// Starts the runtime classes and the graphics module's once, as the application does before it
/// loads the module.
inline void startGraphicsRuntime()
{
    static const bool started = [] {
        dwgBenchStartRuntime();
        PvGsModule::initializeModule();
        return true;
    }();
    (void)started;
}

/// One drawing shown as the application shows it: manager, model, screen device and one view
/// of model space. The first error met while setting up is kept in error.
struct UpdateScreen
{
    KtDbDatabase &db;
    /// The drawing view's image; the screen device's renderer takes it over and deletes it.
    PvGrQtDoubleBufferImage *image = new PvGrQtDoubleBufferImage(nullptr);
    PvGsManagerImpl manager;
    PvGsDeviceImpl *device = nullptr;
    PvGsViewImpl *view = nullptr;
    KtDbObjectId modelSpaceId;
    const char *error = nullptr;

    UpdateScreen(KtDbDatabase &database, const KtGeExtents3d &extents) : db(database)
    {
        startGraphicsRuntime();
        KtGsModel *model = manager.createMORVAModel();
        if (!model) {
            delete image;
            image = nullptr;
            error = "the manager made no database model";
            return;
        }
        manager.setDBModel(model);
        db.setGsModel(model);
        manager.setDatabase(&db);

        KtGsDevice *made = manager.createMORVADevice(image);
        device = dynamic_cast<PvGsQtScreenDeviceImpl *>(made);
        if (!device) {
            if (!made)
                delete image;
            manager.destroyMORVADevice(made);
            image = nullptr;
            error = "the manager made no screen device";
            return;
        }
        manager.setGUIDevice(device);
        // Timed as the drawing view's device is once its first frame has shown: its cache holds
        // the whole virtual boundary.
        dynamic_cast<PvGsQtScreenDeviceImpl *>(made)->setNarrowsFirstRegeneration(false);

        // The drawing view's first resize gives the device its size.
        device->onSize(kRegenWidth, kRegenHeight);
        int width = 0, height = 0;
        device->getSize(width, height);
        if (width != kRegenWidth || height != kRegenHeight || !device->getRenderer()) {
            error = "the screen device did not take the size of the drawing view";
            return;
        }

        KtDbBlockTableRecord *space = benchModelSpace(db);
        if (!space) {
            error = "model space did not open";
            return;
        }
        modelSpaceId = space->objectId();
        device->setModelSpaceId(modelSpaceId);

        view = dynamic_cast<PvGsViewImpl *>(manager.createMORVAViewport(nullptr));
        if (!view) {
            (void)space->close();
            error = "the manager made no view";
            return;
        }
        view->setViewport(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
        (void)device->add(view);
        KtGsDCRectDouble whole;
        whole.m_min.x = whole.m_min.y = 0.0;
        whole.m_max.x = kRegenWidth;
        whole.m_max.y = kRegenHeight;
        view->setViewport(whole);
        zoomToExtents(extents);
        const bool taken = view->add(space, manager.getDBModel());
        (void)space->close();
        if (!taken)
            error = "the view did not take model space";
        else if (device->numViews() != 1 || view->getDevice() != device)
            error = "the view is not on the device";
    }

    ~UpdateScreen()
    {
        // What the application does before it deletes a manager: views cleared, the model taken
        // off the database, the database forgotten.
        if (device && view)
            (void)device->erase(view);
        if (view)
            manager.destroyMORVAView(view);
        db.setGsModel(nullptr);
        manager.setDatabase(nullptr);
    }

    UpdateScreen(const UpdateScreen &) = delete;
    UpdateScreen &operator=(const UpdateScreen &) = delete;

    /// The camera above the centre of extents looking down, the field the extents' box widened
    /// to the device's proportions with a small margin.
    void zoomToExtents(const KtGeExtents3d &extents)
    {
        const KtGePoint3d low = extents.minPoint(), high = extents.maxPoint();
        const KtGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, 0.0);
        const double aspect = static_cast<double>(kRegenWidth) / kRegenHeight;
        const double fieldHeight =
                std::max({high.y - low.y, (high.x - low.x) / aspect, 1e-6}) * kUpdateMargin;
        view->setView(centre + KtGeVector3d(0, 0, fieldHeight), centre, KtGeVector3d::kYAxis,
                      fieldHeight * aspect, fieldHeight);
    }

    UpdateAnswer update() { return updateDevice(*device); }

    /// The view's root display object in the manager's cache, or null.
    PvDoDisplayObject *root() const
    {
        PvDoManager *objects = manager.displayObjectManager();
        return objects ? objects->getDisplayObjectWithView(view) : nullptr;
    }

    /// The display objects cached under model space's; 0 when there is none.
    int entityObjects() const
    {
        PvDoDisplayObject *top = root();
        PvDoDisplayObject *space = nullptr;
        if (!top || !top->getDoWithId(modelSpaceId, &space) || !space)
            return 0;
        auto *complex = dynamic_cast<PvDoComplexDisplayObject *>(space);
        return complex && complex->children() ? complex->children()->size() : 0;
    }

    /// Whether any pixel of the drawing view's image differs from its top left one, which the
    /// margin keeps as background.
    bool somethingPainted() const
    {
        const QImage *painted = image ? image->memImage() : nullptr;
        if (!painted || painted->isNull())
            return false;
        const QRgb background = painted->pixel(0, 0);
        for (int y = 0; y < painted->height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(painted->constScanLine(y));
            for (int x = 0; x < painted->width(); ++x)
                if (row[x] != background)
                    return true;
        }
        return false;
    }
};
