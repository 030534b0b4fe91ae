#include "TavoGsAttach.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsModel.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

namespace {

// The graphics object a caller named, or the active document's for null. The graphics module
// hands its graphics over as ITavoGraphics, which the graphics object does not implement yet:
// only the null form resolves.
TavoGraphics *attachGraphicsOf(ITavoGraphics *graphics)
{
    return graphics ? nullptr : GetActiveGraphics();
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
    object->close();
    return nullptr;
}

// Steps shared by both forms of DetachGSView: the space leaves the model's roots, the view
// leaves the display device, the object forgets it and the manager destroys it.
void attachDetachView(TavoGraphics *graphics, KtDbDatabase *db, KtGsView *view, bool paperSpace)
{
    KtGsModel *model = db ? db->gsModel() : nullptr;
    if (KtDbBlockTableRecord *space = attachOpenSpace(db, paperSpace)) {
        if (model)
            (void)model->eraseSceneGraphRoot(space);
        space->close();
    }
    // The display device is always the graphics system's screen device.
    if (ITavoGsDevice *device = graphics->getDisplayDevice())
        (void)static_cast<PvGsDeviceImpl *>(device)->erase(view);
}

} // namespace

// Making the views of database viewports needs the views' set-up from their database object,
// which the graphics system's view does not offer yet: the attach functions change nothing.

void AttachToGS(KtDbViewportTableRecord *record, KtDbDatabase *database, ITavoGraphics *graphics)
{
    (void)database;
    if (!record || record->gsView() || !attachGraphicsOf(graphics))
        return;
}

void AttachToGS(KtDbViewport *viewport, KtDbDatabase *database, ITavoGraphics *graphics)
{
    (void)database;
    if (!viewport || viewport->getGsView() || viewport->number() < 1 || !attachGraphicsOf(graphics))
        return;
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
    // Every view of the graphics system is a PvGsViewImpl.
    const bool sheet = static_cast<PvGsViewImpl *>(view)->viewingSpace() == 1;
    attachDetachView(resolved, viewport->database(), view, sheet);
    viewport->setGsView(nullptr);
    if (ITavoGsManager *manager = resolved->getGsManager())
        manager->destroyMORVAView(view);
}
