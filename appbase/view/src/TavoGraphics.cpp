#include "TavoGraphics.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbObject.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint2d.h"
#include "KtGsDevice.h"
#include "PvGsViewImpl.h"
#include "TavoActiveDocument.h"
#include "TavoAlphaWindow.h"
#include "TavoDocContext.h"
#include "TavoGraphicSystem.h"
#include "TavoOSnapManager.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSnapshot.h"
#include "TavoSnapshotManager.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "CTavoDwgDoc.h"

KtGsView *TavoGraphics::activeGsView() const
{
    return nullptr;
}

TavoViewport *TavoGraphics::activeTavoViewport() const
{
    return nullptr;
}

bool TavoGraphics::isPaperSpaceView(const KtGsView *) const
{
    return false;
}

TavoUcsSaveList *TavoGraphics::ucsPaperSpaceSaveList(KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::addShortTermDrawable(ITavoShortTermDrawable *)
{
    return 0;
}

void TavoGraphics::removeShortTermDrawable(ITavoShortTermDrawable *) {}

void TavoGraphics::repairScreenRect(const KtGsDCRect *) {}

void TavoGraphics::drawCursor() {}

void TavoGraphics::invalidateCursor() {}

std::uint32_t TavoGraphics::cursorColor() const
{
    return 0xFFFFFF;
}

// What the input requester asks of the graphics
std::uint32_t TavoGraphics::cursorType() const
{
    return 1;
}

void TavoGraphics::setCursorType(std::uint32_t) {}

bool TavoGraphics::isAlphaDrawing() const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area && area->isActive();
}

bool TavoGraphics::hasDrawableNeedRegen() const
{
    return false;
}

void TavoGraphics::applySysOsMode()
{
    if (TavoOSnapManager *manager = osnapManager())
        manager->applySysOsMode();
}

int TavoGraphics::hitTestGrips(KtGsView *, double, double, int)
{
    return 0;
}

void TavoGraphics::clearGrips() {}

void TavoGraphics::invalidate(bool, bool, bool) {}

bool TavoGraphics::isActiveViewPerspective() const
{
    return false;
}

void TavoGraphics::clearHoverHL(bool) {}

void TavoGraphics::snapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end())
        return;
    (void)takeLayoutSnapshot(*found);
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

