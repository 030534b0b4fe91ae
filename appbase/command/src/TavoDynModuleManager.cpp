#include "TavoDynModuleManager.h"

#include "ITavoCmdApplication.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinker.h"
#include "KtRxModuleGlobal.h"
#include "KtRxService.h"
#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "TavoCommandStore.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

KTRX_DEFINE_CLASS(TavoDynLoadedWindowsModule, KtRxObject, L"TavoDynLoadedWindowsModule",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoDynLoadedCmdModule, TavoDynLoadedWindowsModule, L"TavoDynLoadedCmdModule",
                  L"TavoDynLoadedWindowsModule", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoDynLoadedResModule, TavoDynLoadedWindowsModule, L"TavoDynLoadedResModule",
                  L"TavoDynLoadedWindowsModule", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoDynLoadedKRXModule, TavoDynLoadedWindowsModule, L"TavoDynLoadedKRXModule",
                  L"TavoDynLoadedWindowsModule", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// The program folder's longest name that the full path of a module is built from.
constexpr int kDynModuleProgramPathLength = 512;
// The module registry's initial length.
constexpr unsigned int kDynModuleRegistryLength = 128;

wchar_t *dynModuleCopy(const wchar_t *text)
{
    if (!text || !*text)
        return nullptr;
    const std::size_t length = std::wcslen(text);
    auto *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

bool dynModuleIsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

KtRxDictionary *dynModuleNewRegistry()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    auto *services = registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
    auto *kernel = services ? KtRxKernel::cast(services->at(L"KernelServices")) : nullptr;
    return kernel ? kernel->newKtRxDictionary(kDynModuleRegistryLength, false, true, true)
                  : nullptr;
}

// Modules are unloaded once their load count drops from 1: the kind's own steps first, then the
// library when the kind did not free it itself.
void dynModuleRelease(TavoDynLoadedWindowsModule *module)
{
    if (!module->moduleInstance())
        return;
    if (module->decreaseLoadCount() != 1)
        return;
    (void)module->preUnload();
    if (!module->subUnload())
        module->freeModuleInstance();
}

} // namespace

// ---- TavoDynLoadedWindowsModule ---------------------------------------------------------------

TavoDynLoadedWindowsModule::TavoDynLoadedWindowsModule(const wchar_t *name, bool flag)
    : m_pName(dynModuleCopy(name)), m_flag(flag)
{}

TavoDynLoadedWindowsModule::~TavoDynLoadedWindowsModule()
{
    if (m_hInstance) {
        m_loadCount = 0;
        freeModuleInstance();
    }
    delete[] m_pName;
    delete[] m_pFullPath;
}

bool TavoDynLoadedWindowsModule::preLoad()
{
    return true;
}

bool TavoDynLoadedWindowsModule::subLoad()
{
    return false;
}

bool TavoDynLoadedWindowsModule::preUnload()
{
    return true;
}

bool TavoDynLoadedWindowsModule::subUnload()
{
    return false;
}

long TavoDynLoadedWindowsModule::sendMessage(int, void *, void *)
{
    return 0;
}

const wchar_t *TavoDynLoadedWindowsModule::moduleName()
{
    return m_pName;
}

const wchar_t *TavoDynLoadedWindowsModule::moduleFullPath()
{
    if (m_pFullPath || !m_pName)
        return m_pFullPath;
    if (isFullPathName()) {
        m_pFullPath = dynModuleCopy(m_pName);
        const wchar_t *last = m_pFullPath;
        for (const wchar_t *c = m_pFullPath; *c; ++c) {
            if (dynModuleIsSeparator(*c))
                last = c + 1;
        }
        wchar_t *name = dynModuleCopy(last);
        delete[] m_pName;
        m_pName = name;
        return m_pFullPath;
    }
    wchar_t folder[kDynModuleProgramPathLength] = {};
    std::wstring path;
    if (GetProgramPath(folder, kDynModuleProgramPathLength) > 0)
        path = folder;
    path += m_pName;
    m_pFullPath = dynModuleCopy(path.c_str());
    return m_pFullPath;
}

HINSTANCE TavoDynLoadedWindowsModule::moduleInstance()
{
    return m_hInstance;
}

FARPROC TavoDynLoadedWindowsModule::getProcEntry(const char *name)
{
    if (!name || !*name || !m_hInstance)
        return nullptr;
    return GetProcAddress(m_hInstance, name);
}

bool TavoDynLoadedWindowsModule::isKRXModule()
{
    return false;
}

