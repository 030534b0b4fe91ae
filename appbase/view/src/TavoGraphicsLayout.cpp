// The layouts of the graphics: the GS views of the shown space, the paper behind a layout and
// the per-layout snapshots.

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfCodePage.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtGsView.h"
#include "PvExUcsIconManager.h"
#include "PvKernel32.h"
#include "TavoAlphaWindow.h"
#include "TavoDocContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoRtCodes.h"
#include "TavoSnapshot.h"
#include "TavoViewFunctions.h"
#include "TavoViewport.h"
#include "TavoViewportManager.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "CTavoDwgDoc.h"

namespace {

// Case-insensitive equality of two layout names.
bool layoutNameEquals(const std::wstring &a, const wchar_t *b)
{
    const std::size_t length = std::wcslen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Whether the 16-bit system variable name is not 0.
bool layoutSysVarOn(const wchar_t *name)
{
    resbuf value = {};
    return ktedGetVar(name, &value) == RTNORM && value.resval.rint != 0;
}

// The layout of db's active layout block and its plot rotation; false when it does not open.
bool openActiveLayoutOf(KtDbDatabase *db, KtDbObjectId &layoutId, int &rotation)
{
    KtApLayoutManagerImp *manager = KtApLayoutManagerImp::getInstance();
    if (!manager)
        return false;
    KtDbObjectId blockId = manager->getActiveLayoutBTRId();
    if (blockId.isNull())
        blockId = manager->getActiveLayoutBTRId(db);
    KtDbObject *object = nullptr;
    if (blockId.isNull() || ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    object = nullptr;
    if (layoutId.isNull() || ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbLayout *layout = KtDbLayout::cast(object);
    if (layout)
        rotation = static_cast<int>(layout->plotRotation());
    (void)object->close();
    return layout != nullptr;
}

// Every view of a device is the graphics system's KtGsView; the conversions are static and
// need nothing of the library.
KtGsView *layoutViewImpl(KtGsView *view)
{
    return view;
}

// The grey of a tiled viewport's border and the black of a layout's.
constexpr KtGsColor kLayoutTiledBorder = 0xC8C8C8;
constexpr KtGsColor kLayoutPaperBorder = 0;
// At most this many floating viewports of a layout get a view.
constexpr std::size_t kLayoutMaxFloating = 8192;
// A sheet opened in the view keeps this much room around its paper for the shadow, which falls
// 1.6 % of the paper's shorter side beyond it, and for a frame of the surrounding grey.
constexpr double kLayoutSheetRoom = 1.058;

// Both space block records of db opened for read; false (nothing left open) when either fails.
bool openLayoutSpaces(KtDbDatabase *db, KtDbBlockTableRecord *&modelSpace,
                      KtDbBlockTableRecord *&paperSpace)
{
    modelSpace = nullptr;
    paperSpace = nullptr;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!symbols)
        return false;
    if (ktdbOpenObjectAs(symbols->blockModelSpaceId(db), modelSpace, KtDb::kForRead) != Tavo::eOk)
        modelSpace = nullptr;
    if (ktdbOpenObjectAs(symbols->blockPaperSpaceId(db), paperSpace, KtDb::kForRead) != Tavo::eOk)
        paperSpace = nullptr;
    if (modelSpace && paperSpace)
        return true;
    if (modelSpace)
        (void)modelSpace->close();
    if (paperSpace)
        (void)paperSpace->close();
    modelSpace = nullptr;
    paperSpace = nullptr;
    return false;
}

// The name of the layout of space and (when asked) its last active viewport; false when the
// layout does not open.
bool readLayoutOfSpace(const KtDbBlockTableRecord *space, std::wstring &name,
                       KtDbObjectId *activeViewport)
{
    const KtDbObjectId layoutId = space->getLayoutId();
    KtDbLayout *layout = nullptr;
    if (layoutId.isNull() || ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
        return false;
    const wchar_t *text = nullptr;
    if (layout->getLayoutName(text) == Tavo::eOk && text)
        name = text;
    const auto *imp = static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    if (activeViewport && imp)
        *activeViewport = imp->getActiveVpId();
    (void)layout->close();
    return true;
}

// The viewport of space numbered 1 (a layout's sheet); null when it has none.
KtDbObjectId sheetViewportOf(KtDbBlockTableRecord *space)
{
    KtDbObjectId sheet;
    KtDbBlockTableRecordIterator *iterator = nullptr;
    if (space->newIterator(iterator, true, true) != Tavo::eOk || !iterator)
        return sheet;
    for (; !iterator->done() && sheet.isNull(); iterator->step()) {
        KtDbEntity *entity = nullptr;
        if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        const KtDbViewport *viewport = KtDbViewport::cast(entity);
        if (viewport && viewport->number() == 1)
            sheet = entity->objectId();
        (void)entity->close();
    }
    delete iterator;
    return sheet;
}

// Whether the viewport table record is one of the active configuration ("*ACTIVE").
bool isActiveConfigurationRecord(const KtDbViewportTableRecord *record)
{
    const wchar_t *name = nullptr;
    return record->getName(name) == Tavo::eOk && name && layoutNameEquals(L"*ACTIVE", name);
}

} // namespace

TavoGraphics::LayoutSnapshotStore::~LayoutSnapshotStore()
{
    for (LayoutSnapshotEntry &entry : entries)
        delete entry.snapshot;
}

void TavoGraphics::giveTavoViewport(ITavoGsView *view, bool keepViewport)
{
    KtGsView *impl = ktgsViewOf(view);
    ITavoViewport *existing = impl->getTavoViewport();
    if (existing && keepViewport)
        return;
    // A view holds one application viewport; the one it had is replaced, not leaked.
    delete existing;
    impl->setTavoViewport(nullptr);
    HDC dc = dwgView ? GetDC(dwgView->GetSafeHwnd()) : nullptr;
    auto *viewport = new TavoViewport;
    viewport->initialize(this, view, dc);
}

ITavoGsView *TavoGraphics::attachGsView(KtDbViewportTableRecord *record, int number,
                                        bool keepViewport)
{
    ITavoGsManager *manager = getGsManager();
    ITavoGsDevice *device = getDisplayDevice();
    if (!record || !manager || !device)
        return nullptr;
    KtGsView *view = record->gsView();
    if (!view)
        view = manager->createMORVAViewport(record);
    if (!view)
        return nullptr;
    (void)device->add(view);
    record->setGsView(view);
    KtGsView *impl = layoutViewImpl(view);
    impl->setupGsView(record, number);
    giveTavoViewport(ktgsTavoViewOf(impl), keepViewport);
    return ktgsTavoViewOf(impl);
}

ITavoGsView *TavoGraphics::attachGsView(KtDbViewport *viewport, int viewingSpace, bool keepViewport)
{
    ITavoGsManager *manager = getGsManager();
    ITavoGsDevice *device = getDisplayDevice();
    if (!viewport || !manager || !device)
        return nullptr;
    KtGsView *view = viewport->getGsView();
    if (!view)
        view = manager->createMORVAView(viewport);
    if (!view)
        return nullptr;
    (void)device->add(view);
    viewport->setGsView(view);
    KtGsView *impl = layoutViewImpl(view);
    impl->setupGsView(viewport, viewingSpace);
    giveTavoViewport(ktgsTavoViewOf(impl), keepViewport);
    return ktgsTavoViewOf(impl);
}

bool TavoGraphics::attachTiledViews(KtDbDatabase *db, KtDbBlockTableRecord *modelSpace,
                                    KtGsModel *model, bool initial)
{
    KtDbViewportTable *table = nullptr;
    if (db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    KtDbViewportTableIterator *iterator = nullptr;
    if (table->newIterator(iterator, true, true) != Tavo::eOk || !iterator) {
        (void)table->close();
        return false;
    }
    std::wstring layoutName;
    KtDbObjectId activeId;
    if (readLayoutOfSpace(modelSpace, layoutName, &activeId))
        setActiveLayoutName(layoutName.c_str());
    for (; !iterator->done(); iterator->step()) {
        KtDbViewportTableRecord *record = nullptr;
        if (iterator->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            continue;
        if (!isActiveConfigurationRecord(record)) {
            (void)record->close();
            continue;
        }
        const KtDbObjectId recordId = record->objectId();
        const bool active = recordId == activeId;
        ITavoGsView *view = attachGsView(record, record->number(), !initial);
        (void)record->close();
        if (!view)
            continue;
        KtGsView *impl = ktgsViewOf(view);
        if (initial) {
            impl->setViewportBorderProperties(kLayoutTiledBorder, active ? 3 : 1);
            impl->setViewportBorderVisibility(true);
        }
        (void)impl->add(modelSpace, model);
        frameViewNotSaved(impl, recordId);
        if (initial)
            updateUcsIcon(impl, true, false);
        if (active || !m_activeView) {
            setActiveGsView(view);
            invalidateCursor();
        }
    }
    updateDevicePaperInfo(db, getDisplayDevice(), false);
    (void)table->close();
    delete iterator;
    return true;
}

void TavoGraphics::attachFloatingView(KtDbViewport *viewport, KtDbBlockTableRecord *modelSpace,
                                      KtGsModel *model, bool initial)
{
    ITavoGsView *view = attachGsView(viewport, 0, !initial);
    if (!view)
        return;
    KtGsView *impl = ktgsViewOf(view);
    const bool active = viewport->isActiveViewport();
    impl->setViewportBorderVisibility(active);
    impl->setViewportBorderProperties(kLayoutPaperBorder, active ? 3 : 1);
    (void)impl->add(modelSpace, model);
    if (active) {
        setActiveGsView(view);
        invalidateCursor();
        if (initial)
            updateUcsIcon(impl, true, false);
    }
}

ITavoGsView *TavoGraphics::attachSheetView(KtDbViewport *sheet, KtDbBlockTableRecord *paperSpace,
                                           KtGsModel *model, bool initial)
{
    ITavoGsView *view = attachGsView(sheet, 1, !initial);
    if (!view)
        return nullptr;
    KtGsView *impl = ktgsViewOf(view);
    // A layout comes into the view on its whole sheet, whatever view of it the drawing saved.
    // A rebuild of the layout in the view takes the saved view again (the set-up above did)
    // once the view was changed and saved since, and stays on the sheet otherwise. The sheet is
    // fitted before the floating viewports are placed on it.
    const KtDbObjectId layoutId = paperSpace->getLayoutId();
    const KtGePoint2d savedCentre = sheet->viewCenter();
    const double savedHeight = sheet->viewHeight();
    const double tolerance = 1e-10 * std::max(1.0, std::fabs(savedHeight));
    const bool untouched = m_sheetFitted && layoutId == m_sheetShownLayoutId
                           && std::fabs(savedCentre.x - m_sheetSavedCentre.x) <= tolerance
                           && std::fabs(savedCentre.y - m_sheetSavedCentre.y) <= tolerance
                           && std::fabs(savedHeight - m_sheetSavedHeight) <= tolerance;
    if (layoutId != m_sheetShownLayoutId || untouched) {
        m_sheetFitted = fitSheetToPaper(impl, layoutId);
        m_sheetSavedCentre = savedCentre;
        m_sheetSavedHeight = savedHeight;
    } else {
        m_sheetFitted = false;
    }
    m_sheetShownLayoutId = layoutId;
    impl->setViewportBorderProperties(kLayoutPaperBorder, 3);
    impl->setViewportBorderVisibility(false);
    (void)impl->add(paperSpace, model);
    if (sheet->isActiveViewport()) {
        setActiveGsView(view);
        invalidateCursor();
        if (initial)
            updateUcsIcon(impl, true, false);
    }
    return view;
}

bool TavoGraphics::fitSheetToPaper(KtGsView *impl, const KtDbObjectId &layoutId)
{
    double lower[2] = {0.0, 0.0};
    double upper[2] = {0.0, 0.0};
    if (!impl || layoutId.isNull()
        || KtApLayoutManagerImp::getBorders(layoutId, lower, upper, nullptr, nullptr) != Tavo::eOk)
        return false;
    const double width = std::fabs(upper[0] - lower[0]);
    const double height = std::fabs(upper[1] - lower[1]);
    // A layout without paper keeps its saved view.
    if (!(width > 1e-10) || !(height > 1e-10) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    int w = 0;
    int h = 0;
    viewPixelSize(w, h);
    const double aspect = w > 0 && h > 0 ? double(w) / double(h) : 1.5;
    const double fieldHeight = std::max(height, width / aspect) * kLayoutSheetRoom;
    const KtGePoint3d centre((lower[0] + upper[0]) / 2.0, (lower[1] + upper[1]) / 2.0, 0.0);
    impl->setView(centre + KtGeVector3d::kZAxis, centre, impl->upVector(), aspect * fieldHeight,
                  fieldHeight, KtGsView::kParallel);
    return true;
}

void TavoGraphics::viewPixelSize(int &width, int &height)
{
    width = 0;
    height = 0;
    if (dwgView)
        dwgView->GetViewSize(width, height);
    if ((width <= 0 || height <= 0) && getDisplayDevice())
        getDisplayDevice()->getSize(width, height);
}

void TavoGraphics::frameViewNotSaved(KtGsView *impl, const KtDbObjectId &recordId)
{
    KtDbViewportTableRecord *record = nullptr;
    if (!impl || ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk || !record)
        return;
    auto *imp =
            static_cast<KtDbViewportTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
    if (!imp || !imp->holdsNoSavedView()) {
        (void)record->close();
        return;
    }
    // Framed once: whatever the user makes of the view afterwards is the drawing's.
    imp->setHoldsNoSavedView(false);
    KtGePoint2d centre;
    double height = 0.0;
    double width = 0.0;
    int w = 0;
    int h = 0;
    viewPixelSize(w, h);
    if (!zoomExtentsFactors(impl, centre, height, &width) || w <= 0 || h <= 0) {
        (void)record->close();
        return;
    }
    // A margin of six pixels each way, as ZOOM Extents keeps; the field in the view's
    // proportions.
    const double aspect = double(w) / double(h);
    width += 6.0 * width / w;
    height += 6.0 * height / h;
    const double fieldHeight = std::max(height, width / aspect);
    if (!(fieldHeight > 1e-10) || !std::isfinite(fieldHeight) || !std::isfinite(centre.x)
        || !std::isfinite(centre.y) || record->upgradeOpen() != Tavo::eOk) {
        (void)record->close();
        return;
    }
    // The view of a drawing just opened is no change of the user's: nothing to undo or save.
    KtDbDatabase *db = record->database();
    KtDbUndoController *undo = db ? db->undoController() : nullptr;
    const bool recording = undo && undo->isUndoRecording();
    if (recording)
        undo->stopUndoRecording();
    record->setCenterPoint(centre);
    record->setHeight(fieldHeight);
    record->setWidth(fieldHeight * aspect);
    (void)impl->setupGsView(record, record->number());
    (void)record->close();
    if (recording)
        undo->enableUndoRecording();
}

bool TavoGraphics::attachPaperViewsOfVXTable(KtDbDatabase *db, KtDbBlockTableRecord *modelSpace,
                                             KtDbBlockTableRecord *paperSpace, KtGsModel *model)
{
    KtDbVXTable *table = nullptr;
    if (db->getVXTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    KtDbVXTableIterator *iterator = nullptr;
    if (table->newIterator(iterator, true, true) != Tavo::eOk || !iterator) {
        (void)table->close();
        return false;
    }
    // The sheet first; the floating viewports stay open until it has its view.
    std::vector<KtDbViewport *> floating;
    bool sheetShown = false;
    for (; !iterator->done(); iterator->step()) {
        KtDbVXTableRecord *record = nullptr;
        if (iterator->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            continue;
        KtDbViewport *viewport = nullptr;
        const KtDbObjectId viewportId = record->viewportEntityId();
        if (viewportId.isNull()
            || ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead) != Tavo::eOk || !viewport) {
            (void)record->close();
            continue;
        }
        const int number = viewport->number();
        if (number == 1) {
            sheetShown = attachSheetView(viewport, paperSpace, model, true) != nullptr;
            (void)viewport->close();
        } else if (number >= 2 && floating.size() < kLayoutMaxFloating) {
            floating.push_back(viewport);
        } else {
            (void)viewport->close();
        }
        (void)record->close();
    }
    (void)table->close();
    delete iterator;
    // A table without the sheet does not hold every viewport of the layout.
    for (KtDbViewport *viewport : floating) {
        if (sheetShown)
            attachFloatingView(viewport, modelSpace, model, true);
        (void)viewport->close();
    }
    return sheetShown;
}

bool TavoGraphics::initLayout()
{
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    KtDbDatabase *db = document ? document->GetDatabase() : nullptr;
    ITavoGsManager *manager = getGsManager();
    if (!db || !manager)
        return false;
    KtGsModel *model = manager->createMORVAModel();
    manager->setDBModel(model);
    db->setGsModel(model);
    manager->setDatabase(db);
    ITavoGsDevice *device = getDisplayDevice();
    if (!device || !model)
        return false;
    KtDbBlockTableRecord *modelSpace = nullptr;
    KtDbBlockTableRecord *paperSpace = nullptr;
    if (!openLayoutSpaces(db, modelSpace, paperSpace))
        return false;
    (void)model->eraseSceneGraphRoot(modelSpace);
    (void)model->addSceneGraphRoot(modelSpace);
    (void)model->eraseSceneGraphRoot(paperSpace);
    (void)model->addSceneGraphRoot(paperSpace);
    device->setModelSpaceId(modelSpace->objectId());
    device->setPaperSpaceId(paperSpace->objectId());
    device->eraseAll();
    // The views of an earlier set-up are no longer on the device.
    setActiveGsView(nullptr);

    bool built = false;
    if (db->tilemode()) {
        m_sheetShownLayoutId = KtDbObjectId();
        built = attachTiledViews(db, modelSpace, model, true);
        if (built)
            device->setBackgroundColor(getBKGColor(true));
    } else {
        std::wstring layoutName;
        if (readLayoutOfSpace(paperSpace, layoutName, nullptr))
            setActiveLayoutName(layoutName.c_str());
        built = attachPaperViewsOfVXTable(db, modelSpace, paperSpace, model);
        // A drawing whose viewport-entity table is missing, empty or without the sheet (as the
        // newer formats keep it, also after viewports were added to such a drawing) is set up
        // from the viewports of its paper space, the sheet first.
        if (!built) {
            device->eraseAll();
            setActiveGsView(nullptr);
            built = attachPaperViewsOfSpace(db, modelSpace, paperSpace, model, true);
        }
        if (built) {
            updateDevicePaperInfo(db, device, true);
            device->setBackgroundColor(getBKGColor(false));
        }
    }
    (void)modelSpace->close();
    (void)paperSpace->close();
    if (!built)
        return false;
    if (dwgView) {
        int width = 0;
        int height = 0;
        dwgView->GetViewSize(width, height);
        int deviceWidth = 0;
        int deviceHeight = 0;
        device->getSize(deviceWidth, deviceHeight);
        if (width != deviceWidth || height != deviceHeight)
            device->onSize(width, height);
        dwgView->update();
    }
    return true;
}

void TavoGraphics::paperOutlines(const KtGePoint2d &paperLowerLeft,
                                 const KtGePoint2d &paperUpperRight,
                                 const KtGePoint2d &printLowerLeft,
                                 const KtGePoint2d &printUpperRight, int plotRotation,
                                 std::vector<KtGePoint3d> &paperOutline,
                                 std::vector<KtGePoint3d> &printableArea,
                                 std::vector<KtGePoint3d> &shadowOutline)
{
    const KtGePoint2d &l = paperLowerLeft;
    const KtGePoint2d &u = paperUpperRight;
    const KtGePoint2d &p = printLowerLeft;
    const KtGePoint2d &q = printUpperRight;
    paperOutline = {{l.x, l.y, 0.0}, {u.x, l.y, 0.0}, {u.x, u.y, 0.0}, {l.x, u.y, 0.0}};
    printableArea = {{p.x, p.y, 0.0}, {p.x, q.y, 0.0}, {q.x, q.y, 0.0}, {q.x, p.y, 0.0}};
    const double w = std::fabs(u.x - l.x);
    const double h = std::fabs(u.y - l.y);
    const double s = 0.008 * std::min(w, h);
    const double ax = l.x + w - s;
    const double ay = l.y + h - s;
    // The shadow falls to the lower right of the sheet as it is turned on the paper.
    const bool turned = plotRotation == 2 || plotRotation == 3;
    const double dx = turned ? -s : 2.0 * s;
    const double dy = turned ? 2.0 * s : -s;
    shadowOutline = {{l.x + dx, l.y + dy, 0.0},
                     {ax + dx, l.y + dy, 0.0},
                     {ax + dx, ay + dy, 0.0},
                     {l.x + dx, ay + dy, 0.0}};
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, KtGsDevice *device, bool paperSpace)
{
    if (!db || !device)
        return;
    bool showBackground = false;
    bool showShadow = false;
    bool showPlotableArea = false;
    std::vector<KtGePoint3d> paper;
    std::vector<KtGePoint3d> printable;
    std::vector<KtGePoint3d> shadow;
    if (paperSpace) {
        showBackground = layoutSysVarOn(L"_PV_DISPAPERBACKGROUND");
        showShadow = layoutSysVarOn(L"_PV_DISPAPERSHADOW");
        showPlotableArea = layoutSysVarOn(L"_PV_DISPLOTABLEAREA");
        KtDbObjectId layoutId;
        int rotation = 0;
        if (!openActiveLayoutOf(db, layoutId, rotation))
            return; // no paper is stored
        double l[2] = {0.0, 0.0};
        double u[2] = {0.0, 0.0};
        double p[2] = {0.0, 0.0};
        double q[2] = {0.0, 0.0};
        if (KtApLayoutManagerImp::getBorders(layoutId, l, u, p, q) == Tavo::eOk)
            paperOutlines(KtGePoint2d(l[0], l[1]), KtGePoint2d(u[0], u[1]), KtGePoint2d(p[0], p[1]),
                          KtGePoint2d(q[0], q[1]), rotation, paper, printable, shadow);
    }
    device->setPaperInfo(showBackground, showShadow, showPlotableArea,
                         paper.empty() ? nullptr : paper.data(),
                         printable.empty() ? nullptr : printable.data(),
                         shadow.empty() ? nullptr : shadow.data(), static_cast<int>(paper.size()));
}

Tavo::ErrorStatus TavoGraphics::addViewport(const KtDbObjectId &viewportId)
{
    KtDbViewport *viewport = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead);
    if (opened != Tavo::eOk)
        return opened;
    if (!viewport)
        return Tavo::eNullObjectPointer;
    ITavoGsManager *manager = getGsManager();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    KtDbBlockTableRecord *modelSpace = nullptr;
    const Tavo::ErrorStatus space =
            symbols ? ktdbOpenObjectAs(symbols->blockModelSpaceId(viewport->database()), modelSpace,
                                       KtDb::kForRead)
                    : Tavo::eNullPtr;
    if (space != Tavo::eOk) {
        (void)viewport->close();
        return space;
    }
    // The view stored in the viewport, or a new one of the manager.
    if (ITavoGsView *attached = attachGsView(viewport, 0)) {
        KtGsView *impl = ktgsViewOf(attached);
        impl->setViewportBorderProperties(kLayoutPaperBorder, 1);
        impl->setViewportBorderVisibility(false);
        if (viewport->isActiveViewport()) {
            setActiveGsView(attached);
            invalidateCursor();
            updateUcsIcon(impl, true, false);
        }
        (void)impl->add(modelSpace, manager->getDBModel());
    }
    (void)modelSpace->close();
    (void)viewport->close();
    return Tavo::eOk;
}

bool TavoGraphics::initGsViewForViewport(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    ITavoGsManager *manager = getGsManager();
    ITavoGsDevice *device = getDisplayDevice();
    bool known = false;
    KtGsView *view = nullptr;
    if (object->isA() == KtDbViewport::desc()) {
        known = true;
        KtDbViewport *viewport = static_cast<KtDbViewport *>(object);
        view = manager ? manager->createMORVAView(viewport) : nullptr;
        if (view && device) {
            (void)device->add(view);
            layoutViewImpl(view)->setupGsView(viewport, 1);
        }
    } else if (object->isA() == KtDbViewportTableRecord::desc()) {
        known = true;
        KtDbViewportTableRecord *record = static_cast<KtDbViewportTableRecord *>(object);
        view = manager ? manager->createMORVAViewport(record) : nullptr;
        if (view && device) {
            (void)device->add(view);
            layoutViewImpl(view)->setupGsView(record, -1);
        }
    }
    (void)object->close();
    return known;
}

void TavoGraphics::onSize(int width, int height)
{
    if (ITavoGsDevice *device = getDisplayDevice()) {
        device->onSize(width, height);
        setNeedFullUpdate();
    }
    if (TavoAlphaWindow *window = alphaWindow())
        window->Invalidate(true, false);
}

void TavoGraphics::setActiveLayoutName(const wchar_t *name)
{
    if (!name || !*name)
        return;
    m_activeLayoutName = name;
    if (findLayout(name) == m_layoutSnapshots.entries.end())
        m_layoutSnapshots.entries.push_back({name, nullptr});
}

TavoGraphics::LayoutSnapshotList::iterator TavoGraphics::findLayout(const wchar_t *name)
{
    LayoutSnapshotList &entries = m_layoutSnapshots.entries;
    if (!name || !*name)
        return entries.end();
    return std::find_if(entries.begin(), entries.end(), [name](const LayoutSnapshotEntry &entry) {
        return layoutNameEquals(entry.name, name);
    });
}

void TavoGraphics::removeLayoutName(const wchar_t *name)
{
    const auto found = findLayout(name);
    if (found == m_layoutSnapshots.entries.end())
        return;
    if (layoutNameEquals(m_activeLayoutName, found->name.c_str()))
        m_activeLayoutName.clear();
    delete found->snapshot;
    m_layoutSnapshots.entries.erase(found);
}

bool TavoGraphics::getLayoutSnapshot(const wchar_t *name, TavoSnapshot *target)
{
    if (!name || !target || !*name)
        return false;
    const auto found = findLayout(name);
    if (found == m_layoutSnapshots.entries.end())
        return false;
    if (!found->snapshot) {
        // A layout not shown is captured only while it is the active one.
        if (!layoutNameEquals(m_activeLayoutName, name) || !takeLayoutSnapshot(*found))
            return false;
    }
    *target = *found->snapshot;
    return true;
}

bool TavoGraphics::takeLayoutSnapshot(LayoutSnapshotEntry &entry)
{
    if (!entry.snapshot) {
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        TavoSnapshotManager *manager = context ? context->snapshotManager() : nullptr;
        entry.snapshot = manager ? manager->createSnapshot() : nullptr;
        if (!entry.snapshot)
            return false;
    }
    ITavoGsDevice *device = getDisplayDevice();
    return device && device->snapshot(entry.snapshot, 0, 0);
}

bool TavoGraphics::getCurrentSnapshot(TavoSnapshot *target)
{
    if (!target || m_activeLayoutName.empty())
        return false;
    return getLayoutSnapshot(m_activeLayoutName.c_str(), target);
}

void TavoGraphics::clearSnapshots()
{
    for (LayoutSnapshotEntry &entry : m_layoutSnapshots.entries)
        delete entry.snapshot;
    m_layoutSnapshots.entries.clear();
}

void TavoGraphics::updateUcsIcon(KtGsView *view, bool layoutInit, bool rebuild)
{
    if (!view)
        return;
    ITavoGsView *shown = ktgsTavoViewOf(layoutViewImpl(view));
    if (m_activeView && shown != m_activeView) {
        // A view of the other space keeps its icon as it is.
        const KtGsView *active = ktgsViewOf(m_activeView);
        if (layoutViewImpl(view)->viewingSpace() != active->viewingSpace())
            return;
    }
    ucsIconManager()->update(shown, layoutInit, rebuild);
}

void TavoGraphics::deleteUcsIcon(KtGsView *view)
{
    ucsIconManager()->deleteUcsIcon(view ? ktgsTavoViewOf(layoutViewImpl(view)) : nullptr);
}

KtGiDrawable *TavoGraphics::ucsIconDrawable(KtGsView *view)
{
    return ucsIconManager()->ucsIconDrawable(view ? ktgsTavoViewOf(layoutViewImpl(view)) : nullptr);
}

bool TavoGraphics::doPerspectiveTransformIfPossible(const KtGePoint3d &in, KtGePoint3d &out)
{
    if (!m_activeView)
        return false;
    out = in;
    return ktgsViewOf(m_activeView)->doPerspective(out);
}

bool TavoGraphics::doInversePerspectiveTransformIfPossible(const KtGePoint3d &in, KtGePoint3d &out)
{
    if (!m_activeView)
        return false;
    out = in;
    return ktgsViewOf(m_activeView)->doInversePerspective(out);
}

void TavoGraphics::setRealtimeMotions(int motions)
{
    if (m_activeView)
        ktgsViewOf(m_activeView)->setRealtimeMotions(motions);
}

TavoViewportIterator *TavoGraphics::newTavoViewportIterator() const
{
    if (!getGsManager())
        return nullptr;
    auto *device = const_cast<ITavoGsDevice *>(getDisplayDevice());
    return device ? new TavoViewportIterator(device) : nullptr;
}

TavoUcsSaveList *TavoGraphics::ucsPaperSpaceSaveList(KtGsView *view) const
{
    if (!view || !view->asViewImpl())
        return nullptr;
    return layoutViewImpl(view)->ucsPaperSpaceSaveList();
}

bool TavoGraphics::snapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end())
        return false;
    if (!takeLayoutSnapshot(*found))
        return false;
    if (dwgView)
        dwgView->InvalidateIconicBitmaps();
    return true;
}

int TavoGraphics::commitSnapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end() || !found->snapshot)
        return -1;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoSnapshotManager *manager = context ? context->snapshotManager() : nullptr;
    return manager ? manager->commitSnapshot(found->snapshot, false) : -1;
}

Tavo::ErrorStatus TavoGraphics::rollbackView(TavoDwgUndoFiler *filer)
{
    ITavoGsDevice *device = getDisplayDevice();
    if (!device)
        return Tavo::eNotImplementedYet;
    if (!filer)
        return Tavo::eNullPtr;
    // The display device is the graphics system's ITavoGsDevice, reached through its virtual.
    device->rollbackView(filer);
    invalidate(kDirtyGeometry, false, true);
    return Tavo::eOk;
}

bool TavoGraphics::updateLayout()
{
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    KtDbDatabase *db = document ? document->GetDatabase() : nullptr;
    ITavoGsDevice *device = getDisplayDevice();
    if (!db || !device)
        return false;
    device->eraseAll();
    KtDbBlockTableRecord *modelSpace = nullptr;
    KtDbBlockTableRecord *paperSpace = nullptr;
    if (!openLayoutSpaces(db, modelSpace, paperSpace))
        return false;
    const KtDbObjectId previousPaperSpace = device->getPaperSpaceId();
    device->setPaperSpaceId(paperSpace->objectId());
    KtGsModel *model = db->gsModel();
    // The views of the other space are off the device now.
    setActiveGsView(nullptr);

    bool built = true;
    if (db->tilemode()) {
        m_sheetShownLayoutId = KtDbObjectId();
        device->setBackgroundColor(getBKGColor(true));
        // Each tiled view keeps the record's own number, as the first set-up gave it, so the
        // current viewport number survives a switch of spaces.
        built = attachTiledViews(db, modelSpace, model, false);
    } else {
        device->setBackgroundColor(getBKGColor(false));
        std::wstring layoutName;
        if (readLayoutOfSpace(paperSpace, layoutName, nullptr))
            setActiveLayoutName(layoutName.c_str());
        built = attachPaperViewsOfSpace(db, modelSpace, paperSpace, model, false);
    }
    (void)modelSpace->close();
    (void)paperSpace->close();
    if (built && previousPaperSpace != paperSpace->objectId())
        invalidate(kDirtyGeometry, false, false);
    updateGraphics(nullptr);
    return built;
}

bool TavoGraphics::attachPaperViewsOfSpace(KtDbDatabase *db, KtDbBlockTableRecord *modelSpace,
                                           KtDbBlockTableRecord *paperSpace, KtGsModel *model,
                                           bool initial)
{
    KtDbObjectId sheetId = db->paperSpaceVportId();
    if (sheetId.isNull())
        sheetId = sheetViewportOf(paperSpace);
    KtDbViewport *sheet = nullptr;
    if (sheetId.isNull() || ktdbOpenObjectAs(sheetId, sheet, KtDb::kForRead) != Tavo::eOk || !sheet)
        return false;
    ITavoGsView *sheetView = attachSheetView(sheet, paperSpace, model, initial);
    (void)sheet->close();
    KtDbBlockTableRecordIterator *iterator = nullptr;
    if (paperSpace->newIterator(iterator, true, true) == Tavo::eOk && iterator) {
        for (; !iterator->done(); iterator->step()) {
            KtDbEntity *entity = nullptr;
            if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            KtDbViewport *viewport = KtDbViewport::cast(entity);
            if (viewport && entity->objectId() != sheetId)
                attachFloatingView(viewport, modelSpace, model, initial);
            (void)entity->close();
        }
        delete iterator;
    }
    // Without an active viewport of the layout the sheet is the active view.
    if (!m_activeView && sheetView)
        setActiveGsView(sheetView);
    ITavoGsDevice *device = getDisplayDevice();
    updateDevicePaperInfo(db, device, true);
    int width = 0;
    int height = 0;
    if (!initial) {
        device->getSize(width, height);
        device->onSize(width, height);
    }
    return true;
}

void TavoGraphics::updateGraphics(const KtGsDCRect *rect)
{
    ITavoGsDevice *device = getDisplayDevice();
    if (device && !isGraphicEditing()) {
        (void)device->update(rect);
        m_needFullUpdate = false;
        markCursorGraphicsUpdated();
    }
    if (dwgView)
        dwgView->update();
}

bool TavoGraphics::hasDisplayDevice() const
{
    return getDisplayDevice() != nullptr;
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, bool)
{
    // The layout manager asks while a layout is shown and passes whether the plot is rotated;
    // the sheet's own plot rotation turns the shadow, so the paper is stored for the space the
    // drawing shows.
    if (db)
        updateDevicePaperInfo(db, getDisplayDevice(), !db->tilemode());
}

bool TavoGraphics::viewportsAtPaperPoint(const KtGePoint3d &paperPoint,
                                         std::vector<KtDbObjectId> &ids)
{
    ITavoGsDevice *device = getDisplayDevice();
    if (!device)
        return false;
    const int count = device->numViews();
    KtGsView *sheet = nullptr;
    for (int i = 0; i < count && !sheet; ++i) {
        KtGsView *view = layoutViewImpl(device->viewAt(i));
        if (view && view->viewingSpace() == 1)
            sheet = view;
    }
    if (!sheet)
        return false;
    KtGsClientViewInfo sheetInfo;
    sheet->clientViewInfo(sheetInfo);
    if (sheetInfo.viewportObjectId.isNull())
        return false;
    const KtGePoint3d point = sheet->worldToDeviceMatrix() * paperPoint;
    for (int i = 0; i < count; ++i) {
        KtGsView *view = layoutViewImpl(device->viewAt(i));
        if (!view || view == sheet)
            continue;
        KtGsDCRect rect = {};
        view->getViewport(rect);
        const double x0 = std::min(rect.m_min.x, rect.m_max.x);
        const double x1 = std::max(rect.m_min.x, rect.m_max.x);
        const double y0 = std::min(rect.m_min.y, rect.m_max.y);
        const double y1 = std::max(rect.m_min.y, rect.m_max.y); // whole pixels
        if (point.x < x0 || point.x > x1 || point.y < y0 || point.y > y1)
            continue;
        KtGsClientViewInfo info;
        view->clientViewInfo(info);
        if (!info.viewportObjectId.isNull())
            ids.push_back(info.viewportObjectId);
    }
    return true;
}

PvExUcsIconManager *TavoGraphics::ucsIconManager()
{
    return &m_ucsIconManager;
}
