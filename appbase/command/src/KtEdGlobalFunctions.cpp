// The editor's global functions on the active document's views and viewports: the spaces, the
// current viewport, the UCS, draw order, regeneration, the display and the graphics views by
// viewport number.

#include "ITavoCoreUserIO.h"
#include "ITavoGsDevice.h"
#include "KtApDocImpManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbGlobals.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayoutManager.h"
#include "KtDbModelTransform.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSortentsTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbUCSInfo.h"
#include "KtDbUcsConversion.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrefGraph.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"
#include "KtRxClassImp.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarStatics.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoDragger.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "CDocSelectionSetManager.h"
#include "CTavoDwgDoc.h"
#include "UdEdSelectionSet.h"

namespace {

// The display device of the active graphics; every real device is the graphics system's.
ITavoGsDevice *globalDevice(TavoGraphics *graphics)
{
    return graphics ? graphics->getDisplayDevice() : nullptr;
}

// The view the display device of the active graphics holds for viewport number, or null.
KtGsView *globalViewOfNumber(int number)
{
    ITavoGsDevice *device = globalDevice(GetActiveGraphics());
    return device ? device->getGsViewByVpNumb(number) : nullptr;
}

// A view of a device as the interface the graphics activate.
ITavoGsView *globalTavoView(KtGsView *view)
{
    return view ? ktgsTavoViewOf(view) : nullptr;
}

// Whether some layer of table is locked; layers that cannot be opened count as unlocked. False
// also when the table cannot be walked (ok then false).
bool globalHasLockedLayer(const KtDbLayerTable *table, bool &ok)
{
    KtDbLayerTableIterator *raw = nullptr;
    ok = table->newIterator(raw) == Tavo::eOk && raw;
    if (!ok)
        return false;
    std::unique_ptr<KtDbLayerTableIterator> it(raw);
    for (; !it->done(); it->step()) {
        KtDbLayerTableRecord *layer = nullptr;
        if (it->getRecord(layer, KtDb::kForRead) != Tavo::eOk || !layer)
            continue;
        const bool locked = layer->isLocked();
        (void)layer->close();
        if (locked)
            return true;
    }
    return false;
}

// Every viewport of the active graphics regenerated, then the cursor drawn.
void globalRegenAll(TavoGraphics *graphics)
{
    if (!graphics)
        return;
    graphics->invalidate(TavoGraphics::kDirtyGeometry, true, false);
    graphics->drawCursor();
}

// The render mode of a view record for a graphics view's mode; 0 for any other mode.
int globalRecordRenderMode(int viewMode)
{
    static const int kModes[] = {0, 0, 1, 2, 3, 4, 5, 6};
    return viewMode >= 0 && viewMode < 8 ? kModes[viewMode] : 0;
}

// The current document locked for write for a scope, when a document manager is there.
class GlobalDocLock
{
public:
    GlobalDocLock()
    {
        KtApDocImpManager *manager = getKtApDocImpManager();
        KtApDocument *doc = manager ? manager->curDocument() : nullptr;
        if (doc && manager->lockDocument(doc, KtAp::kLockWrite) == Tavo::eOk)
            m_doc = doc;
    }

    ~GlobalDocLock()
    {
        if (m_doc)
            (void)getKtApDocImpManager()->unlockDocument(m_doc);
    }

