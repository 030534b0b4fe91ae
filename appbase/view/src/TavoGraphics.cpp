#include "TavoGraphics.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "KtGsManager.h"
#include "KtGsView.h"
#include "PvGsGripManager.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGraphicSystem.h"
#include "TavoOSnapManager.h"
#include "TavoViewport.h"

#include "CTavoDwgDoc.h"

void TavoGraphics::applySysOsMode()
{
    if (TavoOSnapManager *manager = osnapManager())
        manager->applySysOsMode();
}

ITavoGripManager *TavoGraphics::gripManager() const
{
    return gsGripManager();
}

// The managers are the view's working state, which a query of a const graphics object may
// still drive.
TavoOSnapManager *TavoGraphics::osnapManager() const
{
    return const_cast<TavoOSnapManager *>(&osnapMgr);
}

TavoGridSnapManager *TavoGraphics::gridSnapManager() const
{
    return const_cast<TavoGridSnapManager *>(&gridSnapMgr);
}

TavoAutoSnapManager *TavoGraphics::autoSnapManager() const
{
    return const_cast<TavoAutoSnapManager *>(&autoSnapMgr);
}

bool isViewingPaperSpace()
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    return view && graphics->isPaperSpaceView(view);
}

bool isViewingModelSpace()
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    // A view of neither space (one the graphics system did not make) shows neither.
    return view && graphics->viewingSpaceId(view) == 0 && !graphics->isPaperSpaceView(view);
}

ITavoCmdTarget *tavoActiveCmdTarget()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgView *view = app ? app->GetCurrentTavoDwgView() : nullptr;
    return view ? view->getActiveCmdTarget() : nullptr;
}

TavoGraphics *CTavoDwgView::GetGraphics() const
{
    return nullptr;
}

TavoAlphaWindow *TavoGraphics::alphaWindow() const
{
    return const_cast<TavoAlphaWindow *>(&m_alphaWindow);
}

int TavoGraphics::activeViewNumber() const
{
    const TavoViewport *viewport = activeTavoViewport();
    const KtGsView *view = viewport ? ktgsViewOf(viewport->gsView()) : nullptr;
    return view ? view->viewNumb() : -1;
}

TavoBlipMarkerManager *TavoGraphics::blipMarkerManager()
{
    return &m_blipMarkerManager;
}

ITavoGripManager *TavoGraphics::gsGripManager() const
{
    return gsManager ? gsManager->getGripManager() : nullptr;
}

// The GS manager comes first: the viewport-array manager is made with it.
TavoGraphics::TavoGraphics(CTavoDwgView *view)
    : gsManager(TavoGraphicSystem::createTavoGsManager()),
      dwgView(view),
      vpArrayManager(gsManager),
      m_alphaWindow(view, this)
{}

TavoGraphics::~TavoGraphics()
{
    // The model handed to the document's database goes with the manager; another view of the
    // same drawing keeps its own.
    KtGsModel *model = gsManager ? gsManager->getDBModel() : nullptr;
    // The icons leave their views before the views go with the manager.
    m_ucsIconManager.clear();
    releaseGsManager();
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    KtDbDatabase *db = document ? document->GetDatabase() : nullptr;
    if (db && model && db->gsModel() == model)
        db->setGsModel(nullptr);
    clearSnapshots();
}

TavoViewport *TavoGraphics::activeTavoViewport()
{
    return static_cast<const TavoGraphics *>(this)->activeTavoViewport();
}

ITavoGsView *TavoGraphics::activeTavoGsView()
{
    return static_cast<const TavoGraphics *>(this)->activeTavoGsView();
}

TavoOSnapManager *TavoGraphics::osnapManager()
{
    return static_cast<const TavoGraphics *>(this)->osnapManager();
}

TavoAutoSnapManager *TavoGraphics::autoSnapManager()
{
    return static_cast<const TavoGraphics *>(this)->autoSnapManager();
}

TavoGridSnapManager *TavoGraphics::gridSnapManager()
{
    return static_cast<const TavoGraphics *>(this)->gridSnapManager();
}

AlphaWinStyle *TavoGraphics::alphaWindowStyle()
{
    return static_cast<const TavoGraphics *>(this)->alphaWindowStyle();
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
    return gsManager ? ktgsTavoDeviceOf(gsManager->getGUIDevice()) : nullptr;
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
