// Free functions that forward to the dynamic linker found in the system registry.
#include "KtRxDLinkerFunctions.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvHeap.h"
#include "PvRxText.h"

#include <cwchar>

namespace {

KtRxDynamicLinkerImp *linker()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
}

} // namespace

bool ktrxLoadModule(const wchar_t *fileName, bool printMessages, bool asCommand)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->loadModule(fileName, printMessages, asCommand);
}

bool ktrxLoadApp(const wchar_t *appName, bool printMessages)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->loadApp(appName, TavoApp::kOnLoadRequest, printMessages, false);
}

bool ktrxUnloadModule(const wchar_t *fileName, bool asCommand)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->unloadModule(fileName, asCommand);
}

bool ktrxUnloadApp(const wchar_t *appName, bool asCommand)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->unloadApp(appName, asCommand);
}

KtArray<wchar_t *> *ktrxLoadedApps()
{
    auto *names = new KtArray<wchar_t *>(0, 8);
    KtRxDynamicLinkerImp *l = linker();
    if (!l)
        return names;
    KtArray<const KtRxDynLoadModuleProxy *> records;
    l->getLoadedModules(records);
    for (int i = 0; i < records.logicalLength(); ++i) {
        if (!records[i]->fileName())
            continue;
        auto *buffer = static_cast<wchar_t *>(_pvMalloc(1024 * sizeof(wchar_t)));
        if (!buffer)
            continue;
        const std::wstring name = pvRxModuleKey(records[i]->fileName());
        const std::size_t length = name.size() < 1023 ? name.size() : 1023;
        std::wmemcpy(buffer, name.c_str(), length);
        buffer[length] = L'\0';
        names->append(buffer);
    }
    return names;
}

bool ktrxAppIsLoaded(const wchar_t *fileName)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->findRxModuleProxyByModuleName(fileName, false) != nullptr;
}

const wchar_t *ktrxProductKey()
{
    return s_pServices ? s_pServices->getRegistryProductRootKey() : nullptr;
}

const wchar_t *ktrxVuzoduDEDRegistryKey()
{
    static wchar_t key[64] = {};
    return key;
}

unsigned int ktrxProductLCID()
{
    return s_pServices ? s_pServices->getRegistryProductLCID() : 0;
}

int ktrxRegisterApp(TavoApp::LoadReasons reasons, const wchar_t *appName, bool flag)
{
    if (!appName || !*appName)
        return 1;
    TavoAppInfo app;
    app.setAppName(appName);
    app.setLoadReason(reasons);
    return app.writeToRegistry(flag, false) > 0 ? 9 : 0;
}

int ktrxUnregisterApp(const wchar_t *appName, bool flag)
{
    if (!appName || !*appName)
        return 1;
    TavoAppInfo app;
    app.setAppName(appName);
    const int status = app.delFromRegistry(flag);
    return status == 0 || status == 3 ? status : 9;
}

void *ktrxGetServiceSymbolAddr(const wchar_t *serviceName, const char *symbol)
{
    KtRxDynamicLinkerImp *l = linker();
    return l ? l->getSymbolAddress(serviceName, symbol) : nullptr;
}

KtRxService *ktrxRegisterService(const wchar_t *serviceName)
{
    auto *service = new KtRxService;
    if (KtRxDynamicLinkerImp *l = linker())
        (void)l->registerService(serviceName, service);
    return service;
}

bool ktrxServiceIsRegistered(const wchar_t *serviceName)
{
    if (!serviceName || !*serviceName)
        return false;
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDictionary *services =
            registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
    return services && services->has(serviceName);
}

bool ktrxLockApplication(void *appId)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->lockApplication(appId);
}

bool ktrxUnlockApplication(void *appId)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->unlockApplication(appId);
}

bool ktrxApplicationIsLocked(const wchar_t *fileName)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->isApplicationLocked(fileName);
}

bool ktrxIsAppMDIAware(const wchar_t *fileName)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->isAppMDIAware(fileName);
}

bool ktrxRegisterAppMDIAware(void *appId)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->registerAppMDIAware(appId);
}

bool ktrxRegisterAppNotMDIAware(void *appId)
{
    KtRxDynamicLinkerImp *l = linker();
    return l && l->registerAppNotMDIAware(appId);
}