    GlobalDocLock(const GlobalDocLock &) = delete;
    GlobalDocLock &operator=(const GlobalDocLock &) = delete;

private:
    KtApDocument *m_doc = nullptr;
};

// Writes a 16-bit system variable.
void globalSetShort(const wchar_t *name, short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    (void)ktedSetVar(name, &rb);
}

// The database viewport of view: with TILEMODE on the view's own, else the viewport entity the
// viewport-index record of its number holds.
KtDbObjectId globalViewportIdOfView(const KtGsView *view)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || !view)
        return KtDbObjectId();
    if (db->tilemode())
        return view->getDbViewportObjectId();
    KtDbVXTable *table = nullptr;
    if (ktdbOpenObjectAs(KtDbImpDatabase::of(db)->headerVar().vxTable(), table, KtDb::kForRead)
                != Tavo::eOk
        || !table)
        return KtDbObjectId();
    KtDbObjectId id;
    KtDbVXTableIterator *raw = nullptr;
    if (table->newIterator(raw) == Tavo::eOk && raw) {
        std::unique_ptr<KtDbVXTableIterator> it(raw);
        // The placeholder comes first, so the record of number n is the n-th after it.
        const int number = view->viewNumb();
        for (int i = 0; number >= 0 && i < number && !it->done(); ++i)
            it->step();
        KtDbVXTableRecord *record = nullptr;
        if (number >= 0 && !it->done() && it->getRecord(record) == Tavo::eOk && record) {
            id = record->viewportEntityId();
            (void)record->close();
        }
    }
    (void)table->close();
    return id;
}

// transform, or the model transform of the working globals when null (null when none).
const KtDbModelTransform *globalModelTransform(const KtDbModelTransform *transform)
{
    if (transform)
        return transform;
    KtDbHostApplicationServices *host = s_pServices;
    KtDbGlobals *globals =
            host && host->workingGlobals() ? host->workingGlobals() : getDefaultGlobals();
    return globals ? globals->modelTransform() : nullptr;
}

} // namespace

// ---- Dragging and the display ------------------------------------------------------------------

int ktedIsDragging()
{
    TavoDocContext *active = GetTavoAppCtxActiveDocContext();
    if (active && active->dragger()->isDragging())
        return 1;
    // A drag that command modules run themselves is told through the global variables.
    const TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals && globals->isDragging() ? 1 : 0;
}

void ktedUpdateDisplay()
{
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->repairScreenRect(nullptr);
}

void ktedUpdateDisplayPause(bool pause)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    if (pause) {
        graphics->eraseCursor();
        graphics->setGraphicEditing(true);
    } else {
        graphics->endGraphicEdit();
    }
}

bool ktedIsUpdateDisplayPaused()
{
    return false;
}

// ---- Views -------------------------------------------------------------------------------------

Tavo::ErrorStatus ktedGetCurrentView(KtDbViewTableRecord *record)
{
    if (!record)
        return Tavo::eNullObjectPointer;
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return Tavo::eNotApplicable;
    KtGsView *active = graphics->activeGsView();
    if (const KtGsView *view = active ? active->asViewImpl() : nullptr) {
        const KtGePoint3d centre = view->viewCenter();
        record->setCenterPoint(KtGePoint2d(centre.x, centre.y));
        record->setHeight(view->fieldHeight());
        record->setWidth(view->fieldWidth());
        record->setTarget(view->target());
        record->setViewDirection(view->position() - view->target());
        record->setViewTwist(view->viewTwist());
        record->setLensLength(view->lensLength());
        record->setFrontClipEnabled(view->isFrontClipped());
        record->setFrontClipDistance(view->frontClip());
        record->setBackClipEnabled(view->isBackClipped());
        record->setBackClipDistance(view->backClip());
        record->setFrontClipAtEye(view->frontClipAtEye());
        record->setPerspectiveEnabled(view->isPerspective());
        record->setRenderMode(static_cast<KtDbAbstractViewTableRecord::RenderMode>(
                globalRecordRenderMode(view->mode())));
    } else {
        record->setRenderMode(KtDbAbstractViewTableRecord::k2DOptimized);
    }
    record->setIsPaperspaceView(isViewingPaperSpace());
    return Tavo::eOk;
}

