// The registry of libraries loaded by name at run time: internal, command, resource and plug-in
// modules.
#pragma once

#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

class ITavoCmdApplication;
class KtRxDictionary;
class KtRxDynamicLinker;

/// The interface of a loaded module handed out by the manager; each operation forwards to the
/// module object.
class PVAPPBASE_EXPORT ITavoDynLoadedModule
{
public:
    virtual const wchar_t *moduleName() = 0;
    virtual const wchar_t *moduleFullPath() = 0;
    virtual HINSTANCE moduleInstance() = 0;
    virtual long sendMessage(int message, void *first, void *second) = 0;
    virtual FARPROC getProcEntry(const char *name) = 0;
    virtual bool isKRXModule() = 0;
    virtual bool isBuildInCmdModule() = 0;
    virtual bool isResourceModule() = 0;

protected:
    // The manager owns the module objects.
    ~ITavoDynLoadedModule() = default;
};

/// A module of the internal kind (a plain library whose exports are looked up by name) and the
/// base of the other kinds. The manager loads and frees the library of this kind itself.
class PVAPPBASE_EXPORT TavoDynLoadedWindowsModule : public KtRxObject, public ITavoDynLoadedModule
{
public:
    KTRX_DECLARE_CLASS(TavoDynLoadedWindowsModule)

    /// Copies the name (an empty one is not stored). The manager always passes true.
    TavoDynLoadedWindowsModule(const wchar_t *name, bool flag);
    /// Frees a library still held.
    ~TavoDynLoadedWindowsModule() override;
    TavoDynLoadedWindowsModule(const TavoDynLoadedWindowsModule &) = delete;
    TavoDynLoadedWindowsModule &operator=(const TavoDynLoadedWindowsModule &) = delete;

    /// Whether loading may go on; true here.
    virtual bool preLoad();
    /// True when it loaded the library itself; false here (the manager loads it).
    virtual bool subLoad();
    /// Whether unloading may go on; true here.
    virtual bool preUnload();
    /// True when it freed the library itself; false here (the manager frees it).
    virtual bool subUnload();
    /// 0 here.
    long sendMessage(int message, void *first, void *second) override;
    /// Null when no name is stored.
    const wchar_t *moduleName() override;
    /// Completed on first request: a full-path name is the path (the name becomes its last
    /// component); otherwise the program's folder followed by the name.
    const wchar_t *moduleFullPath() override;
    HINSTANCE moduleInstance() override;
    /// The export of that 8-bit name; null for a null or empty name or without an instance.
    FARPROC getProcEntry(const char *name) override;
    bool isKRXModule() override;
    bool isBuildInCmdModule() override;
    bool isResourceModule() override;

    /// True when the name holds a path separator ("\" or "/") after its first character.
    bool isFullPathName() const;

    ITavoDynLoadedModule *getTavoDynModuleInterface() { return this; }

    bool flag() const { return m_flag; }

    unsigned char loadCount() const { return m_loadCount; }

    /// Raised once by a successful load.
    void increaseLoadCount();
    /// Lowered by an unload; answers the count before it.
    unsigned char decreaseLoadCount();

    void setModuleInstance(HINSTANCE instance) { m_hInstance = instance; }

    /// Frees the library when one is held and clears the instance.
    void freeModuleInstance();
    /// Loads the library by the full path once it is completed, else by the name.
    HINSTANCE loadLibrary() const;

protected:
    HINSTANCE m_hInstance = nullptr;
    wchar_t *m_pName = nullptr;
    wchar_t *m_pFullPath = nullptr;
    bool m_flag;
    unsigned char m_loadCount = 0;
};

/// A command module: a library that adds built-in commands through its application object.
class PVAPPBASE_EXPORT TavoDynLoadedCmdModule : public TavoDynLoadedWindowsModule
{
public:
    KTRX_DECLARE_CLASS(TavoDynLoadedCmdModule)

    TavoDynLoadedCmdModule(const wchar_t *name, bool flag);

    /// Loads the library, takes its application, initialises it and registers its commands.
    /// Always true; without an instance afterwards the load has failed.
    bool subLoad() override;
    /// Unregisters the application's commands and uninitialises it; true.
    bool preUnload() override;
    /// Frees the library; true.
    bool subUnload() override;
    /// The application's answer; 0 without one.
    long sendMessage(int message, void *first, void *second) override;
    bool isBuildInCmdModule() override;

    ITavoCmdApplication *application() const { return m_pApp; }

private:
    void dropLibrary();

    ITavoCmdApplication *m_pApp = nullptr;
    FARPROC m_entry = nullptr;
};

/// A string-table module, loaded from the resource folder first.
class PVAPPBASE_EXPORT TavoDynLoadedResModule : public TavoDynLoadedWindowsModule
{
public:
    KTRX_DECLARE_CLASS(TavoDynLoadedResModule)

    TavoDynLoadedResModule(const wchar_t *name, bool flag);

    /// True when the string module was loaded.
    bool subLoad() override;
    /// The stored full path, never completed: null unless set.
    const wchar_t *moduleFullPath() override;
    bool isResourceModule() override;
};

/// A plug-in module, loaded and unloaded through the dynamic linker.
class PVAPPBASE_EXPORT TavoDynLoadedKRXModule : public TavoDynLoadedWindowsModule
{
public:
    KTRX_DECLARE_CLASS(TavoDynLoadedKRXModule)

    /// Takes the dynamic linker of the system registry.
    TavoDynLoadedKRXModule(const wchar_t *name, bool flag);
    /// Leaves the library to the linker.
    ~TavoDynLoadedKRXModule() override;

