// The document context's members and input state, the context manager's switches, the accessors
// of the active context and the scopes that switch it.

#include "TavoDocContext.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLongTransactionManager.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtEditorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvFiberLibrary.h"
#include "PvKernel32.h"
#include "PvPlotConfigContext.h"
#include "TavoActiveDocument.h"
#include "TavoCommandStore.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoMenuCmdInteraction.h"
#include "TavoPickfirstProc.h"
#include "TavoRuntimeContext.h"
#include "TavoRxContext.h"
#include "TavoScriptInput.h"
#include "TavoTickCount.h"

#include "COrelInternalServicesManager.h"
#include "CTavoDwgDoc.h"
#include "MorvaProduct.h"

namespace {

const wchar_t kNoCoreUserIO[] = L"Fail to initialize core user io object";

TavoDocContext::DimAssocReactorMaker g_docCtxDimAssocMaker = nullptr;
bool g_docCtxOPMVertexDrawn = false;

CTavoModule *docCtxCoreUIOModule()
{
    CTavoApp *app = GetTavoAppInternal();
    return app ? app->GetCoreUIOModule() : nullptr;
}

void docCtxSetWorkingDatabase(KtDbDatabase *db)
{
    if (s_pServices)
        s_pServices->setWorkingDatabase(db);
}

// With no document active, neither a database nor its globals are the working ones.
void docCtxClearWorkingState()
{
    docCtxSetWorkingDatabase(nullptr);
    if (s_pServices)
        s_pServices->setWorkingGlobals(nullptr);
}

void docCtxBindCmdLine(TavoCmdLineDataSrc *source)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (CTavoCmdLinePalette *palette = app ? app->GetTavoCmdLinePalette() : nullptr)
        palette->BindCmdLineDataSrc(source);
}

TavoDocContext *docCtxOf(const KtApDocument *doc)
{
    return doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
}

TavoDocDataContext *docCtxActiveData()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->tavoDocDataContext() : nullptr;
}

KtApDocument *docCtxDocumentOfView(CTavoDwgView *view)
{
    CTavoDwgDoc *doc = view ? view->GetDocument() : nullptr;
    return doc ? doc->GetKtApDocument() : nullptr;
}

CTavoDwgView *docCtxShellActiveView()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *doc = app ? app->ActiveTavoDocument() : nullptr;
    return doc ? doc->GetDwgView() : nullptr;
}

} // namespace

ITavoCoreUIOFactory *TavoDocContext::spSharedCoreUIOFactory = nullptr;

TavoDocContext::TavoDocContext(KtApDocument *doc)
    : m_pDataContext(new TavoDocDataContext(doc)),
      m_pRuntimeContext(new TavoWin32RuntimeContext(doc)),
      m_pLispContext(new TavoRxLispContext(this)),
      m_userInteraction(this),
      m_acquireInput(this),
      m_dragger(this),
      m_snapshotManager(this),
      m_vpMaximizerManager(this)
{
    try {
        // The plot configuration of the document is made by its own library when that is
        // present.
        m_pPickfirstProc = new TavoPickfirstProc(this);
        if (!createCoreUserIO())
            throw kNoCoreUserIO;
        // Typed keys reach the command line through the data context's input editor.
        m_pCoreUserIO->bindDataExchange(&m_pDataContext->inputEditorBlock());
    } catch (...) {
        destroyMembers();
        throw;
    }
}

TavoDocContext::~TavoDocContext()
{
    destroyMembers();
}

void TavoDocContext::destroyMembers()
{
    if (m_pCoreUserIO)
        m_pCoreUserIO->bindDataExchange(nullptr);
    delete m_pDataContext;
    m_pDataContext = nullptr;
    // A fiber suspended inside the input module unwinds through the module's code: every
    // fiber goes before the input object is given back.
    delete m_pRuntimeContext;
    m_pRuntimeContext = nullptr;
    delete m_pRxCmdContext;
    m_pRxCmdContext = nullptr;
    delete m_pLispContext;
    m_pLispContext = nullptr;
    delete m_pPlotConfigContext;
    m_pPlotConfigContext = nullptr;
    if (m_pDimAssocReactor) {
        if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
            editor->removeReactor(m_pDimAssocReactor);
        delete m_pDimAssocReactor;
        m_pDimAssocReactor = nullptr;
    }
    releaseCoreUserIO();
    delete m_pPickfirstProc;
    m_pPickfirstProc = nullptr;
}