namespace {

// The view properties of record copied into viewport, later ones winning where they overlap.
void globalCopyViewIntoViewport(const KtDbViewTableRecord *record, KtDbViewport *viewport)
{
    (void)viewport->setAmbientLightColor(record->ambientLightColor());
    (void)viewport->setBackClipDistance(record->backClipDistance());
    (void)(record->backClipEnabled() ? viewport->setBackClipOn() : viewport->setBackClipOff());
    (void)viewport->setBackground(record->background());
    (void)viewport->setBrightness(record->brightness());
    const KtGePoint2d centre = record->centerPoint();
    (void)viewport->setViewCenter(centre);
    (void)viewport->setContrast(record->contrast());
    (void)viewport->setDefaultLightingType(record->defaultLightingType());
    (void)viewport->setElevation(record->elevation());
    (void)(record->frontClipAtEye() ? viewport->setFrontClipAtEyeOn()
                                    : viewport->setFrontClipAtEyeOff());
    (void)viewport->setFrontClipDistance(record->frontClipDistance());
    (void)(record->frontClipEnabled() ? viewport->setFrontClipOn() : viewport->setFrontClipOff());
    KtGePoint3d origin;
    KtGeVector3d xAxis, yAxis;
    if (record->getUcs(origin, xAxis, yAxis) == Tavo::eOk)
        (void)viewport->setUcs(origin, xAxis, yAxis);
    (void)viewport->setViewHeight(record->height());
    (void)viewport->setDefaultLightingOn(record->isDefaultLightingOn());
    // Both orthographic kinds go over as the record reports them; the named UCS and the view
    // direction below replace them where they differ.
    KtDb::OrthographicView ucsKind = KtDb::kNonOrthoView;
    if (record->isUcsOrthographic(ucsKind))
        (void)viewport->setUcs(ucsKind);
    KtDb::OrthographicView viewKind = KtDb::kNonOrthoView;
    if (record->isViewOrthographic(viewKind))
        (void)viewport->setViewDirection(viewKind);
    (void)viewport->setLensLength(record->lensLength());
    (void)(record->perspectiveEnabled() ? viewport->setPerspectiveOn()
                                        : viewport->setPerspectiveOff());
    (void)viewport->setRenderMode(record->renderMode());
    (void)viewport->setViewTarget(record->target());
    if (!record->ucsName().isNull())
        (void)viewport->setUcs(record->ucsName());
    (void)viewport->setViewDirection(record->viewDirection());
    (void)viewport->setTwistAngle(record->viewTwist());
    (void)viewport->setVisualStyle(record->visualStyle());
}

// The last tiled record of the active name receives the model-space view of record, its height
// fitted to the window of view.
void globalCopyViewIntoActiveRecord(const KtDbViewTableRecord *record, const KtGsView *view)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbViewportTable *table = nullptr;
    if (!db || db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    KtDbObjectId lastId;
    KtDbViewportTableIterator *raw = nullptr;
    if (table->newIterator(raw) == Tavo::eOk && raw) {
        std::unique_ptr<KtDbViewportTableIterator> it(raw);
        for (; !it->done(); it->step()) {
            KtDbViewportTableRecord *tiled = nullptr;
            if (it->getRecord(tiled, KtDb::kForRead) != Tavo::eOk || !tiled)
                continue;
            const wchar_t *name = nullptr;
            if (tiled->getName(name) == Tavo::eOk && ktdbGetSymbolSvc()->isViewportActiveName(name))
                lastId = tiled->objectId();
            (void)tiled->close();
        }
    }
    (void)table->close();
    KtDbViewportTableRecord *target = nullptr;
    if (lastId.isNull() || ktdbOpenObjectAs(lastId, target, KtDb::kForWrite) != Tavo::eOk)
        return;
    target->setPerspectiveEnabled(record->perspectiveEnabled());
    target->setFrontClipEnabled(record->frontClipEnabled());
    target->setFrontClipDistance(record->frontClipDistance());
    target->setBackClipEnabled(record->backClipEnabled());
    target->setBackClipDistance(record->backClipDistance());
    target->setFrontClipAtEye(record->frontClipAtEye());
    target->setLensLength(record->lensLength());
    target->setTarget(record->target());
    target->setCenterPoint(record->centerPoint());
    target->setViewDirection(record->viewDirection());
    target->setViewTwist(record->viewTwist());
    double aspect = 1.0;
    if (view) {
        KtGsDCRect rect;
        view->getViewport(rect);
        const double dotsX = double(rect.m_max.x - rect.m_min.x);
        const double dotsY = double(rect.m_max.y - rect.m_min.y);
        if (dotsX > 0.0 && dotsY > 0.0)
            aspect = dotsX / dotsY;
    }
    const double width = std::fabs(record->width());
    const double height = std::fabs(record->height());
    // A record wider than the window keeps its width: the height follows from the window.
    const bool wide = height > 0.0 ? width / height >= aspect : true;
    target->setHeight(wide ? width / aspect : height);
    (void)target->close();
}

} // namespace