Tavo::ErrorStatus TavoGraphics::rollbackView(TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoGraphics::switchViewportUndoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

void TavoGraphics::highlightSelectionSet(const TavoSelectSet *, bool) {}

// Input point manager
KtGiViewportDraw *TavoGraphics::beginFastDraw(bool &gdiFlag, unsigned &drawMode)
{
    gdiFlag = false;
    drawMode = 0;
    return nullptr;
}

void TavoGraphics::endFastDraw(bool, unsigned) {}

void TavoGraphics::setActiveTavoViewport(TavoViewport *) {}

void TavoGraphics::invalidate(int, bool, bool) {}

void TavoGraphics::repairCurrentViewport() {}

void TavoGraphics::directGenerate(const std::vector<KtGiDrawable *> &, const KtGeMatrix3d *,
                                  ITavoProcInterrupter *)
{}

void TavoGraphics::directGenerateInAllView(const std::vector<KtGiDrawable *> &,
                                           const KtGeMatrix3d *, ITavoProcInterrupter *)
{}

void TavoGraphics::regenEntity(KtDbEntity *, int) {}

void TavoGraphics::drawEntity(KtDbEntity *, int, bool, const KtGeMatrix3d *,
                              const std::vector<int> *)
{}

void TavoGraphics::eraseEntityDisplay(KtDbEntity *, bool, bool) {}

void TavoGraphics::eraseEntityDisplay(const KtDbObjectId &, bool, bool) {}

TavoGripManager *TavoGraphics::gripManager() const
{
    return nullptr;
}

TavoOSnapManager *TavoGraphics::osnapManager() const
{
    return nullptr;
}

void TavoGraphics::setRubberbandWidth(double, double) {}

void TavoGraphics::setRubberbandDisplayWidth(bool) {}

double TavoGraphics::rubberbandStartWidth() const
{
    return 0.0;
}

double TavoGraphics::rubberbandEndWidth() const
{
    return 0.0;
}

void TavoGraphics::applyUCS(const KtDbUCSInfo &, bool) {}

// Screen-point pipeline
KtGsView *TavoGraphics::getGsViewByScreenPoint(int, int) const
{
    return nullptr;
}

void TavoGraphics::activateGsView(KtGsView *) {}

void TavoGraphics::saveLastActiveViewport(KtGsView *) {}

void TavoGraphics::autoRepairScreen(const KtGsDCRect *) {}

void TavoGraphics::repairScreenRectC(const KtGsDCRect *) {}

bool TavoGraphics::gripMagnetic(KtGePoint2d &, KtGePoint3d *)
{
    return false;
}

bool TavoGraphics::notifyGripMagnet(bool)
{
    return false;
}

void TavoGraphics::hoverHLProc(int, int, bool, bool) {}

void TavoGraphics::updateCursorDisplay(int, int) {}

void TavoGraphics::updateCursorPosition(int, int) {}

void TavoGraphics::bypassShortTermGiDrawable(bool) {}

bool TavoGraphics::isShortTermGiDrawableBypassed() const
{
    return false;
}

TavoGridSnapManager *TavoGraphics::gridSnapManager() const
{
    return nullptr;
}

TavoAutoSnapManager *TavoGraphics::autoSnapManager() const
{
    return nullptr;
}

KtGePoint2d TavoGraphics::screenToView(const KtGsView *, int x, int y, bool &inside) const
{
    inside = true;
    return KtGePoint2d(double(x), double(y));
}

void TavoGraphics::viewToScreen(const KtGsView *, const KtGePoint2d &point, int &x, int &y) const
{
    x = int(std::lround(point.x));
    y = int(std::lround(point.y));
}

bool TavoGraphics::isViewLocked(const KtGsView *) const
{
    return false;
}

int TavoGraphics::viewingSpaceId(const KtGsView *) const
{
    return -1;
}

bool TavoGraphics::isFloatingVp(const KtGsView *) const
{
    return false;
}

TavoViewport *TavoGraphics::viewportOfView(const KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::snapMode(const KtGsView *) const
{
    return 0;
}

double TavoGraphics::snapAngle(const KtGsView *) const
{
    return 0.0;
}

bool TavoGraphics::isPerspectiveView(const KtGsView *) const
{
    return false;
}

void TavoGraphics::updateCoordinateDisplay(const wchar_t *) {}

bool TavoGraphics::pickEntity(const KtGePoint3d &, TavoSelectSet *)
{
    return false;
}

void TavoGraphics::updateLayout() {}

bool TavoGraphics::hasDisplayDevice() const
{
    return false;
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, bool)
{
    // The layout manager asks while a layout is shown and passes whether the plot is rotated;
    // the sheet's own plot rotation turns the shadow, so the paper is stored for the space the
    // drawing shows.
    if (db)
        updateDevicePaperInfo(db, getDisplayDevice(), !db->tilemode());
}

bool TavoGraphics::viewportsAtPaperPoint(const KtGePoint3d &, std::vector<KtDbObjectId> &)
{
    return false;
}

bool isViewingPaperSpace()
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    return view && graphics->isPaperSpaceView(view);
}

bool isViewingModelSpace()
{
    return !isViewingPaperSpace();
}

Tavo::ErrorStatus ktedSetCurrentVPortImp(int number, bool)
{
    TavoViewport *viewport = tavoActiveViewport();
    PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    if (!view)
        return Tavo::eInvalidInput;
    const int current = view->viewNumb();
    if (isViewingPaperSpace() && number != current)
        return Tavo::eOutOfRange;
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (number == 1 && !(db && db->tilemode()))
        return Tavo::eOutOfRange;
    if (number == current)
        return Tavo::eOk;
    // The view of another number comes from the display device of the active graphics.
    return Tavo::eInvalidInput;
}

int tavoActiveCmdTarget()
{
    return 0;
}

TavoGraphics *CTavoDwgView::GetGraphics() const
{
    return nullptr;
}

// What the dispatcher asks of the graphics: the translucent window. Each drives the graphics'
// area, when there is one.
void TavoGraphics::beginWindowAlpha(const KtGePoint3d &corner)
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || area->isActive())
        return;
    area->addUCSVertex(corner);
    area->setActive(true);
}