bool TavoDynLoadedWindowsModule::isBuildInCmdModule()
{
    return false;
}

bool TavoDynLoadedWindowsModule::isResourceModule()
{
    return false;
}

bool TavoDynLoadedWindowsModule::isFullPathName() const
{
    if (!m_pName || !m_pName[0])
        return false;
    for (const wchar_t *c = m_pName + 1; *c; ++c) {
        if (dynModuleIsSeparator(*c))
            return true;
    }
    return false;
}

void TavoDynLoadedWindowsModule::increaseLoadCount()
{
    if (m_loadCount < 0xFF)
        ++m_loadCount;
}

unsigned char TavoDynLoadedWindowsModule::decreaseLoadCount()
{
    const unsigned char before = m_loadCount;
    if (m_loadCount > 0)
        --m_loadCount;
    return before;
}

void TavoDynLoadedWindowsModule::freeModuleInstance()
{
    // A module that goes must not stay the current string module: its texts would be read
    // from unmapped memory.
    if (m_hInstance && AfxGetResourceHandle() == m_hInstance)
        AfxSetResourceHandle(nullptr);
    if (m_hInstance)
        (void)FreeLibrary(m_hInstance);
    m_hInstance = nullptr;
}

HINSTANCE TavoDynLoadedWindowsModule::loadLibrary() const
{
    // A full-path name loads from its path; a plain name beside the program, then along the
    // loader's search.
    return LoadLibrary(m_pFullPath ? m_pFullPath : m_pName);
}

// ---- TavoDynLoadedCmdModule -------------------------------------------------------------------

TavoDynLoadedCmdModule::TavoDynLoadedCmdModule(const wchar_t *name, bool flag)
    : TavoDynLoadedWindowsModule(name, flag)
{}

void TavoDynLoadedCmdModule::dropLibrary()
{
    freeModuleInstance();
    m_pApp = nullptr;
    m_entry = nullptr;
}

bool TavoDynLoadedCmdModule::subLoad()
{
    // Every failure answers true with no instance: the manager then reports the load failed
    // instead of loading the library a second way.
    m_hInstance = loadLibrary();
    if (!m_hInstance)
        return true;
    m_entry = GetProcAddress(m_hInstance, TAVO_CMD_APPLICATION_ENTRY);
    if (!m_entry) {
        dropLibrary();
        return true;
    }
    m_pApp = reinterpret_cast<PFN_GetTavoCmdApplication>(m_entry)();
    if (!m_pApp) {
        dropLibrary();
        return true;
    }
    if (!m_pApp->initialize()) {
        dropLibrary();
        return true;
    }
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    if (store) {
        m_pApp->registCommand(store->openForRegist());
        store->closeRegist();
    }
    return true;
}

bool TavoDynLoadedCmdModule::preUnload()
{
    if (m_pApp) {
        TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
        if (store) {
            m_pApp->unregistCommand(store->openForRegist());
            store->closeRegist();
        }
        m_pApp->uninitialize();
    }
    return true;
}

bool TavoDynLoadedCmdModule::subUnload()
{
    dropLibrary();
    return true;
}

long TavoDynLoadedCmdModule::sendMessage(int message, void *first, void *second)
{
    return m_pApp ? m_pApp->sendMessage(static_cast<TavoCmdAppMsg>(message), first, second) : 0;
}

bool TavoDynLoadedCmdModule::isBuildInCmdModule()
{
    return true;
}

// ---- TavoDynLoadedResModule -------------------------------------------------------------------

TavoDynLoadedResModule::TavoDynLoadedResModule(const wchar_t *name, bool flag)
    : TavoDynLoadedWindowsModule(name, flag)
{}

bool TavoDynLoadedResModule::subLoad()
{
    m_hInstance = loadResourceDllEx(m_pName, nullptr, 0);
    return m_hInstance != nullptr;
}

const wchar_t *TavoDynLoadedResModule::moduleFullPath()
{
    return m_pFullPath;
}

bool TavoDynLoadedResModule::isResourceModule()
{
    return true;
}

// ---- TavoDynLoadedKRXModule -------------------------------------------------------------------

TavoDynLoadedKRXModule::TavoDynLoadedKRXModule(const wchar_t *name, bool flag)
    : TavoDynLoadedWindowsModule(name, flag)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    m_pLinker = registry ? KtRxDynamicLinker::cast(registry->at(L"DynamicLinker")) : nullptr;
}

TavoDynLoadedKRXModule::~TavoDynLoadedKRXModule()
{
    // The handle is the linker's, looked up without a reference of its own: freeing it here
    // would take the linker's reference away.
    m_hInstance = nullptr;
}