Tavo::ErrorStatus ktedSetCurrentView(const KtDbViewTableRecord *record, KtDbViewport *viewport)
{
    if (!record)
        return Tavo::eNullObjectPointer;
    GlobalDocLock lock;
    if (!record->isReadEnabled())
        return Tavo::eNotOpenForRead;
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    const bool paperView = record->isPaperspaceView();
    if (paperView && db->tilemode())
        globalSetShort(L"TILEMODE", 0);
    else if (!paperView && viewport && !db->tilemode())
        globalSetShort(L"CVPORT", static_cast<short>(viewport->number()));
    if (!viewport && !paperView && !db->tilemode())
        return Tavo::eNullObjectPointer;
    if (viewport) {
        globalCopyViewIntoViewport(record, viewport);
        return Tavo::eOk;
    }
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *active = graphics ? graphics->activeGsView() : nullptr;
    if (!paperView)
        globalCopyViewIntoActiveRecord(record, active ? active->asViewImpl() : nullptr);
    if (graphics) {
        graphics->invalidate(TavoGraphics::kDirtyDevice, false, false);
        graphics->repairScreenRect(nullptr);
        graphics->drawCursor();
    }
    return Tavo::eOk;
}

KtDbObjectId ktedActiveViewportId()
{
    TavoViewport *viewport = GetTavoAppCtxActiveDocContext() ? tavoActiveViewport() : nullptr;
    ITavoGsView *view = viewport ? viewport->gsView() : nullptr;
    return globalViewportIdOfView(view ? ktgsViewOf(view) : nullptr);
}

KtDbObjectId ktedViewportIdFromNumber(int number)
{
    return globalViewportIdOfView(globalViewOfNumber(number));
}

void ktedModel2Wcs(const double *in, double *out, bool isVector,
                   const KtDbModelTransform *transform)
{
    if (!in || !out)
        return;
    transform = globalModelTransform(transform);
    if (transform)
        transform->modelToWcs(in, out, isVector);
    else
        std::copy(in, in + 3, out);
}

void ktedWcs2Model(const double *in, double *out, bool isVector,
                   const KtDbModelTransform *transform)
{
    if (!in || !out)
        return;
    transform = globalModelTransform(transform);
    if (transform)
        transform->wcsToModel(in, out, isVector);
    else
        std::copy(in, in + 3, out);
}

// ---- Spaces and viewports ----------------------------------------------------------------------

void makeVPActive(KtGsView *view, TavoGraphics *graphics, bool flag)
{
    if (view && graphics)
        (void)graphics->activateGsView(globalTavoView(view), flag);
}

