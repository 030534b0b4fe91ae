#include "TavoGsAttach.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsModel.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

namespace {

// The border of a tiled viewport's view: light grey.
constexpr KtGsColor kAttachTiledBorderColor = 0xC8C8C8;

// The graphics object a caller named, or the active document's for null. Every graphics object
// handed over as ITavoGraphics is a TavoGraphics.
TavoGraphics *attachGraphicsOf(ITavoGraphics *graphics)
{
    return graphics ? static_cast<TavoGraphics *>(graphics) : GetActiveGraphics();
}

// The model-space (or paper-space) block record of db opened for read; null when it does not
// open.
KtDbBlockTableRecord *attachOpenSpace(KtDbDatabase *db, bool paperSpace)
{
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!db || !symbols)
        return nullptr;
    const KtDbObjectId id =
            paperSpace ? symbols->blockPaperSpaceId(db) : symbols->blockModelSpaceId(db);
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return nullptr;
    if (KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object))
        return space;
    (void)object->close();
    return nullptr;
}

// The drawing an attach works on: db, or the host services' working database for null.
KtDbDatabase *attachDatabaseOf(KtDbDatabase *db)
{
    if (db)
        return db;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// The GS model of db; a drawing without one gets a new model, which becomes the manager's
// database model too.
KtGsModel *attachModelOf(KtDbDatabase *db, ITavoGsManager *manager)
{
    if (KtGsModel *model = db->gsModel())
        return model;
    KtGsModel *model = manager->createMORVAModel();
    if (!model)
        return nullptr;
    manager->setDBModel(model);
    db->setGsModel(model);
    return model;
}

// Whether the layout of space names recordId as its active viewport; false when the layout
// does not open.
bool attachIsLayoutsActiveViewport(const KtDbBlockTableRecord *space, const KtDbObjectId &recordId)
{
    const KtDbObjectId layoutId = space->getLayoutId();
    KtDbLayout *layout = nullptr;
    if (layoutId.isNull() || ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk
        || !layout)
        return false;
    const auto *layoutImp =
            static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    const bool active = layoutImp && !recordId.isNull() && layoutImp->getActiveVpId() == recordId;
    (void)layout->close();
    return active;
}

// Steps shared by both forms of DetachGSView: the space leaves the model's roots, the view
// leaves the display device, the object forgets it and the manager destroys it.
void attachDetachView(TavoGraphics *graphics, KtDbDatabase *db, KtGsView *view, bool paperSpace)
{
    KtGsModel *model = db ? db->gsModel() : nullptr;
    if (KtDbBlockTableRecord *space = attachOpenSpace(db, paperSpace)) {
        if (model)
            (void)model->eraseSceneGraphRoot(space);
        (void)space->close();
    }
    // The display device is always the graphics system's screen device.
    if (ITavoGsDevice *device = graphics->getDisplayDevice())
        (void)device->erase(view);
}

} // namespace

void AttachToGS(KtDbViewportTableRecord *record, KtDbDatabase *database, ITavoGraphics *graphics)
{
    if (!record || record->gsView())
        return;
    KtDbDatabase *db = attachDatabaseOf(database);
    TavoGraphics *resolved = attachGraphicsOf(graphics);
    ITavoGsManager *manager = resolved ? resolved->getGsManager() : nullptr;
    if (!db || !manager)
        return;
    KtGsModel *model = attachModelOf(db, manager);
    KtDbBlockTableRecord *space = attachOpenSpace(db, false);
    if (!space)
        return;
    if (model)
        (void)model->addSceneGraphRoot(space);
    // The weight needs the layout, which does not need the view.
    const int weight = attachIsLayoutsActiveViewport(space, record->objectId()) ? 3 : 1;
    // The view of the record on the display device, bound to it with its number and given its
    // application viewport.
    ITavoGsView *attached = resolved->attachGsView(record, record->number(), true);
    if (!attached) {
        (void)space->close();
        return;
    }
    KtGsView *view = ktgsViewOf(attached);
    view->setViewportBorderProperties(kAttachTiledBorderColor, weight);
    view->setViewportBorderVisibility(true);
    (void)view->add(space, model);
    (void)space->close();
}

void AttachToGS(KtDbViewport *viewport, KtDbDatabase *database, ITavoGraphics *graphics)
{
    if (!viewport || viewport->getGsView() || viewport->number() < 1)
        return;
    KtDbDatabase *db = attachDatabaseOf(database);
    TavoGraphics *resolved = attachGraphicsOf(graphics);
    ITavoGsManager *manager = resolved ? resolved->getGsManager() : nullptr;
    if (!db || !manager)
        return;
    // Viewport 1 is the sheet of its layout and shows paper space.
    const bool sheet = viewport->number() == 1;
    KtDbBlockTableRecord *space = attachOpenSpace(db, sheet);
    if (!space)
        return;
    // The view of the viewport on the display device, bound with its viewing space and given its
    // application viewport.
    ITavoGsView *attached = resolved->attachGsView(viewport, sheet ? 1 : 0, true);
    if (!attached) {
        (void)space->close();
        return;
    }
    auto *gsView = ktgsViewOf(attached);
    KtGsView *view = gsView;

    bool activate = false;
    if (viewport->isActiveViewport()) {
        view->setViewportBorderProperties(0, 3);
        view->setViewportBorderVisibility(true);
        // The graphics object's active view is the active one of its display device.
        activate = resolved->activeTavoGsView() != attached;
    } else {
        view->setViewportBorderProperties(0, 1);
        view->setViewportBorderVisibility(false);
    }

    KtGsModel *model = attachModelOf(db, manager);
    if (model)
        (void)model->addSceneGraphRoot(space);
    (void)view->add(space, model);
    (void)space->close();

    resolved->saveLastActiveViewport(attached);
    viewport->setGsView(view);
    if (activate)
        (void)resolved->activateGsView(attached, true);
}

void DetachGSView(KtDbViewportTableRecord *record, ITavoGraphics *graphics)
{
    TavoGraphics *resolved = attachGraphicsOf(graphics);
    KtGsView *view = record ? record->gsView() : nullptr;
    if (!resolved || !view)
        return;
    attachDetachView(resolved, record->database(), view, false);
    record->setGsView(nullptr);
    if (ITavoGsManager *manager = resolved->getGsManager())
        manager->destroyMORVAView(view);
}

void DetachGSView(KtDbViewport *viewport, ITavoGraphics *graphics)
{
    TavoGraphics *resolved = attachGraphicsOf(graphics);
    KtGsView *view = viewport ? viewport->getGsView() : nullptr;
    if (!resolved || !view)
        return;
    const bool sheet = view->viewingSpace() == 1;
    attachDetachView(resolved, viewport->database(), view, sheet);
    viewport->setGsView(nullptr);
    if (ITavoGsManager *manager = resolved->getGsManager())
        manager->destroyMORVAView(view);
}