bool TavoDynLoadedKRXModule::subLoad()
{
    const wchar_t *path = moduleFullPath();
    if (m_pLinker && m_pLinker->loadModule(path, true, true))
        m_hInstance = GetModuleHandle(m_pName);
    return true;
}

bool TavoDynLoadedKRXModule::subUnload()
{
    if (m_pLinker && m_pLinker->unloadModule(moduleFullPath(), true))
        m_hInstance = nullptr;
    return true;
}

bool TavoDynLoadedKRXModule::isKRXModule()
{
    return true;
}

// ---- TavoWin32DynModuleManager ----------------------------------------------------------------

TavoWin32DynModuleManager *TavoWin32DynModuleManager::s_pInstance = nullptr;

TavoWin32DynModuleManager::TavoWin32DynModuleManager() : m_pModules(dynModuleNewRegistry()) {}

TavoWin32DynModuleManager::~TavoWin32DynModuleManager()
{
    delete m_pModules;
}

TavoWin32DynModuleManager *TavoWin32DynModuleManager::InitialInstance()
{
    if (!s_pInstance)
        s_pInstance = new TavoWin32DynModuleManager;
    return s_pInstance;
}

TavoWin32DynModuleManager *TavoWin32DynModuleManager::GetInstance()
{
    return s_pInstance;
}

void TavoWin32DynModuleManager::DestroyInstance()
{
    if (!s_pInstance)
        return;
    s_pInstance->unloadAll(false);
    delete s_pInstance;
    s_pInstance = nullptr;
}

TavoDynLoadedWindowsModule *TavoWin32DynModuleManager::moduleAt(const wchar_t *name) const
{
    if (!name || !*name || !m_pModules)
        return nullptr;
    return TavoDynLoadedWindowsModule::cast(m_pModules->at(name));
}

bool TavoWin32DynModuleManager::loadModule(TavoDynLoadedWindowsModule *module)
{
    if (!m_pModules) {
        delete module;
        return false;
    }
    // A full-path name is known by its last component, also when it was loaded before.
    if (module->isFullPathName())
        (void)module->moduleFullPath();
    if (moduleAt(module->moduleName())) {
        delete module;
        return true;
    }
    if (!module->moduleInstance()) {
        const wchar_t *name = module->moduleName();
        if (!name || !*name || !module->preLoad()) {
            delete module;
            return false;
        }
        if (!module->subLoad())
            module->setModuleInstance(module->loadLibrary());
        if (!module->moduleInstance()) {
            delete module;
            return false;
        }
    }
    module->increaseLoadCount();
    m_pModules->atPut(module->moduleName(), module);
    return true;
}

void TavoWin32DynModuleManager::unloadModule(const wchar_t *name, KtRxClass *kind)
{
    TavoDynLoadedWindowsModule *module = moduleAt(name);
    if (!module || !kind || module->isA() != kind)
        return;
    m_pModules->remove(name);
    dynModuleRelease(module);
    delete module;
}

bool TavoWin32DynModuleManager::isLoadedAs(const wchar_t *name, KtRxClass *kind) const
{
    TavoDynLoadedWindowsModule *module = moduleAt(name);
    return module && kind && module->isA() == kind;
}

bool TavoWin32DynModuleManager::loadKrxModule(const wchar_t *name)
{
    return loadModule(new TavoDynLoadedKRXModule(name, true));
}

void TavoWin32DynModuleManager::unloadKrxModule(const wchar_t *name)
{
    unloadModule(name, TavoDynLoadedKRXModule::desc());
}

bool TavoWin32DynModuleManager::isKrxModuleLoaded(const wchar_t *name)
{
    return isLoadedAs(name, TavoDynLoadedKRXModule::desc());
}

bool TavoWin32DynModuleManager::loadBuildInCmdModule(const wchar_t *name)
{
    return loadModule(new TavoDynLoadedCmdModule(name, true));
}

bool TavoWin32DynModuleManager::isBuildInCmdModuleLoaded(const wchar_t *name)
{
    return isLoadedAs(name, TavoDynLoadedCmdModule::desc());
}

bool TavoWin32DynModuleManager::loadResourceModule(const wchar_t *name)
{
    return loadModule(new TavoDynLoadedResModule(name, true));
}

void TavoWin32DynModuleManager::unloadResourceModule(const wchar_t *name)
{
    unloadModule(name, TavoDynLoadedResModule::desc());
}