Tavo::ErrorStatus ktedMspace()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->tilemode())
        return Tavo::eInvalidInput;
    if (isViewingModelSpace())
        return Tavo::eOk;
    TavoGraphics *graphics = GetActiveGraphics();
    ITavoGsView *last = graphics ? graphics->getLastActiveViewport() : nullptr;
    if (!last)
        return Tavo::eInvalidInput;
    makeVPActive(ktgsViewOf(last), graphics, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktedPspace()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || db->tilemode())
        return Tavo::eInvalidInput;
    if (isViewingPaperSpace())
        return Tavo::eOk;
    TavoGraphics *graphics = GetActiveGraphics();
    ITavoGsDevice *device = globalDevice(graphics);
    KtGsView *overall = device ? device->overallView() : nullptr;
    if (!overall)
        return Tavo::eInvalidInput;
    makeVPActive(overall, graphics, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus ktedSetCurrentVPort(int number)
{
    return ktedSetCurrentVPortImp(number, true);
}

Tavo::ErrorStatus ktedSetCurrentVPort(const KtDbViewport *viewport)
{
    return viewport ? ktedSetCurrentVPort(viewport->number()) : Tavo::eInvalidInput;
}

KtDbObjectId ktedGetCurViewportObjectId()
{
    return ktdbGetCurVportId(ktdbWorkingDatabase());
}

Tavo::ErrorStatus ktedVports2VportTableRecords()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || !db->tilemode())
        return Tavo::eNotApplicable;
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *active = graphics ? graphics->activeGsView() : nullptr;
    if (const KtGsView *view = active ? active->asViewImpl() : nullptr)
        (void)view->synchroDbView();
    return Tavo::eOk;
}

Tavo::ErrorStatus ktedVportTableRecords2Vports()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktedGetCurDwgXrefGraph(KtDbXrefGraph &graph, bool includeGhosts)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db) {
        graph.reset();
        return Tavo::eNoDatabase;
    }
    return ktdbGetHostDwgXrefGraph(db, graph, includeGhosts);
}

// ---- UCS ---------------------------------------------------------------------------------------

Tavo::ErrorStatus ktedGetCurrentUCS(KtGeMatrix3d &matrix)
{
    TavoViewport *viewport = tavoActiveViewport();
    if (!viewport)
        return Tavo::eOk;
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    if (viewport->getUCS(origin, x, y, z) == Tavo::eOk)
        matrix.setCoordSystem(origin, x, y, x.crossProduct(y));
    return Tavo::eOk;
}

Tavo::ErrorStatus ktedSetCurrentUCS(const KtGeMatrix3d &matrix)
{
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    matrix.getCoordSystem(origin, x, y, z);
    KtDbUCSInfo ucs;
    (void)ucs.applyUcs(origin, x, y);
    if (TavoViewport *viewport = tavoActiveViewport())
        (void)viewport->changeUcs(ucs);
    return Tavo::eOk;
}

void ktedSetupUcs(const double *, const double *, const double *) {}

// ---- Draw order --------------------------------------------------------------------------------

Tavo::ErrorStatus tavoObjectSortEntsTab(const KtDbObjectId &entityId, KtDbSortentsTable *&table,
                                        int openMode, bool create)
{
    table = nullptr;
    KtDbEntity *entity = nullptr;
    Tavo::ErrorStatus status = ktdbOpenObjectAs(entityId, entity, KtDb::kForRead);
    if (status != Tavo::eOk)
        return status;
    const KtDbObjectId ownerId = entity->ownerId();
    (void)entity->close();
    KtDbBlockTableRecord *owner = nullptr;
    status = ktdbOpenObjectAs(ownerId, owner, KtDb::kForRead);
    if (status != Tavo::eOk)
        return status;
    KtDbObject *sortents = nullptr;
    status = owner->getSortentsTable(sortents, static_cast<KtDb::OpenMode>(openMode), create);
    (void)owner->close();
    if (status == Tavo::eOk) {
        table = KtDbSortentsTable::cast(sortents);
        if (!table && sortents) {
            (void)sortents->close();
            status = Tavo::eWrongObjectType;
        }
    }
    return status;
}