void TavoGraphics::updateAlphaWndOppositeCornerPoint(int x, int y)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->drawAlphaRect(CPoint{x, y});
}

void TavoGraphics::endWindowAlpha()
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area)
        return;
    area->setActive(false);
    area->clearVertexes();
    repairScreenRect(nullptr);
    drawCursor();
}

TavoAlphaWindow *TavoGraphics::alphaWindow() const
{
    return nullptr;
}

AlphaWinStyle *TavoGraphics::alphaWindowStyle() const
{
    TavoAlphaWindow *area = alphaWindow();
    return area ? &area->style() : nullptr;
}

void TavoGraphics::setAlphaWindowStyle(const AlphaWinStyle &style)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->setStyle(style);
}

void TavoGraphics::addAlphaPolygonVertex(const KtGePoint3d &point)
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->addUCSVertex(point);
}

void TavoGraphics::updateAlphaPolygonLastVertex(int x, int y)
{
    TavoAlphaWindow *area = alphaWindow();
    if (!area || !area->isActive())
        return;
    area->drawAlphaArea(CPoint{x, y});
    area->setCursor(CPoint{x, y});
}

void TavoGraphics::removeAlphaPolygonLastVertex()
{
    if (TavoAlphaWindow *area = alphaWindow())
        area->removeLastVertex();
}

KtGePoint3d TavoGraphics::getAlphaPolygonUCSVertexAt(int index) const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area ? area->getUCSVertexByIndex(index) : KtGePoint3d();
}

int TavoGraphics::getAlphaPolygonVertexesCount() const
{
    const TavoAlphaWindow *area = alphaWindow();
    return area ? area->getNumOfVertexes() : 0;
}

void TavoGraphics::updateAlphaWindowVertexes()
{
    TavoAlphaWindow *area = alphaWindow();
    if (area && area->isActive())
        area->updateAllVertexes();
}

bool TavoGraphics::windowSelect(const KtGePoint3d &, const KtGePoint3d &, TavoSelectSet *, bool)
{
    return false;
}

bool TavoGraphics::selectByPick(const TavoEntSelectParameter &, const KtGePoint3d &,
                                TavoSelectSet *, bool)
{
    return false;
}

bool TavoGraphics::selectByParameter(const TavoEntSelectParameter &, TavoSelectSet *, bool)
{
    return false;
}

TavoCycleSelectSet *TavoGraphics::cycleSelectSet()
{
    return nullptr;
}

// Every view of the graphics system is a PvGsViewImpl, whose type information lives in
// libPvGraphics, which this library does not link: the sanitizer's dynamic type check is left
// out of this reader.
__attribute__((no_sanitize("vptr"))) int TavoGraphics::activeViewNumber() const
{
    const TavoViewport *viewport = activeTavoViewport();
    const PvGsViewImpl *view = viewport ? viewport->gsView() : nullptr;
    return view ? view->viewNumb() : -1;
}

int TavoGraphics::highlightSelectionSetInAllVp(const TavoSelectSet *, bool)
{
    return 1;
}

void TavoGraphics::highlightEntity(const KtDbObjectId &, const std::vector<int> &, bool) {}

void TavoGraphics::dehighlightEntity(const KtDbObjectId &) {}

void TavoGraphics::drawGripNodeInAllVps(const KtGsDCRect &) {}

KtGeMatrix3d TavoGraphics::viewScreenMatrix(const KtGsView *) const
{
    return KtGeMatrix3d::kIdentity;
}