bool TavoWin32DynModuleManager::isResourceModuleLoaded(const wchar_t *name)
{
    return isLoadedAs(name, TavoDynLoadedResModule::desc());
}

bool TavoWin32DynModuleManager::isModuleLoaded(const wchar_t *name)
{
    if (!name || !*name || !m_pModules)
        return false;
    return m_pModules->has(name);
}

bool TavoWin32DynModuleManager::loadInternalModule(const wchar_t *name)
{
    return loadModule(new TavoDynLoadedWindowsModule(name, true));
}

HINSTANCE TavoWin32DynModuleManager::getModuleInstance(const wchar_t *name)
{
    TavoDynLoadedWindowsModule *module = moduleAt(name);
    return module ? module->moduleInstance() : nullptr;
}

ITavoDynLoadedModule *TavoWin32DynModuleManager::getTavoModuleObject(const wchar_t *name)
{
    TavoDynLoadedWindowsModule *module = moduleAt(name);
    return module ? module->getTavoDynModuleInterface() : nullptr;
}

const ITavoDynLoadedModule *
TavoWin32DynModuleManager::getTavoModuleObject(const wchar_t *name) const
{
    TavoDynLoadedWindowsModule *module = moduleAt(name);
    return module ? module->getTavoDynModuleInterface() : nullptr;
}

ITavoDynLoadedModule *TavoWin32DynModuleManager::getTavoModuleObject(void *instance)
{
    if (!instance || !m_pModules)
        return nullptr;
    KtRxDictionaryIterator *it = m_pModules->newIterator();
    ITavoDynLoadedModule *found = nullptr;
    for (; it && !it->done() && !found; it->next()) {
        TavoDynLoadedWindowsModule *module = TavoDynLoadedWindowsModule::cast(it->object());
        if (module && module->moduleInstance() == instance)
            found = module->getTavoDynModuleInterface();
    }
    delete it;
    return found;
}

const ITavoDynLoadedModule *TavoWin32DynModuleManager::getTavoModuleObject(void *instance) const
{
    return const_cast<TavoWin32DynModuleManager *>(this)->getTavoModuleObject(instance);
}

void TavoWin32DynModuleManager::unloadBuildInCmdModule(const wchar_t *name)
{
    unloadModule(name, TavoDynLoadedCmdModule::desc());
}

void TavoWin32DynModuleManager::unloadInternalModule(const wchar_t *name)
{
    unloadModule(name, TavoDynLoadedWindowsModule::desc());
}

void TavoWin32DynModuleManager::unloadAll(bool krxOnly)
{
    if (!m_pModules)
        return;
    std::vector<std::wstring> keys;
    KtRxDictionaryIterator *it = m_pModules->newIterator();
    for (; it && !it->done(); it->next()) {
        TavoDynLoadedWindowsModule *module = TavoDynLoadedWindowsModule::cast(it->object());
        if (!module || (krxOnly && !module->isKRXModule()))
            continue;
        keys.emplace_back(it->key());
    }
    delete it;
    // The entries are emptied after the walk, so that the walk never sees a changing registry.
    for (const std::wstring &key : keys) {
        auto *module = TavoDynLoadedWindowsModule::cast(m_pModules->remove(key.c_str()));
        if (!module)
            continue;
        dynModuleRelease(module);
        delete module;
    }
}

// ---- Start-up and shut-down -------------------------------------------------------------------

bool InitTavoModuleManagementSystem()
{
    (void)TavoDynLoadedWindowsModule::rxInit();
    (void)TavoDynLoadedCmdModule::rxInit();
    (void)TavoDynLoadedResModule::rxInit();
    (void)TavoDynLoadedKRXModule::rxInit();
    ktrxBuildClassHierarchy();
    return TavoWin32DynModuleManager::InitialInstance() != nullptr;
}

void ShutdownTavoModuleManagementSystem()
{
    deleteKtRxClass(TavoDynLoadedKRXModule::desc());
    deleteKtRxClass(TavoDynLoadedResModule::desc());
    deleteKtRxClass(TavoDynLoadedCmdModule::desc());
    deleteKtRxClass(TavoDynLoadedWindowsModule::desc());
    TavoWin32DynModuleManager::DestroyInstance();
}

bool UnloadAllKrxModule()
{
    if (TavoWin32DynModuleManager *manager = TavoWin32DynModuleManager::GetInstance())
        manager->unloadAllKrxModule();
    return true;
}

TavoWin32DynModuleManager *GetTavoDynModuleManager()
{
    return TavoWin32DynModuleManager::GetInstance();
}