Tavo::ErrorStatus ktedDrawOrderInherit(const KtDbObjectId &reference,
                                       const KtArray<KtDbObjectId> &entities, int commandType)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    const KtDbHeaderVar *header = db ? &KtDbImpDatabase::of(db)->headerVar() : nullptr;
    if (commandType == 0 || !header || (header->drawOrderCtl() & 2) == 0)
        return Tavo::eOk;
    if (entities.isEmpty() || ((commandType == 3 || commandType == 4) && reference.isNull()))
        return Tavo::eNullObjectId;
    KtDbSortentsTable *table = nullptr;
    Tavo::ErrorStatus status = tavoObjectSortEntsTab(entities[0], table, KtDb::kForWrite, true);
    if (status != Tavo::eOk)
        return status;
    switch (commandType) {
    case 1:
        status = table->moveToBottom(entities);
        break;
    case 2:
        status = table->moveToTop(entities);
        break;
    case 3:
        status = table->moveBelow(entities, reference);
        break;
    case 4:
        status = table->moveAbove(entities, reference);
        break;
    default:
        break;
    }
    (void)table->close();
    return status == Tavo::eInvalidKey ? Tavo::eOk : status;
}

// ---- Regeneration ------------------------------------------------------------------------------

void ktedRegenEntitiesInLayers(const KtArray<KtDbObjectId> &, int)
{
    globalRegenAll(GetActiveGraphics());
}

bool ktedRegenLockLayer(KtDbDatabase *database)
{
    if (!database)
        database = ktdbWorkingDatabase();
    if (!database)
        return false;
    KtDbLayerTable *table = nullptr;
    if (database->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    bool walked = false;
    const bool anyLocked = globalHasLockedLayer(table, walked);
    (void)table->close();
    if (!walked)
        return false;
    // The objects of locked layers are drawn faded; regenerating every viewport redraws them
    // with the new fading.
    if (anyLocked) {
        if (TavoGraphics *graphics = GetActiveGraphics()) {
            globalRegenAll(graphics);
            graphics->repairScreenRect(nullptr);
        }
    }
    return true;
}

// ---- Context menus -----------------------------------------------------------------------------

bool ktedAddDefaultContextMenu(void *context, void *menu, const wchar_t *appName)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor
           && editor->addDefaultContextMenu(static_cast<KtEdUIContext *>(context), menu, appName);
}

bool ktedRemoveDefaultContextMenu(void *context)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor && editor->removeDefaultContextMenu(static_cast<KtEdUIContext *>(context));
}

bool ktedAddObjectContextMenu(const KtRxClass *rxClass, void *context, void *menu)
{
    auto *implemented = dynamic_cast<KtRxClassImp *>(const_cast<KtRxClass *>(rxClass));
    return implemented
           && implemented->addObjectContextMenu(static_cast<const KtRxObject *>(context), menu);
}

bool ktedRemoveObjectContextMenu(const KtRxClass *rxClass, void *context)
{
    auto *implemented = dynamic_cast<KtRxClassImp *>(const_cast<KtRxClass *>(rxClass));
    return implemented
           && implemented->removeObjectContextMenu(static_cast<const KtRxObject *>(context));
}

// ---- Strings and states ------------------------------------------------------------------------

int ktedTranslateRTState(int status)
{
    switch (status) {
    case Tavo::RTNONE:
    case Tavo::RTNORMAL:
    case Tavo::RTKWORD:
    case Tavo::RTCANCELLED:
        return status;
    default:
        break;
    }
    return status >= 0 && status <= Tavo::RTKWORDLAST ? int(Tavo::RTKWORD) : int(Tavo::RTFAILED);
}

bool ktedIsTextEval()
{
    short value = 0;
    return tavoGetShortSysvar(L"TEXTEVAL", value) && value != 0;
}

int ktedShortCutMenuMode()
{
    return g_seSHORTCUTMENU;
}

Tavo::ErrorStatus ktedGetCurrentSelectionSet(KtArray<KtDbObjectId> &ids)
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    CDocSelectionSetManager *sets =
            getDocSelectionSetManagerInterface(manager ? manager->curDocument() : nullptr);
    // The facade is the caller's; the set behind it stays the document's.
    const std::unique_ptr<UdEdSelectionSet> current(sets ? sets->getCurrentSelectionSet()
                                                         : nullptr);
    if (current) {
        const KtArray<KtDbObjectId> members = current->objectIdArray();
        for (int i = 0; i < members.length(); ++i)
            ids.append(members[i]);
    }
    return Tavo::eOk;
}