KtGeMatrix3d TavoGraphics::viewWorldToDeviceMatrix(const KtGsView *) const
{
    return KtGeMatrix3d::kIdentity;
}

bool TavoGraphics::selectInViewByParameter(KtGsView *, const TavoEntSelectParameter &parameter,
                                           TavoSelectSet *set, bool multiple,
                                           ITavoProcInterrupter *)
{
    return selectByParameter(parameter, set, multiple);
}

int TavoGraphics::snapStyle(const KtGsView *) const
{
    return 0;
}

KtGePoint2d TavoGraphics::snapBase(const KtGsView *) const
{
    return KtGePoint2d(0.0, 0.0);
}

KtGePoint2d TavoGraphics::snapUnit(const KtGsView *) const
{
    return KtGePoint2d(0.0, 0.0);
}

void TavoGraphics::unitSquarePerPixel(const KtGsView *, double &x, double *y, const KtGePoint3d *,
                                      bool) const
{
    x = 1.0;
    if (y)
        *y = 1.0;
}

const ITavoGsView *TavoGraphics::shortTermView(const KtGsView *) const
{
    return nullptr;
}

int TavoGraphics::drawShortTermDrawable(KtGsView *, ITavoShortTermDrawable *)
{
    return 0;
}

TavoBlipMarkerManager *TavoGraphics::blipMarkerManager()
{
    return nullptr;
}

std::uint32_t TavoGraphics::getBKGColor(bool) const
{
    return 0;
}

KtGeMatrix3d TavoGraphics::worldToDeviceMatrix(const ITavoGsView *) const
{
    return KtGeMatrix3d::kIdentity;
}

const ITavoViewport *TavoGraphics::getTavoViewport(const ITavoGsView *) const
{
    return nullptr;
}

std::int64_t TavoGraphics::addShortTermGiDrawable(const std::vector<KtGiDrawable *> &,
                                                  ITavoProcInterrupter *, const KtGeMatrix3d *,
                                                  const KtGsView *)
{
    return -1;
}

void TavoGraphics::removeShortTermGiDrawable(std::int64_t) {}

bool TavoGraphics::viewDeviceRect(const KtGsView *, KtGsDCRect &) const
{
    return false;
}

ITavoGripManager *TavoGraphics::gsGripManager() const
{
    return nullptr;
}

// (A)

TavoGraphics::TavoGraphics(CTavoDwgView *view)
    : gsManager(TavoGraphicSystem::createTavoGsManager()), dwgView(view)
{}

TavoGraphics::~TavoGraphics()
{
    // The model handed to the document's database goes with the manager; another view of the
    // same drawing keeps its own.
    KtGsModel *model = gsManager ? gsManager->getDBModel() : nullptr;
    releaseGsManager();
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    KtDbDatabase *db = document ? document->GetDatabase() : nullptr;
    if (db && model && db->gsModel() == model)
        db->setGsModel(nullptr);
}

bool TavoGraphics::initGraphics()
{
    if (!dwgView)
        return false;
    return createGsDevice(dwgView->GetSafeHwnd());
}

bool TavoGraphics::createGsDevice(void *window)
{
    if (!gsManager)
        return false;
    KtGsDevice *device = gsManager->createMORVADevice(window);
    if (!device)
        return false;
    gsManager->setGUIDevice(device);
    return true;
}

bool TavoGraphics::initDBModel(KtDbDatabase *db)
{
    if (!gsManager)
        return true;
    KtGsModel *model = gsManager->createMORVAModel();
    gsManager->setDBModel(model);
    if (db)
        db->setGsModel(model);
    return true;
}

KtGsModel *TavoGraphics::createModel(int renderType)
{
    if (!gsManager)
        return nullptr;
    return gsManager->createMORVAModelWithRT(static_cast<KtGsModel::RenderType>(renderType));
}

