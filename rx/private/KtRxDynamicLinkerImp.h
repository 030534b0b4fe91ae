// Not public: for the libraries of this tree and tests that link PvRxPrivate.
// The dynamic linker: module dictionary, unload queue, reactors and the load/unload protocols.
#pragma once

#include "KtArray.h"
#include "KtRxDynamicLinker.h"

#include <string>
#include <vector>

class KtRxDictionary;
class KtRxDictionaryIterator;
class KtRxLinkedList;
class KtRxString;

/// The one linker of the process, made by the runtime system's start-up. Modules are keyed by
/// their file name with extension, without folder and without regard to case.
class PVRX_EXPORT KtRxDynamicLinkerImp : public KtRxDynamicLinker
{
public:
    KTRX_DECLARE_CLASS(KtRxDynamicLinkerImp)

    /// The ids of the linker's messages in the string module "PvRxRes.dll"; each has a built-in
    /// text for when the module does not supply one. The text's "%s" is the module's path.
    enum MessageId : unsigned int {
        kMsgUnableToLoad = 1001,  ///< the load failed (follows the reason's own message)
        kMsgAlreadyLoaded = 1002, ///< a command loads a module that is loaded
        kMsgWrongVersion = 1003,  ///< no "ktrxGetApiVersion", or not KTRX_API_VERSION
        kMsgNoEntryPoint = 1004,  ///< no "ktrxEntryPoint"
        kMsgCannotUnload = 1005,  ///< the module is locked or in a message
        kMsgInvalidModule = 1006, ///< the loader says the file is not a library
        kMsgLoaded = 1007,        ///< the module passed its checks
        kMsgNotFound = 1008       ///< the loader found neither the module nor one it needs
    };

    KtRxDynamicLinkerImp();
    /// Deletes every record but the runtime library's own, freeing the libraries they loaded,
    /// without messages or notices.
    ~KtRxDynamicLinkerImp() override;
    KtRxDynamicLinkerImp(const KtRxDynamicLinkerImp &) = delete;
    KtRxDynamicLinkerImp &operator=(const KtRxDynamicLinkerImp &) = delete;

    void *getSymbolAddress(const wchar_t *serviceName, const char *symbol) override;
    void *getSymbolAddress(const wchar_t *serviceName, const wchar_t *symbol) override;
    /// Modules of the list are found through the host's file search and accepted only from the
    /// program's folder and the configured support folders; names with ".." are refused.
    bool initListedModules(const wchar_t *listFileName) override;
    bool loadModule(const wchar_t *fileName, bool printMessages, bool asCommand) override;
    bool loadApp(const wchar_t *appName, TavoApp::LoadReasons reasons, bool printMessages,
                 bool asCommand) override;
    KtRxObject *registerService(const wchar_t *name, KtRxService *service) override;
    bool unloadModule(const wchar_t *fileName, bool asCommand) override;
    bool unloadApp(const wchar_t *appName, bool asCommand) override;
    void addReactor(KtRxDLinkerReactor *reactor) override;
    void removeReactor(KtRxDLinkerReactor *reactor) override;
    bool isApplicationLocked(const wchar_t *fileName) override;
    bool lockApplication(void *appId) override;
    bool unlockApplication(void *appId) override;
    bool isAppMDIAware(const wchar_t *fileName) override;
    bool registerAppMDIAware(void *appId) override;
    bool registerAppNotMDIAware(void *appId) override;
    bool isAppBusy(const wchar_t *fileName) override;
    void setAppBusy(const wchar_t *fileName, bool busy) override;
    const wchar_t *ProductKey() override;
    unsigned int ProductLcid() override;

    /// False for a null record, reasons it does not share, a disabled or a managed record.
    virtual bool loadApp(TavoAppInfo *app, TavoApp::LoadReasons reasons, bool printMessages,
                         bool asCommand);
    virtual bool isModuleLoaded(const wchar_t *fileName);
    /// Calls the module's entry point, guarded; true when it answered 0.
    virtual bool sendMessageToApp(KtRxDynLoadModuleProxy *record, KtRx::AppMsgCode message,
                                  void *argument);
    virtual bool sendMessageToApp(const wchar_t *serviceName, KtRx::AppMsgCode message,
                                  void *argument);
    /// Answers are ignored.
    virtual void sendMessageToAllApp(KtRx::AppMsgCode message, void *argument);
    /// Appends every record in dictionary order; the array is not emptied first.
    virtual void getLoadedModules(KtArray<const KtRxDynLoadModuleProxy *> &records);