void TavoDocContext::setPickfirstProc(TavoPickfirstProc *process)
{
    if (process == m_pPickfirstProc)
        return;
    delete m_pPickfirstProc;
    m_pPickfirstProc = process;
}

KtApDocument *TavoDocContext::document() const
{
    return m_pDataContext ? m_pDataContext->document() : nullptr;
}

bool TavoDocContext::isInAppOrDocContext() const
{
    if (IsInApplicationContext())
        return true;
    return m_pRuntimeContext && m_pRuntimeContext->isInDocContext();
}

bool TavoDocContext::hasUnhandledMiscInput() const
{
    if (!m_pCoreUserIO)
        return false;
    TavoScriptInput *script = scriptInput();
    if (script && script->scriptWorking())
        return true;
    // Only an exchange that consumes tokens has input to give; an idle or suspended one waits
    // for the user like everything else.
    TavoFiberDataExchangeInput *exchange = tavoFDEInput();
    const TavoFiberDataExchangeContext *fde = exchange ? exchange->tavoFDEContext() : nullptr;
    if (fde && fde->curFDEState() == ITavoFiberDataExchangeContext::kRunning)
        return true;
    TavoMenuCmdInteraction *menu = m_userInteraction.tavoMenuCmdInput();
    return menu && menu->hasMenuCmd();
}

bool TavoDocContext::hasUnhandledInput()
{
    if (!m_pCoreUserIO)
        return false;
    if (m_pCoreUserIO->hasPendingEvents())
        return true;
    if (!hasUnhandledMiscInput())
        return false;
    // The reader wakes up and looks at the script, the exchange and the menu.
    TavoCoreUIO::InputEvent wakeUp;
    wakeUp.kind = TavoCoreUIO::kWakeUp;
    wakeUp.x = TavoCoreUIO::kWakeUpMiscInput;
    (void)m_pCoreUserIO->postInputRecord(&wakeUp);
    return true;
}

int TavoDocContext::unhandledEventCount(int eventClass) const
{
    return m_pCoreUserIO ? m_pCoreUserIO->unhandledEventCount(eventClass) : -1;
}

TavoRxCmdContext *TavoDocContext::pushNewRxCmd(KtEdCommand *command)
{
    if (!command)
        return nullptr;
    if (m_pRxCmdContext)
        m_pRxCmdContext->pushNewCmd(command);
    else
        m_pRxCmdContext = new TavoRxCmdContext(command, this);
    return m_pRxCmdContext;
}

TavoRxCmdContext *TavoDocContext::popRxCmd(KtEdCommand **outCmd, bool endLast)
{
    if (!m_pRxCmdContext || m_pRxCmdContext->cmdCount() == 0)
        return nullptr;
    if (endLast && m_pRxCmdContext->cmdCount() == m_pRxCmdContext->lastKtEdCmdIndex())
        m_pRxCmdContext->endLastKtEdCmd();
    KtEdCommand *command = m_pRxCmdContext->popCmd();
    if (outCmd)
        *outCmd = command;
    if (m_pRxCmdContext->cmdCount() == 0) {
        delete m_pRxCmdContext;
        m_pRxCmdContext = nullptr;
        return nullptr;
    }
    return m_pRxCmdContext;
}

bool TavoDocContext::isInCommandRTContext() const
{
    void *current = PvFiberLibrary::KtGetCurrentFiber();
    if (!current)
        return false;
    if (m_pRuntimeContext && current == m_pRuntimeContext->documentRTContext())
        return true;
    return m_pRxCmdContext && current == m_pRxCmdContext->rxRTContext();
}

bool TavoDocContext::fillEventQueue()
{
    AutoProtectFillEventContext guard(this);
    tavoAppCandicateMsgPumper();
    return true;
}

void TavoDocContext::switchBackContext()
{
    KtApDocument *doc = document();
    CTavoDwgDoc *shellDoc = doc ? doc->cDoc() : nullptr;
    if (!shellDoc || shellDoc->readInputInAppRTContext() || !m_pRuntimeContext
        || !m_pRuntimeContext->isInAppContext())
        return;
    if (TavoWin32RuntimeContext *active = GetTavoAppCtxActiveRTContext())
        active->switchBackFromAppContext();
}