namespace {

// Takes the space block of id off model's scene-graph roots.
void tavoGraphicsEraseSpaceRoot(KtGsModel *model, const KtDbObjectId &id)
{
    KtDbObject *space = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(space, id, KtDb::kForRead) != Tavo::eOk || !space)
        return;
    (void)model->eraseSceneGraphRoot(space);
    (void)space->close();
}

} // namespace

void TavoGraphics::releaseGsManager()
{
    if (!gsManager)
        return;
    if (KtGsDevice *device = gsManager->getGUIDevice()) {
        const int count = device->numViews();
        for (int i = 0; i < count; ++i) {
            if (KtGsView *view = device->viewAt(i))
                view->eraseAll();
        }
    }
    KtGsModel *model = gsManager->getDBModel();
    KtDbDatabase *db = gsManager->getDatabase();
    if (model && db) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc()) {
            tavoGraphicsEraseSpaceRoot(model, symbols->blockModelSpaceId(db));
            tavoGraphicsEraseSpaceRoot(model, symbols->blockPaperSpaceId(db));
        }
        if (db->gsModel() == model)
            db->setGsModel(nullptr);
    }
    gsManager->setDatabase(nullptr);
    delete gsManager;
    gsManager = nullptr;
}

ITavoGsDevice *TavoGraphics::getDisplayDevice()
{
    // The manager's GUI device is always the graphics system's screen device.
    return gsManager ? static_cast<ITavoGsDevice *>(gsManager->getGUIDevice()) : nullptr;
}

const ITavoGsDevice *TavoGraphics::getDisplayDevice() const
{
    return const_cast<TavoGraphics *>(this)->getDisplayDevice();
}

KtDbDatabase *TavoGraphics::database() const
{
    return gsManager ? gsManager->getDatabase() : nullptr;
}

void TavoGraphics::getViewSize(int &width, int &height) const
{
    width = 0;
    height = 0;
    if (dwgView)
        dwgView->GetViewSize(width, height);
}

void *TavoGraphics::graphicWindowData()
{
    return dwgView ? dwgView->GetWindowsData() : nullptr;
}

const void *TavoGraphics::graphicWindowData() const
{
    return dwgView ? dwgView->GetWindowsData() : nullptr;
}

int TavoGraphics::maximizedViewportPadding() const
{
    return 10;
}

std::uint64_t TavoGraphics::getLastMousePoint() const
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(lastMousePointX))
           | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lastMousePointY)) << 32);
}

// (A) end

// (B)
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

} // namespace

TavoGraphics::LayoutSnapshotStore::~LayoutSnapshotStore()
{
    for (LayoutSnapshotEntry &entry : entries)
        delete entry.snapshot;
}

bool TavoGraphics::initLayout()
{
    // The views are built on the GS manager and display device of the graphics object; without
    // them there is nothing to set up.
    return false;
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

Tavo::ErrorStatus TavoGraphics::addViewport(const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

bool TavoGraphics::initGsViewForViewport(const KtDbObjectId &)
{
    return false;
}

void TavoGraphics::onSize(int width, int height)
{
    if (ITavoGsDevice *device = getDisplayDevice())
        device->onSize(width, height);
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

void TavoGraphics::updateUcsIcon(KtGsView *, bool, bool) {}

void TavoGraphics::deleteUcsIcon(KtGsView *) {}

KtGiDrawable *TavoGraphics::ucsIconDrawable(KtGsView *)
{
    return nullptr;
}

bool TavoGraphics::doPerspectiveTransformIfPossible(const KtGePoint3d &, KtGePoint3d &)
{
    return false;
}

bool TavoGraphics::doInversePerspectiveTransformIfPossible(const KtGePoint3d &, KtGePoint3d &)
{
    return false;
}

TavoViewportIterator *TavoGraphics::newTavoViewportIterator() const
{
    return nullptr;
}

// (B) end

// (C)
// (C) end

// (D)
// (D) end

// (E)
// (E) end

// (F)
// (F) end

// (G)
// (G) end

// (H)
// (H) end
