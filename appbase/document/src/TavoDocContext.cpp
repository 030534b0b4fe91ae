// The document context's input object and the context manager's switches.

#include "TavoDocContext.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocument.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include "CTavoDwgDoc.h"

namespace {

const wchar_t kNoCoreUserIO[] = L"Fail to initialize core user io object";

CTavoModule *coreUIOModule()
{
    CTavoApp *app = GetTavoAppInternal();
    return app ? app->GetCoreUIOModule() : nullptr;
}

void setWorkingDatabaseOf(KtApDocument *doc)
{
    if (s_pServices)
        s_pServices->setWorkingDatabase(doc ? doc->database() : nullptr);
}

} // namespace

ITavoCoreUIOFactory *TavoDocContext::spSharedCoreUIOFactory = nullptr;

TavoDocContext::TavoDocContext(KtApDocument *doc) : m_pDocument(doc)
{
    if (!createCoreUserIO())
        throw kNoCoreUserIO;
}

TavoDocContext::~TavoDocContext()
{
    if (m_pCoreUserIO)
        m_pCoreUserIO->bindDataExchange(nullptr);
    releaseCoreUserIO();
}

int TavoDocContext::unhandledEventCount(int eventClass) const
{
    return m_pCoreUserIO ? m_pCoreUserIO->unhandledEventCount(eventClass) : -1;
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
    if (CTavoModule *module = coreUIOModule()) {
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
    CTavoModule *module = coreUIOModule();
    if (!module)
        return nullptr;
    auto get = reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(
            module->lookup(TavoCoreUIO::kGetFactoryExport));
    if (get)
        spSharedCoreUIOFactory = get();
    return spSharedCoreUIOFactory;
}

TavoContextManager *TavoContextManager::s_SingleInstance = nullptr;

int TavoContextManager::InitTavoCtxMgr()
{
    if (s_SingleInstance)
        return Tavo::eNotApplicable;
    s_SingleInstance = new TavoContextManager();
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
    return doc && m_pActiveContext && doc->contextPtr() == m_pActiveContext;
}

bool TavoContextManager::switchDocContextTo(KtApDocument *doc)
{
    if (m_lockCount != 0)
        return false;
    setWorkingDatabaseOf(doc);
    if (doc && doc->contextPtr() == m_pActiveContext)
        return true;
    m_pActiveContext = doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
    ITavoAppInterface *app = GetTavoAppInterface();
    if (CTavoCmdLinePalette *palette = app ? app->GetTavoCmdLinePalette() : nullptr)
        palette->BindCmdLineDataSrc(nullptr);
    return true;
}

bool TavoContextManager::noactivateSwitchDocContextTo(KtApDocument *doc)
{
    if (doc && doc->contextPtr() == m_pActiveContext)
        return true;
    setWorkingDatabaseOf(doc);
    m_pActiveContext = doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
    return true;
}

int TavoContextManager::lockDocContext()
{
    return ++m_lockCount;
}

int TavoContextManager::unlockDocContext()
{
    // One release too many must not freeze switching for good.
    int before = m_lockCount.load();
    while (before > 0 && !m_lockCount.compare_exchange_weak(before, before - 1)) {
    }
    return before;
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

ITavoCoreUserIO *GetTavoCoreUIO()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->coreUserIO() : nullptr;
}