KtRxDynLoadModuleProxy *TavoDocContext::rtExternalLispCmdModule() const
{
    void *current = PvFiberLibrary::KtGetCurrentFiber();
    if (current && m_pRxCmdContext && current == m_pRxCmdContext->rxRTContext())
        return m_pRxCmdContext->rtExternalLispCmdModule();
    if (current && m_pLispContext && current == m_pLispContext->rxRTContext())
        return m_pLispContext->rtExternalLispCmdModule();
    return m_pExtLispModule;
}

KtRxDynLoadModuleProxy *TavoDocContext::setRTExternalLispCmdModule(KtRxDynLoadModuleProxy *module)
{
    void *current = PvFiberLibrary::KtGetCurrentFiber();
    if (current && m_pRxCmdContext && current == m_pRxCmdContext->rxRTContext()) {
        (void)m_pRxCmdContext->setRTExternalLispCmdModule(module);
        return nullptr;
    }
    if (current && m_pLispContext && current == m_pLispContext->rxRTContext()) {
        (void)m_pLispContext->setRTExternalLispCmdModule(module);
        return nullptr;
    }
    KtRxDynLoadModuleProxy *former = m_pExtLispModule;
    m_pExtLispModule = module;
    return former;
}

KtEditorReactor *TavoDocContext::dimAssocReactor()
{
    if (!m_pDimAssocReactor && g_docCtxDimAssocMaker) {
        m_pDimAssocReactor = g_docCtxDimAssocMaker();
        KtEditorImp *editor = KtEditorImp::getKtEditorObj();
        if (m_pDimAssocReactor && editor)
            editor->addReactor(m_pDimAssocReactor);
    }
    return m_pDimAssocReactor;
}

void TavoDocContext::registerRefeditMonitorReactor(KtDbDatabaseReactor *reactor)
{
    if (!reactor)
        return;
    // The reactor goes to the database of the current document's long transaction; while no
    // long transaction can be opened it is only kept.
    m_pRefeditReactor = reactor;
    KtApLongTransactionManager *manager = ktapLongTransactionManagerPtr();
    KtApDocManager *documents = ktDocManagerPtr();
    if (!manager || !documents)
        return;
    KtDbObject *transaction = nullptr;
    const KtDbObjectId id = manager->currentLongTransactionFor(documents->curDocument());
    if (ktdbOpenKtDbObject(transaction, id, KtDb::kForRead) != Tavo::eOk)
        return;
    if (KtDbDatabase *db = transaction->database())
        db->addReactor(reactor);
    (void)transaction->close();
}

void TavoDocContext::unRegisterRefeditMonitorReactor(KtDbDatabase *db)
{
    if (!db || !m_pRefeditReactor)
        return;
    db->removeReactor(m_pRefeditReactor);
    delete m_pRefeditReactor;
    m_pRefeditReactor = nullptr;
}

bool TavoDocContext::createCoreUserIO()
{
    if (!m_pCoreUserIO) {
        if (ITavoCoreUIOFactory *factory = _getSharedCoreUIOFactory())
            m_pCoreUserIO = factory->createUserIO(0);
    }
    return m_pCoreUserIO != nullptr;
}

void TavoDocContext::releaseCoreUserIO()
{
    if (!m_pCoreUserIO)
        return;
    // Without the factory the object cannot be given back; it is left alone.
    if (ITavoCoreUIOFactory *factory = _getSharedCoreUIOFactory()) {
        factory->releaseUserIO(m_pCoreUserIO);
        m_pCoreUserIO = nullptr;
    }
}

void TavoDocContext::UninitialSharedData()
{
    if (!spSharedCoreUIOFactory)
        return;
    if (CTavoModule *module = docCtxCoreUIOModule()) {
        auto destroy = reinterpret_cast<PvDestroyTavoCoreUIOFactoryFn>(
                module->lookup(TavoCoreUIO::kDestroyFactoryExport));
        if (destroy)
            destroy(spSharedCoreUIOFactory);
    }
    spSharedCoreUIOFactory = nullptr;
}

ITavoCoreUIOFactory *TavoDocContext::_getSharedCoreUIOFactory()
{
    if (spSharedCoreUIOFactory)
        return spSharedCoreUIOFactory;
    CTavoModule *module = docCtxCoreUIOModule();
    if (!module)
        return nullptr;
    auto get = reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(
            module->lookup(TavoCoreUIO::kGetFactoryExport));
    if (get)
        spSharedCoreUIOFactory = get();
    return spSharedCoreUIOFactory;
}

