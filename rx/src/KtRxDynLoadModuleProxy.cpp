// The record of one loaded module.
#include "KtRxDynLoadModuleProxy.h"

#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "KtRxString.h"
#include "PvHeap.h"
#include "PvKernel32.h"
#include "PvRxText.h"

#include <cstdint>
#include <cstring>

KTRX_DEFINE_CLASS(KtRxDynLoadModuleProxy, KtRxObject, L"AcRxGenHand", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtRxDynLoadModuleProxy::KtRxDynLoadModuleProxy() = default;

KtRxDynLoadModuleProxy::KtRxDynLoadModuleProxy(void *module) : m_hModule(module) {}

KtRxDynLoadModuleProxy::~KtRxDynLoadModuleProxy()
{
    unloadModule();
    if (m_pHqsData)
        _pvFree(m_pHqsData);
    pvRxFreeText(m_pFileName);
    pvRxFreeText(m_pAppName);
}

KtRxDynLoadModuleProxy *KtRxDynLoadModuleProxy::createRxModuleProxy(void *module)
{
    return new KtRxDynLoadModuleProxy(module);
}

void KtRxDynLoadModuleProxy::setFileName(const wchar_t *fileName)
{
    pvRxFreeText(m_pFileName);
    m_pFileName = pvRxCloneText(fileName);
    // The external-function record shares the text, so it follows the new copy.
    if (m_pHqsData)
        m_pHqsData->fileName = m_pFileName;
}

void KtRxDynLoadModuleProxy::setAppName(const wchar_t *appName)
{
    pvRxFreeText(m_pAppName);
    m_pAppName = pvRxCloneText(appName);
}

unsigned int KtRxDynLoadModuleProxy::loadModule()
{
    if (m_hModule)
        return kLoadOk;
    if (!m_pFileName || !*m_pFileName)
        return kLoadNoFileName;
    // Paths here have no drive part, so the Windows step that makes the module's folder current
    // for the load never applies.
    SetLastError(0);
    m_hModule = LoadLibraryEx(m_pFileName, nullptr, 0);
    if (!m_hModule) {
        const DWORD error = GetLastError();
        return error ? error : kLoadNoFileName;
    }
    m_bOwnsLibrary = true;
    return kLoadOk;
}

void KtRxDynLoadModuleProxy::unloadModule()
{
    if (!m_bOwnsLibrary || !m_hModule)
        return;
    FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

bool KtRxDynLoadModuleProxy::canUnload() const
{
    return !m_bLocked && !m_bInMessage && moduleRefCount() == 0;
}

int KtRxDynLoadModuleProxy::moduleRefCount() const
{
    return __atomic_load_n(&m_refCount, __ATOMIC_SEQ_CST);
}

int KtRxDynLoadModuleProxy::addModuleRef()
{
    return __atomic_add_fetch(&m_refCount, 1, __ATOMIC_SEQ_CST);
}

int KtRxDynLoadModuleProxy::releaseModuleRef()
{
    return __atomic_sub_fetch(&m_refCount, 1, __ATOMIC_SEQ_CST);
}

void *KtRxDynLoadModuleProxy::getSymbolAddr(const char *name) const
{
    if (!m_hModule)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(m_hModule, name));
}

RxHQSAppTableEntryType *KtRxDynLoadModuleProxy::hqsAppData()
{
    if (!m_pHqsData) {
        m_pHqsData =
                static_cast<RxHQSAppTableEntryType *>(_pvMalloc(sizeof(RxHQSAppTableEntryType)));
        if (!m_pHqsData)
            return nullptr;
        std::memset(static_cast<void *>(m_pHqsData), 0, sizeof(RxHQSAppTableEntryType));
        m_pHqsData->fileName = m_pFileName;
        m_pHqsData->module = this;
    }
    return m_pHqsData;
}

bool KtRxDynLoadModuleProxy::sendMessageToApp(KtRx::AppMsgCode message, void *data)
{
    m_bInMessage = true;
    if (message == KtRx::kInitAppMsg) {
        if (RxHQSAppTableEntryType *hqs = hqsAppData())
            hqs->module = this;
    }
    bool accepted = false;
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxObject *linker = registry ? registry->at(L"DynamicLinker") : nullptr;
    if (KtRxDynamicLinkerImp *imp = KtRxDynamicLinkerImp::cast(linker))
        accepted = imp->sendMessageToApp(this, message, data);
    m_bInMessage = false;
    return accepted;
}

static const KtRxDynLoadModuleProxy *otherRecord(const KtRxObject *other)
{
    if (!ktrxIsKindOf(other, KtRxDynLoadModuleProxy::desc()))
        KtRxModuleGlobal::moduleFatalError(int(Tavo::eNotThatKindOfClass));
    return static_cast<const KtRxDynLoadModuleProxy *>(other);
}

bool KtRxDynLoadModuleProxy::isEqualTo(const KtRxObject *other) const
{
    if (!other)
        return false;
    return otherRecord(other)->m_hModule == m_hModule;
}

int KtRxDynLoadModuleProxy::comparedTo(const KtRxObject *other) const
{
    if (!other)
        return KtRx::kGreaterThan;
    const auto mine = reinterpret_cast<std::uintptr_t>(m_hModule);
    const auto theirs = reinterpret_cast<std::uintptr_t>(otherRecord(other)->m_hModule);
    if (mine < theirs)
        return KtRx::kLessThan;
    return mine == theirs ? KtRx::kEqual : KtRx::kGreaterThan;
}

void *KtRxDynLoadModuleProxy::getHRXModuleByName(const wchar_t *name)
{
    if (!name || !*name)
        return nullptr;
    return GetModuleHandle(name);
}

bool KtRxDynLoadModuleProxy::getModuleFileNameByHRXModule(void *module, KtRxString &out)
{
    if (!module)
        return false;
    wchar_t buffer[1024] = {};
    const DWORD written = GetModuleFileName(module, buffer, 1024);
    // The program's pseudo-handle answers 0 on success; every other handle the length written.
    if (written == static_cast<DWORD>(-1) || !buffer[0]) {
        out = L"";
        return false;
    }
    out = buffer;
    return true;
}

void *KtRxDynLoadModuleProxy::getCurrentHRXModule()
{
    return GetModuleHandle(nullptr);
}