    void addDbAppAware(KtRxDLinkerReactor *reactor);
    void removeDbAppAware(KtRxDLinkerReactor *reactor);
    /// The record keyed by the name's file part; null when missing, or a fatal error when
    /// failIfMissing is set.
    KtRxDynLoadModuleProxy *findRxModuleProxyByModuleName(const wchar_t *fileName,
                                                          bool failIfMissing);
    KtRxDynLoadModuleProxy *findRxModuleProxyByAppName(const wchar_t *appName);
    KtRxDynLoadModuleProxy *findRxModuleProxyByHRXMod(void *module);
    int loadedModuleCount() const;
    /// eOk with a new iterator the caller deletes; eInvalidInput without a dictionary.
    Tavo::ErrorStatus newIterator(KtRxDictionaryIterator *&iterator);
    static RxHQSAppTableEntryType *setCurHqsData(RxHQSAppTableEntryType *data);
    static RxHQSAppTableEntryType *getCurHqsData();
    /// The local path of a remote name, or the name itself; false when the fetch fails or there
    /// are no host services.
    bool handleRemoteURL(KtRxString &out, const wchar_t *name);

    void sendBeginKrxLoading(const wchar_t *fileName);
    void sendEndKrxLoading(const wchar_t *fileName);
    void sendAbortKrxLoading(const wchar_t *fileName);
    void sendBeginKrxUnloading(const wchar_t *fileName);
    void sendEndKrxUnloading(const wchar_t *fileName);
    void sendAbortKrxUnloading(const wchar_t *fileName);
    void beginUnloadKrxModule();
    void endUnloadKrxModule();
    bool doPhysicalUnload() const;
    void notifyKrxUnloadingToEdSys(KtRxDynLoadModuleProxy *record);
    /// True when at least one loaded module is not MDI aware.
    bool hasNoMDIAwareModule();
    void cleanUp();

    /// The support folders from which module lists may load, separated by ';' (backslashes
    /// count as '/'). Until set, the support path of the configuration store
    /// ("Config\MORVASEARCHPATH" of the current profile) is used; null returns to it.
    void setSupportFolders(const wchar_t *pathList);

    /// Whether a module may be loaded from path: its folder is the program's folder or one of
    /// the support folders, and it has no ".." component. Listed modules and modules loaded by
    /// name are both held to it.
    bool isAllowedModulePath(const wchar_t *path);

    /// The folders last set by setSupportFolders; empty when none are set.
    const std::vector<std::wstring> &supportFolders() const { return m_supportFolders; }

    /// The runtime library's own record.
    static KtRxDynLoadModuleProxy *mySelf();

private:
    bool resolveName(KtRxString &out, const wchar_t *name);
    KtRxDynLoadModuleProxy *verifyModule(const wchar_t *path, bool printMessages, bool asCommand);
    bool startKrxLoadProtocol(KtRxDynLoadModuleProxy *record, bool printMessages);
    bool startKrxUnloadProtocol(KtRxDynLoadModuleProxy *record, bool force);
    void physicallyUnloadModulesInQueueOrder();
    void unloadRegistedServices(KtRxDynLoadModuleProxy *record);
    bool loadStarupApps();

    KtRxDictionary *m_pModules;
    KtArray<KtRxDynLoadModuleProxy *> m_unloadQueue;
    KtArray<KtRxDLinkerReactor *> m_reactors;
    void *m_hCurrentModule;
    int m_unloadDepth = 0;
    std::vector<std::wstring> m_supportFolders;
    bool m_bSupportFoldersSet = false;
};

/// The text of a message id of the string module "PvRxRes.dll": false (text cut to size - 1)
/// when it does not fit; an empty text without the module.
PVRX_EXPORT bool PvRxGetResString(unsigned int id, wchar_t *buffer, int size);