TavoDocContext::DimAssocReactorMaker
TavoDocContext::setDimAssocReactorMaker(DimAssocReactorMaker maker)
{
    DimAssocReactorMaker former = g_docCtxDimAssocMaker;
    g_docCtxDimAssocMaker = maker;
    return former;
}

TavoContextManager *TavoContextManager::s_SingleInstance = nullptr;

int TavoContextManager::InitTavoCtxMgr()
{
    if (s_SingleInstance)
        return Tavo::eNotApplicable;
    s_SingleInstance = new TavoContextManager();
    if (COrelInternalServicesManager *services =
                s_SingleInstance->m_globalVars.internalServicesManager())
        services->Initialize();
    return Tavo::eOk;
}

void TavoContextManager::DestoryTavoCtxMgr()
{
    if (!s_SingleInstance)
        return;
    s_SingleInstance->m_pActiveContext = nullptr;
    delete s_SingleInstance;
    s_SingleInstance = nullptr;
}

bool TavoContextManager::isActiveDocument(const KtApDocument *doc) const
{
    return doc && m_pActiveContext && docCtxOf(doc) == m_pActiveContext;
}

bool TavoContextManager::switchDocContextTo(KtApDocument *doc)
{
    if (m_lockCount != 0)
        return false;
    if (!doc) {
        m_pActiveContext = nullptr;
        docCtxBindCmdLine(nullptr);
        docCtxClearWorkingState();
        return true;
    }
    docCtxSetWorkingDatabase(doc->database());
    TavoDocContext *context = docCtxOf(doc);
    if (context == m_pActiveContext)
        return true;
    if (m_pActiveContext && m_pActiveContext->tavoDocDataContext())
        m_pActiveContext->tavoDocDataContext()->endDynamicInputBox(false);
    m_pActiveContext = context;
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    if (data)
        data->makeMyselfCurrent();
    docCtxBindCmdLine(data ? data->cmdLineDataSrc() : nullptr);
    return true;
}

bool TavoContextManager::noactivateSwitchDocContextTo(KtApDocument *doc)
{
    if (!doc) {
        m_pActiveContext = nullptr;
        docCtxClearWorkingState();
        return true;
    }
    if (docCtxOf(doc) == m_pActiveContext)
        return true;
    docCtxSetWorkingDatabase(doc->database());
    m_pActiveContext = docCtxOf(doc);
    return true;
}

int TavoContextManager::lockDocContext()
{
    return ++m_lockCount;
}

int TavoContextManager::unlockDocContext()
{
    // One release too many must not freeze switching for good.
    std::int32_t before = m_lockCount.load();
    while (before > 0 && !m_lockCount.compare_exchange_weak(before, before - 1)) {
    }
    return before;
}

TavoDocContextAutoSwitcher::TavoDocContextAutoSwitcher(CTavoDwgView *view)
{
    (void)switchTavoContext(view);
}

TavoDocContextAutoSwitcher::~TavoDocContextAutoSwitcher()
{
    if (!m_bSwitched || !m_pPrevView)
        return;
    // The shell is asked again: the previous view may have gone meanwhile.
    (void)docCtxShellActiveView();
    if (TavoContextManager *manager = GetTavoCtxMgr())
        (void)manager->switchDocContextTo(docCtxDocumentOfView(m_pPrevView));
}

bool TavoDocContextAutoSwitcher::switchTavoContext(CTavoDwgView *view)
{
    if (!view)
        return false;
    m_pPrevView = docCtxShellActiveView();
    TavoContextManager *manager = GetTavoCtxMgr();
    m_bSwitched = m_pPrevView && manager && manager->switchDocContextTo(docCtxDocumentOfView(view));
    return m_bSwitched;
}

TavoDocCtxNoActiveSwitcher::TavoDocCtxNoActiveSwitcher(CTavoDwgView *view)
    : m_pPrevDocument(GetTavoAppCtxActiveKtApDocument())
{
    if (TavoContextManager *manager = GetTavoCtxMgr())
        (void)manager->noactivateSwitchDocContextTo(docCtxDocumentOfView(view));
}

