#pragma once

// Fuzz driver of the GS manager's screen device: the bytes, as a DXF file, read into a fresh
// database and shown as the application shows a drawing: a GS manager with its database model, a
// screen device on a 640 × 480 double-buffer image and one view of model space zoomed to the
// drawing's extents (a unit box when they are not finite or empty). The device is updated twice,
// one entity of model space is erased and the device updated again, and the manager is deleted.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbEntity.h"
#include "KtDbImpObject.h"
#include "KtGsModel.h"
#include "PvDbDxfInFuzzDriver.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtTestApp.h"
#include "PvGsManagerImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace PvGsUpdateFuzz {

inline constexpr int kFuzzWidth = 640;
inline constexpr int kFuzzHeight = 480;

/// The drawing's extents when they are finite and not empty, else a unit box.
inline KtGeExtents3d fuzzViewBox(KtDbDatabase &db)
{
    const KtGePoint3d low = db.extmin(), high = db.extmax();
    bool finite = true;
    for (int a = 0; a < 3; ++a)
        finite = finite && std::isfinite(low[a]) && std::isfinite(high[a]);
    if (finite && low.x < high.x && low.y < high.y)
        return KtGeExtents3d(low, high);
    return KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
}

/// The camera above the box's centre looking down, the field the box widened to the device's
/// proportions.
inline void fuzzZoom(PvGsViewImpl &view, const KtGeExtents3d &box)
{
    const KtGePoint3d low = box.minPoint(), high = box.maxPoint();
    const KtGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, 0.0);
    const double aspect = static_cast<double>(kFuzzWidth) / kFuzzHeight;
    const double fieldHeight = std::max({high.y - low.y, (high.x - low.x) / aspect, 1e-6}) * 1.02;
    view.setView(centre + KtGeVector3d(0, 0, fieldHeight), centre, KtGeVector3d::kYAxis,
                 fieldHeight * aspect, fieldHeight);
}

/// The model space block record opened for read, or null.
inline KtDbBlockTableRecord *fuzzModelSpace(KtDbDatabase &db)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbBlockTableRecord *space = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", space, KtDb::kForRead);
    (void)table->close();
    return es == Tavo::eOk ? space : nullptr;
}

/// Erases the first entity of model space that opens for write, as an edit does.
inline void fuzzEraseOne(const KtDbObjectId &spaceId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, spaceId, KtDb::kForRead) != Tavo::eOk)
        return;
    auto *space = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (!space || space->newIterator(it) != Tavo::eOk) {
        (void)object->close();
        return;
    }
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForWrite) != Tavo::eOk)
            continue;
        const Tavo::ErrorStatus es = entity->erase();
        (void)entity->close();
        if (es == Tavo::eOk)
            break;
    }
    delete it;
    (void)space->close();
}

/// Shows db on a screen device: two updates, one entity erased, one update, the manager deleted.
inline void fuzzShow(KtDbDatabase &db)
{
    auto manager = std::make_unique<PvGsManagerImpl>();
    KtGsModel *model = manager->createMORVAModel();
    if (!model)
        return;
    manager->setDBModel(model);
    db.setGsModel(model);
    manager->setDatabase(&db);

    auto *image = new PvGrQtDoubleBufferImage(nullptr); // the device's renderer takes it
    KtGsDevice *made = manager->createMORVADevice(image);
    auto *device = dynamic_cast<PvGsQtScreenDeviceImpl *>(made);
    PvGsViewImpl *view = nullptr;
    if (!device) {
        if (!made)
            delete image;
        manager->destroyMORVADevice(made);
    } else {
        manager->setGUIDevice(device);
        device->onSize(kFuzzWidth, kFuzzHeight);
        KtDbBlockTableRecord *space = fuzzModelSpace(db);
        if (space) {
            const KtDbObjectId spaceId = space->objectId();
            device->setModelSpaceId(spaceId);
            view = dynamic_cast<PvGsViewImpl *>(manager->createMORVAViewport(nullptr));
            if (view) {
                view->setViewport(KtGePoint2d(0, 0), KtGePoint2d(1, 1));
                (void)device->add(view);
                KtGsDCRectDouble whole;
                whole.m_min.x = whole.m_min.y = 0.0;
                whole.m_max.x = kFuzzWidth;
                whole.m_max.y = kFuzzHeight;
                view->setViewport(whole);
                fuzzZoom(*view, fuzzViewBox(db));
                const bool taken = view->add(space, manager->getDBModel());
                (void)space->close();
                space = nullptr;
                if (taken) {
                    (void)device->update(nullptr);
                    (void)device->update(nullptr);
                    fuzzEraseOne(spaceId);
                    (void)device->update(nullptr);
                }
            }
            if (space)
                (void)space->close();
        }
    }
    // What the application does before it deletes a manager: views cleared, the model taken off
    // the database, the database forgotten.
    if (device && view)
        (void)device->erase(view);
    if (view)
        manager->destroyMORVAView(view);
    db.setGsModel(nullptr);
    manager->setDatabase(nullptr);
    manager.reset();
}

/// Starts the Qt application and the runtime classes once.
inline void startRuntime()
{
    static const bool started = [] {
        pvGrEnsureQtApp();
        PvDbDxfInFuzz::startRuntime();
        return true;
    }();
    (void)started;
}

/// Reads the bytes as a DXF file and shows the drawing when it reads; the controller's status,
/// or eFileAccessErr when the bytes could not be written to a file.
inline Tavo::ErrorStatus readAndShow(const std::uint8_t *data, std::size_t size)
{
    startRuntime();
    std::string path;
    if (!PvDbDxfInFuzz::writeTempFile(data, size, "pvgsupdate", path))
        return Tavo::eFileAccessErr;
    const std::wstring wide(path.begin(), path.end());

    Tavo::ErrorStatus es;
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        PvDbDxfInFuzz::buildSkeleton(&db);
        KtDbDxfInController controller(wide.c_str(), &db);
        es = controller.dxfInStream(false, nullptr, nullptr, false);
        if (es == Tavo::eOk)
            fuzzShow(db);
    }
    KtDbImpObject::setDatabaseServices(former);
    std::remove(path.c_str());
    return es;
}

} // namespace PvGsUpdateFuzz
