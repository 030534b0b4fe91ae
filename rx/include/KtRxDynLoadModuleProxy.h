// The record of one loaded module: handle, names, reference count and the linker's flags.
#pragma once

#include "KtRxObject.h"

class KtRxDynLoadModuleProxy;
class KtRxString;
struct resbuf;

namespace KtRx {
/// Application messages delivered to a plug-in's "ktrxEntryPoint".
enum AppMsgCode : int {
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 7,
    kEndMsg = 8,
    kQuitMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11
};

/// The entry point's answer: 0 accepts, anything else refuses.
enum AppRetCode : int { kRetOK = 0, kRetError = 3 };
} // namespace KtRx

/// A module's record for the application's external-function interface. The fields between the
/// file name and the module belong to that interface; the runtime system only creates the
/// record and fills the file name and the module.
struct RxHQSAppTableEntryType
{
    const wchar_t *fileName; ///< the module record's own file name, not a copy
    int functionCode;
    int callDepth;
    resbuf *arguments;
    KtRxDynLoadModuleProxy *module;
    resbuf *result;
    int resultType;
};

/// Stands for one loaded module. Plug-ins receive a pointer to their record as application id
/// with the initialise message and hand it back to lock themselves or declare MDI awareness.
class PVRX_EXPORT KtRxDynLoadModuleProxy : public KtRxObject, public KtBaseClassWithNew
{
public:
    KTRX_DECLARE_CLASS(KtRxDynLoadModuleProxy)

    KtRxDynLoadModuleProxy();
    /// A record for a module that is loaded already; the record does not own the library.
    explicit KtRxDynLoadModuleProxy(void *module);
    /// Frees the library only when this record loaded it.
    ~KtRxDynLoadModuleProxy() override;
    KtRxDynLoadModuleProxy(const KtRxDynLoadModuleProxy &) = delete;
    KtRxDynLoadModuleProxy &operator=(const KtRxDynLoadModuleProxy &) = delete;

    static KtRxDynLoadModuleProxy *createRxModuleProxy(void *module);

    /// Replace the owned copy; null stores null.
    void setFileName(const wchar_t *fileName);
    void setAppName(const wchar_t *appName);

    const wchar_t *fileName() const { return m_pFileName; }

    const wchar_t *appName() const { return m_pAppName; }

    void *moduleHandle() const { return m_hModule; }

    /// The answers of loadModule besides the loader's other error codes.
    enum LoadCode : unsigned int {
        kLoadOk = 0,
        kLoadModuleNotFound = 126,    ///< the loader's code: the module or one it needs is missing
        kLoadBadImage = 193,          ///< the loader's code: the file is not a library
        kLoadNoFileName = 0xFFFFFFFFu ///< also when the loader gives no code
    };

    /// Loads the library named by the file name: kLoadOk on success or when a handle is present
    /// already, kLoadNoFileName without a file name, else the loader's error code.
    unsigned int loadModule();
    /// Frees the library when this record loaded it; the handle becomes null.
    void unloadModule();
    /// Not locked, not in a message and no references.
    bool canUnload() const;
    int moduleRefCount() const;
    int addModuleRef();
    int releaseModuleRef();
    /// Null without a handle or when the symbol is missing.
    void *getSymbolAddr(const char *name) const;
    /// Created on the first call; the same record afterwards.
    RxHQSAppTableEntryType *hqsAppData();
    /// Delivers the message through the dynamic linker; true when the entry point answered 0.
    bool sendMessageToApp(KtRx::AppMsgCode message, void *data);

    /// Same module handle; null gives false; another class is a fatal error.
    bool isEqualTo(const KtRxObject *other) const override;
    /// By the unsigned order of the handles; null is less; another class is a fatal error.
    int comparedTo(const KtRxObject *other) const override;

    /// Null for a null or empty name, else the handle of that loaded module or null.
    static void *getHRXModuleByName(const wchar_t *name);
    /// The module's path into out; false and an empty string when there is none.
    static bool getModuleFileNameByHRXModule(void *module, KtRxString &out);
    /// The main program's handle.
    static void *getCurrentHRXModule();

    bool isLocked() const { return m_bLocked; }

    void setLocked(bool locked) { m_bLocked = locked; }

    bool isInMessage() const { return m_bInMessage; }

    void setInMessage(bool inMessage) { m_bInMessage = inMessage; }

    bool isMDIAware() const { return m_bMDIAware; }

    void setMDIAware(bool aware) { m_bMDIAware = aware; }

    bool ownsLibrary() const { return m_bOwnsLibrary; }

    bool isBusy() const { return m_bBusy; }

    void setBusy(bool busy) { m_bBusy = busy; }

    /// True while the initialise message is delivered; classes created then belong to the
    /// module.
    bool isInitialising() const { return m_bInitialising; }

    void setInitialising(bool initialising) { m_bInitialising = initialising; }

private:
    RxHQSAppTableEntryType *m_pHqsData = nullptr;
    void *m_hModule = nullptr;
    wchar_t *m_pFileName = nullptr;
    wchar_t *m_pAppName = nullptr;
    int m_refCount = 0;
    bool m_bLocked = false;
    bool m_bInMessage = false;
    bool m_bMDIAware = false;
    bool m_bOwnsLibrary = false;
    bool m_bBusy = false;
    bool m_bInitialising = false;
};