TavoDocCtxNoActiveSwitcher::~TavoDocCtxNoActiveSwitcher()
{
    if (TavoContextManager *manager = GetTavoCtxMgr())
        (void)manager->noactivateSwitchDocContextTo(m_pPrevDocument);
}

Tavo::ErrorStatus InitTavoAppCtx()
{
    if (GetTavoCtxMgr())
        return Tavo::eNotApplicable;
    (void)TavoContextManager::InitTavoCtxMgr();
    ITavoAppInterface *app = GetTavoAppInterface();
    if (void *services = app ? app->GetTavoHostAppService() : nullptr)
        (void)ktdbSetHostApplicationServices(static_cast<KtDbHostApplicationServices *>(services));
    (void)TavoCommandStoreImpl::InitialInstance();
    return Tavo::eOk;
}

void DestroyTavoAppCtx()
{
    TavoCommandStoreImpl::DestroyInstance();
    TavoDocContext::UninitialSharedData();
    TavoContextManager::DestoryTavoCtxMgr();
}

TavoGlobalVars *tavoGetGlobalVars()
{
    TavoContextManager *manager = GetTavoCtxMgr();
    return manager ? manager->globalVars() : nullptr;
}

TavoContextManager *GetTavoCtxMgr()
{
    return TavoContextManager::s_SingleInstance;
}

TavoContextManager *GetTavoAppCtxManager()
{
    return TavoContextManager::s_SingleInstance;
}

TavoDocContext *GetTavoAppCtxActiveDocContext()
{
    TavoContextManager *manager = GetTavoCtxMgr();
    return manager ? manager->activeDocContext() : nullptr;
}

KtApDocument *GetTavoAppCtxActiveKtApDocument()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->document() : nullptr;
}

TavoWin32RuntimeContext *GetTavoAppCtxActiveRTContext()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->tavoRuntimeContext() : nullptr;
}

TavoCmdLineDataSrc *GetTavoCmdLineDataSrc()
{
    TavoDocDataContext *data = docCtxActiveData();
    return data ? data->cmdLineDataSrc() : nullptr;
}

ITavoCoreUserIO *GetTavoCoreUIO()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->coreUserIO() : nullptr;
}

TavoAcquireInput *tavoGetAcquireInput(TavoDocContext *context)
{
    return context ? context->acquireInput() : nullptr;
}

TavoGraphics *GetActiveGraphics()
{
    if (TavoActiveDocument *document = tavoActiveDocument()) {
        if (TavoGraphics *graphics = document->graphics())
            return graphics;
    }
    TavoDocDataContext *data = docCtxActiveData();
    return data ? data->graphics() : nullptr;
}

TavoGraphics *tavoGetActiveGraphics()
{
    return GetActiveGraphics();
}

std::uint16_t tavoSetInCmd(std::uint16_t flags, bool force)
{
    TavoDocDataContext *data = docCtxActiveData();
    TavoDocData *docData = data ? data->docData() : nullptr;
    if (!docData)
        return 0;
    const std::uint16_t before = docData->cmdInProgFlags();
    docData->setCmdInProgFlags(flags, force);
    return before;
}

const TavoSelectSet *GetActiveSelectionSet()
{
    return GetActiveSelectionSetNoConst();
}

const TavoSelectSet *GetActiveSelectionSet(TavoDocContext *context)
{
    return GetActiveSelectionSetNoConst(context);
}

TavoSelectSet *GetActiveSelectionSetNoConst()
{
    return GetActiveSelectionSetNoConst(GetTavoAppCtxActiveDocContext());
}

TavoSelectSet *GetActiveSelectionSetNoConst(TavoDocContext *context)
{
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    return data ? data->selectionSet() : nullptr;
}

TavoRxCmdContext *GetActiveRxCmdContext()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->rxCmdContext() : nullptr;
}

TavoFiberDataExchangeContext *GetActiveFiberDataExchangeInputContext()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? ktedGetFDEContextByDocContext(context) : nullptr;
}

TavoFDEUserInteraction *tavoFDEUserInteraction(TavoDocContext *context)
{
    if (!context)
        context = GetTavoAppCtxActiveDocContext();
    return context ? context->userInteraction() : nullptr;
}

TavoLispExprInput *tavoLispExprInput(TavoDocContext *context)
{
    TavoFDEUserInteraction *interaction = tavoFDEUserInteraction(context);
    return interaction ? interaction->tavoLispExprInput() : nullptr;
}

