// The interface of the dynamic linker, found in the system registry under "DynamicLinker".
#pragma once

#include "KtRxDLinkerReactor.h"
#include "KtRxService.h"
#include "TavoAppInfo.h"

/// Loads and unloads plug-in modules, keeps their services and tells reactors about both.
/// The application id is the KtRxDynLoadModuleProxy a module received with message 1.
class PVRX_EXPORT KtRxDynamicLinker : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxDynamicLinker)

    /// The symbol in the module that registered the service; null when there is none.
    virtual void *getSymbolAddress(const wchar_t *serviceName, const char *symbol) = 0;
    /// Ordinal lookup: null for pointers above 0xFFFF, and the module layer has no ordinals.
    virtual void *getSymbolAddress(const wchar_t *serviceName, const wchar_t *symbol) = 0;
    /// Loads the start-up applications, then every module named in the list file.
    virtual bool initListedModules(const wchar_t *listFileName) = 0;
    /// Loads and initialises a module, or adds a reference to a loaded one.
    virtual bool loadModule(const wchar_t *fileName, bool printMessages, bool asCommand) = 0;
    virtual bool loadApp(const wchar_t *appName, TavoApp::LoadReasons reasons, bool printMessages,
                         bool asCommand) = 0;
    /// Registers the service for the current module; always null.
    virtual KtRxObject *registerService(const wchar_t *name, KtRxService *service) = 0;
    /// Releases a reference; unloads the module when none is left.
    virtual bool unloadModule(const wchar_t *fileName, bool asCommand) = 0;
    virtual bool unloadApp(const wchar_t *appName, bool asCommand) = 0;
    virtual void addReactor(KtRxDLinkerReactor *reactor) = 0;
    virtual void removeReactor(KtRxDLinkerReactor *reactor) = 0;
    virtual bool isApplicationLocked(const wchar_t *fileName) = 0;
    virtual bool lockApplication(void *appId) = 0;
    virtual bool unlockApplication(void *appId) = 0;
    /// True for a module that is not loaded.
    virtual bool isAppMDIAware(const wchar_t *fileName) = 0;
    virtual bool registerAppMDIAware(void *appId) = 0;
    virtual bool registerAppNotMDIAware(void *appId) = 0;
    /// True for a module that is not loaded.
    virtual bool isAppBusy(const wchar_t *fileName) = 0;
    virtual void setAppBusy(const wchar_t *fileName, bool busy) = 0;
    /// The host's registry root key; null without host services.
    virtual const wchar_t *ProductKey() = 0;
    virtual unsigned int ProductLcid() = 0;
};