TavoAppMsgUtil *ktedGetAppMsgUtil(CTavoDwgDoc *document)
{
    TavoDocContext *context = document ? document->GetTavoDocContext() : nullptr;
    TavoDocDataContext *dataContext = context ? context->tavoDocDataContext() : nullptr;
    TavoDocData *data = dataContext ? dataContext->docData() : nullptr;
    return data ? data->appMsgUtil() : nullptr;
}

void krxPostCommand(const wchar_t *text)
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    ITavoCoreUserIO *input = context ? context->coreUserIO() : nullptr;
    if (!input || !text)
        return;
    for (const wchar_t *c = text; *c; ++c) {
        TavoCoreUIO::InputEvent record;
        record.value = static_cast<std::int32_t>(*c);
        (void)input->postInputRecord(&record);
    }
}

// ---- Empty on this platform --------------------------------------------------------------------

Tavo::ErrorStatus ktedConvertEntityToHatch(void *, KtDbObjectId *, bool)
{
    return Tavo::eNotImplementedYet;
}

int ktedEditMTextInteractive(void *, bool, bool)
{
    return 0;
}

Tavo::ErrorStatus ktedExplodeBlockReference(void *, void *)
{
    return Tavo::eOk;
}

bool ktedLineWeightDialog(int &, bool)
{
    return false;
}

int ktedSetExposeComponentManager(void *)
{
    return 0;
}

void *MorvaGetIDispatch(bool)
{
    return nullptr;
}

// ---- Graphics views by viewport number ---------------------------------------------------------

ITavoGsManager *ktgsGetGsManager(CTavoDwgView *view)
{
    TavoGraphics *graphics = view ? view->GetGraphics() : nullptr;
    // Without a view of its own the caller means the application's current drawing view; the
    // active document's graphics stand in while no application object is there.
    if (!graphics) {
        CTavoDwgView *current = ktedGetTavoDwgView();
        graphics = current ? current->GetGraphics() : nullptr;
    }
    if (!graphics)
        graphics = GetActiveGraphics();
    return graphics ? graphics->getGsManager() : nullptr;
}

KtGsView *ktgsGetGsView(int number, bool)
{
    return globalViewOfNumber(number);
}

// Changing the lens answers true: a caller told false would take the change as not made.
bool ktgsSetLensLength(int number, double length)
{
    KtGsView *view = globalViewOfNumber(number);
    if (!view)
        return false;
    view->setLensLength(length);
    return true;
}

bool ktgsGetLensLength(int number, double &length)
{
    const KtGsView *view = globalViewOfNumber(number);
    if (!view)
        return false;
    length = view->lensLength();
    return true;
}

bool ktgsSetViewParameters(int number, const KtGsView *source, bool regenerate, bool, bool redraw)
{
    KtGsView *view = globalViewOfNumber(number);
    const KtGsView *given = source ? source->asViewImpl() : nullptr;
    if (!view || !given)
        return false;
    view->setViewParametersWith(*given);
    (void)view->applyGsView();
    TavoGraphics *graphics = GetActiveGraphics();
    if (regenerate)
        graphics->invalidate(TavoGraphics::kDirtyGeometry, false, false);
    if (redraw)
        graphics->invalidate(TavoGraphics::kDirtyDevice, false, false);
    return true;
}

bool ktgsGetViewParameters(int number, KtGsView *target)
{
    const KtGsView *view = globalViewOfNumber(number);
    auto *out = target ? const_cast<KtGsView *>(target->asViewImpl()) : nullptr;
    if (!view || !out)
        return false;
    out->setViewParametersWith(*view);
    return true;
}

bool ktgsWriteViewToUndoController(int number)
{
    ITavoGsDevice *device = globalDevice(GetActiveGraphics());
    if (!device)
        return false;
    device->writeViewToUndoController(number);
    return true;
}