TavoMenuCmdInteraction *tavoMenuCmdInteraction(TavoDocContext *context)
{
    TavoFDEUserInteraction *interaction = tavoFDEUserInteraction(context);
    return interaction ? interaction->tavoMenuCmdInput() : nullptr;
}

TavoScriptInput *tavoGetActiveScriptInput()
{
    return tavoGetScriptInput(GetTavoAppCtxActiveDocContext());
}

ITavoScriptInput *tavoGetActiveScriptInputInterface()
{
    return tavoGetActiveScriptInput();
}

TavoScriptInput *tavoGetScriptInput(TavoDocContext *context)
{
    return context ? context->scriptInput() : nullptr;
}

KtGsView *tavoGetActiveGsView()
{
    TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->activeGsView() : nullptr;
}

TavoDocData *ktedDocDataByDocContext(TavoDocContext *context)
{
    TavoDocDataContext *data = ktedGetActiveDocDataContext(context);
    return data ? data->docData() : nullptr;
}

TavoDocDataContext *ktedGetActiveDocDataContext(TavoDocContext *context)
{
    return context ? context->tavoDocDataContext() : nullptr;
}

TavoUserInteraction *ktedGetActiveUserInteraction(TavoDocContext *context)
{
    return context ? context->userInteraction() : nullptr;
}

KtDbDatabase *tavoGetCurrentDatabase()
{
    return tavoGetCurrentDatabase(GetTavoAppCtxActiveDocContext());
}

KtDbDatabase *tavoGetCurrentDatabase(TavoDocContext *context)
{
    TavoDocDataContext *data = ktedGetActiveDocDataContext(context);
    return data ? data->currentDatabase() : nullptr;
}

void tavoSetCurrentDatabase(KtDbDatabase *db)
{
    if (TavoDocDataContext *data = docCtxActiveData())
        data->setCurrentDatabase(db);
}

TavoViewport *tavoGetActiveViewport()
{
    TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

TavoDocData *ktedDocDataById(const KtDbObjectId &id)
{
    TavoDocDataContext *data = docCtxActiveData();
    if (!data || !data->currentDatabase() || id.database() != data->currentDatabase())
        return nullptr;
    return data->docData();
}

void tavoEndDynamicInputBox(bool flag)
{
    if (TavoDocDataContext *data = docCtxActiveData())
        data->endDynamicInputBox(flag);
}

void tavoStartDynamicInputBox(void *window, bool flag, int x, int y)
{
    if (TavoDocDataContext *data = docCtxActiveData())
        data->startDynamicInputBox(window, flag, x, y);
}

void *tavoGetDynamicInputBox()
{
    TavoDocDataContext *data = docCtxActiveData();
    return data ? data->dynamicInputBox() : nullptr;
}

void *tavoGetInplaceInputBox()
{
    TavoDocDataContext *data = docCtxActiveData();
    return data ? data->inPlaceInputBox() : nullptr;
}

void tavoAppCandicateMsgPumper()
{
    CTavoApp *app = GetTavoAppInternal();
    if (!app || !app->GetMainWnd())
        return;
    app->candidateMsgPumper();
    TavoDocDataContext *data = docCtxActiveData();
    if (TavoDocData *docData = data ? data->docData() : nullptr)
        docData->setLastMsgPumpTime(std::uint32_t(tavoTickCount()));
}

IMorvaProduct *morvaGetProduct()
{
    return tavoGetProduct();
}

std::uint32_t morvaGetCursorColor()
{
    TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->cursorColor() : 0xFFFFFF;
}

void drawOPMVertex(ITavoShortTermDrawable *drawable)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    (void)graphics->addShortTermDrawable(drawable);
    graphics->repairScreenRect(nullptr);
    graphics->drawCursor();
    g_docCtxOPMVertexDrawn = true;
}

void undrawOPMVertex(ITavoShortTermDrawable *drawable)
{
    if (!g_docCtxOPMVertexDrawn)
        return;
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    graphics->removeShortTermDrawable(drawable);
    graphics->repairScreenRect(nullptr);
    graphics->drawCursor();
    g_docCtxOPMVertexDrawn = false;
}

KtEditorReactor *getDimAssocReactor()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->dimAssocReactor() : nullptr;
}
