// The world draw over the fuzzer's bytes read as a DXF file: every entity of model space is
// regenerated through internalDraw under a 640 × 480 view zoomed to the drawing's extents, so
// that hostile geometry (huge or NaN coordinates, widths, radii, text heights, vertex chains)
// reaches the primitives, the pipeline and the records.

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbEntity.h"
#include "KtDbImpObject.h"
#include "PvDbDxfInFuzzDriver.h"
#include "PvDoDisplayObject.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kFuzzWidth = 640;
constexpr int kFuzzHeight = 480;

/// The drawing's extents when they are finite and not empty, else a unit box.
KtGeExtents3d fuzzViewBox(KtDbDatabase &db)
{
    const KtGePoint3d low = db.extmin(), high = db.extmax();
    bool finite = true;
    for (int a = 0; a < 3; ++a)
        finite = finite && std::isfinite(low[a]) && std::isfinite(high[a]);
    if (finite && low.x < high.x && low.y < high.y)
        return KtGeExtents3d(low, high);
    return KtGeExtents3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
}

void fuzzRegenerate(KtDbDatabase &db)
{
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;
    view.setDevice(&device);
    device.setSize(kFuzzWidth, kFuzzHeight);
    view.zoomToExtents(fuzzViewBox(db), kFuzzWidth, kFuzzHeight);
    view.setLayersOf(db);
    worldDraw.setCurrentGsView(&view);
    worldDraw.setDisplayObjectManager(&manager);
    worldDraw.context()->setDatabase(&db);

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db.currentSpaceId(), KtDb::kForRead) != Tavo::eOk)
        return;
    auto *space = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (!space || space->newIterator(it) != Tavo::eOk) {
        (void)object->close();
        return;
    }
    for (; !it->done(); it->step()) {
        KtDbObjectId id;
        if (it->getEntityId(id) != Tavo::eOk)
            continue;
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *entity = KtDbEntity::cast(opened)) {
            unsigned int flags = 0;
            std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(entity, flags, false));
        }
        (void)opened->close();
    }
    delete it;
    (void)space->close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PvDbDxfInFuzz::startRuntime();
    std::string path;
    if (!PvDbDxfInFuzz::writeTempFile(data, size, "pvgiregen", path))
        return 0;
    const std::wstring wide(path.begin(), path.end());

    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        PvDbDxfInFuzz::buildSkeleton(&db);
        KtDbDxfInController controller(wide.c_str(), &db);
        if (controller.dxfInStream(false, nullptr, nullptr, false) == Tavo::eOk)
            fuzzRegenerate(db);
    }
    KtDbImpObject::setDatabaseServices(former);
    std::remove(path.c_str());
    return 0;
}