    /// Asks the linker to load the module from its full path; true in every case.
    bool subLoad() override;
    /// Asks the linker to unload it; true in every case.
    bool subUnload() override;
    bool isKRXModule() override;

private:
    KtRxDynamicLinker *m_pLinker = nullptr;
};

/// The module manager's interface. Loads answer whether the module is loaded afterwards; a name
/// already registered loads nothing again.
class PVAPPBASE_EXPORT ITavoDynModuleManager
{
public:
    virtual bool loadKrxModule(const wchar_t *name) = 0;
    virtual void unloadKrxModule(const wchar_t *name) = 0;
    virtual bool isKrxModuleLoaded(const wchar_t *name) = 0;
    virtual bool loadBuildInCmdModule(const wchar_t *name) = 0;
    virtual bool isBuildInCmdModuleLoaded(const wchar_t *name) = 0;
    virtual bool loadResourceModule(const wchar_t *name) = 0;
    virtual void unloadResourceModule(const wchar_t *name) = 0;
    virtual bool isResourceModuleLoaded(const wchar_t *name) = 0;
    virtual bool isModuleLoaded(const wchar_t *name) = 0;
    virtual bool loadInternalModule(const wchar_t *name) = 0;
    virtual HINSTANCE getModuleInstance(const wchar_t *name) = 0;
    virtual ITavoDynLoadedModule *getTavoModuleObject(const wchar_t *name) = 0;
    virtual const ITavoDynLoadedModule *getTavoModuleObject(const wchar_t *name) const = 0;
    virtual ITavoDynLoadedModule *getTavoModuleObject(void *instance) = 0;
    virtual const ITavoDynLoadedModule *getTavoModuleObject(void *instance) const = 0;
    virtual void unloadBuildInCmdModule(const wchar_t *name) = 0;
    virtual void unloadInternalModule(const wchar_t *name) = 0;

protected:
    ~ITavoDynModuleManager() = default;
};

/// The one module manager of the process. Registry keys are module names compared without
/// regard to case; the manager owns the module objects.
class PVAPPBASE_EXPORT TavoWin32DynModuleManager final : public ITavoDynModuleManager
{
public:
    /// Makes the manager once; later calls answer the same one.
    static TavoWin32DynModuleManager *InitialInstance();
    /// Null before InitialInstance and after DestroyInstance.
    static TavoWin32DynModuleManager *GetInstance();
    /// Unloads every module (as unloadAll with false) and deletes the manager.
    static void DestroyInstance();

    bool loadKrxModule(const wchar_t *name) override;
    void unloadKrxModule(const wchar_t *name) override;
    bool isKrxModuleLoaded(const wchar_t *name) override;
    bool loadBuildInCmdModule(const wchar_t *name) override;
    bool isBuildInCmdModuleLoaded(const wchar_t *name) override;
    bool loadResourceModule(const wchar_t *name) override;
    void unloadResourceModule(const wchar_t *name) override;
    bool isResourceModuleLoaded(const wchar_t *name) override;
    /// False for a null or empty name.
    bool isModuleLoaded(const wchar_t *name) override;
    bool loadInternalModule(const wchar_t *name) override;
    /// Null when no module is registered under the name.
    HINSTANCE getModuleInstance(const wchar_t *name) override;
    /// Null for a null or empty name or when none is registered under it.
    ITavoDynLoadedModule *getTavoModuleObject(const wchar_t *name) override;
    const ITavoDynLoadedModule *getTavoModuleObject(const wchar_t *name) const override;
    /// The first registered module holding that library; null for null or when none does.
    ITavoDynLoadedModule *getTavoModuleObject(void *instance) override;
    const ITavoDynLoadedModule *getTavoModuleObject(void *instance) const override;
    void unloadBuildInCmdModule(const wchar_t *name) override;
    void unloadInternalModule(const wchar_t *name) override;

    /// Unloads every module, or with true only the plug-in modules.
    void unloadAll(bool krxOnly);

    void unloadAllKrxModule() { unloadAll(true); }

    ITavoDynModuleManager *getTavoDynModuleMgrInterface() { return this; }

private:
    TavoWin32DynModuleManager();
    ~TavoWin32DynModuleManager();
    TavoWin32DynModuleManager(const TavoWin32DynModuleManager &) = delete;
    TavoWin32DynModuleManager &operator=(const TavoWin32DynModuleManager &) = delete;

    bool loadModule(TavoDynLoadedWindowsModule *module);
    void unloadModule(const wchar_t *name, KtRxClass *kind);
    bool isLoadedAs(const wchar_t *name, KtRxClass *kind) const;
    TavoDynLoadedWindowsModule *moduleAt(const wchar_t *name) const;

    KtRxDictionary *m_pModules = nullptr;

    static TavoWin32DynModuleManager *s_pInstance;
};

/// Registers the runtime classes of the four module kinds and makes the manager; true when the
/// manager exists. Called at start-up before any module is loaded.
PVAPPBASE_EXPORT bool InitTavoModuleManagementSystem();
/// Deletes the four runtime classes and destroys the manager with every module it holds.
PVAPPBASE_EXPORT void ShutdownTavoModuleManagementSystem();
/// Unloads every plug-in module; true.
PVAPPBASE_EXPORT bool UnloadAllKrxModule();
/// The manager; null before InitTavoModuleManagementSystem.
PVAPPBASE_EXPORT TavoWin32DynModuleManager *GetTavoDynModuleManager();
