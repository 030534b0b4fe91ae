// Services tied to their module, the kernel services and the base of linker reactors.
#include "KtRxService.h"

#include "KtRxDLinkerReactor.h"
#include "KtRxDictionaryImp.h"
#include "KtRxLinkedList.h"
#include "KtRxMap.h"
#include "KtRxModuleGlobal.h"

KTRX_DEFINE_CLASS(KtRxService, KtRxObject, L"AcRxService", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtRxKernel, KtRxService, L"AcRxKernel", L"AcRxService", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtRxKernelServiceImp, KtRxKernel, L"KtRxKernelServiceImp", L"AcRxKernel", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxDLinkerReactor, KtRxObject, L"AcRxDLinkerReactor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

/// Holds the registering module's record (not owned).
struct KtRxService::SysInfo
{
    KtRxDynLoadModuleProxy *module = nullptr;
};

KtRxService::KtRxService() = default;

KtRxService::~KtRxService()
{
    delete m_pSysInfo;
}

KtRxObject *KtRxService::getSysInfo() const
{
    return m_pSysInfo ? m_pSysInfo->module : nullptr;
}

void KtRxService::setSysInfo(KtRxObject *moduleRecord)
{
    if (!moduleRecord)
        return;
    if (!m_pSysInfo)
        m_pSysInfo = new SysInfo;
    m_pSysInfo->module = KtRxDynLoadModuleProxy::cast(moduleRecord);
}

void KtRxService::addDependency()
{
    KtRxDynLoadModuleProxy *module = m_pSysInfo ? m_pSysInfo->module : nullptr;
    if (!module)
        return;
    if (module->addModuleRef() == 1)
        (void)module->sendMessageToApp(KtRx::kDependencyMsg, this);
}

void KtRxService::removeDependency()
{
    KtRxDynLoadModuleProxy *module = m_pSysInfo ? m_pSysInfo->module : nullptr;
    if (!module)
        return;
    if (module->releaseModuleRef() == 0)
        (void)module->sendMessageToApp(KtRx::kNoDependencyMsg, this);
}

bool KtRxService::unloadable() const
{
    KtRxDynLoadModuleProxy *module = m_pSysInfo ? m_pSysInfo->module : nullptr;
    return !module || module->canUnload();
}

KtRxService::DependencyFunc KtRxService::dependencyFunctionPtr()
{
    return nullptr;
}

void KtRxService::setDependencyFunctionPtr(DependencyFunc) {}

KtRxDictionary *KtRxKernelServiceImp::newKtRxDictionary(bool sorted, bool ignoreCase)
{
    return KtRxDictionaryImp::createDictionary(0, false, sorted, ignoreCase, nullptr);
}

KtRxDictionary *KtRxKernelServiceImp::newKtRxDictionary(unsigned int presetSlots, bool delObjects,
                                                        bool sorted, bool ignoreCase)
{
    return KtRxDictionaryImp::createDictionary(presetSlots, delObjects, sorted, ignoreCase,
                                               nullptr);
}

KtRxDictionary *KtRxKernelServiceImp::newKtRxDictionary(const KtRxClass *filter)
{
    return KtRxDictionaryImp::createDictionary(0, false, false, false, filter);
}

KtRxGenericCollection *KtRxKernelServiceImp::newKtRxGenericCollection()
{
    return new KtRxLinkedList;
}

KtRxGenericCollection *ktrxNewGenericCollection()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDictionary *services =
            registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
    KtRxKernelServiceImp *kernel =
            services ? KtRxKernelServiceImp::cast(services->at(L"KernelServices")) : nullptr;
    if (kernel) {
        if (KtRxGenericCollection *collection = kernel->newKtRxGenericCollection())
            return collection;
    }
    return new KtRxLinkedList;
}

KtRxGenericMap *KtRxKernelServiceImp::newKtRxGenericMap()
{
    return new KtRxMap;
}

void KtRxDLinkerReactor::rxAppWillBeLoaded(const wchar_t *) {}

void KtRxDLinkerReactor::rxAppLoaded(const wchar_t *) {}

void KtRxDLinkerReactor::rxAppLoadAborted(const wchar_t *) {}

void KtRxDLinkerReactor::rxAppWillBeUnloaded(const wchar_t *) {}

void KtRxDLinkerReactor::rxAppUnloaded(const wchar_t *) {}

void KtRxDLinkerReactor::rxAppUnloadAborted(const wchar_t *) {}
