#include "TavoGraphicSystem.h"

#include "TavoDynModuleManager.h"
#include "TavoGraphics.h"

#include <cwchar>

ITavoDynLoadedModule *TavoGraphicSystem::s_module = nullptr;
wchar_t *TavoGraphicSystem::s_moduleName = nullptr;

namespace {

// A factory's entry point, resolved once per binding. The binding counts up each time a module
// is bound or released, so an entry point of a released module is never called.
struct TavoGraphicSystemEntry
{
    FARPROC address = nullptr;
    unsigned binding = 0;
};

unsigned s_tavoGraphicSystemBinding = 0;

FARPROC tavoGraphicSystemResolve(ITavoDynLoadedModule *module, TavoGraphicSystemEntry &entry,
                                 const char *name)
{
    if (!module || entry.binding != s_tavoGraphicSystemBinding) {
        entry.address = nullptr;
        entry.binding = s_tavoGraphicSystemBinding;
    }
    if (!module)
        return nullptr;
    if (!entry.address)
        entry.address = module->getProcEntry(name);
    return entry.address;
}

template <typename Result>
Result *tavoGraphicSystemCall(ITavoDynLoadedModule *module, TavoGraphicSystemEntry &entry,
                              const char *name)
{
    using Factory = Result *(*)();
    FARPROC address = tavoGraphicSystemResolve(module, entry, name);
    return address ? reinterpret_cast<Factory>(address)() : nullptr;
}

} // namespace

bool TavoGraphicSystem::initialize(const wchar_t *name)
{
    if (!name || !*name || boundModule())
        return false;
    TavoWin32DynModuleManager *manager = TavoWin32DynModuleManager::GetInstance();
    if (!manager)
        return false;
    ITavoDynLoadedModule *module = manager->getTavoModuleObject(name);
    if (!module) {
        if (!manager->loadInternalModule(name))
            return false;
        module = manager->getTavoModuleObject(name);
    }
    if (!module)
        return false;
    // The name the manager keys the module by: a full-path name is known by its last part.
    const wchar_t *key = module->moduleName();
    if (!key || !*key)
        key = name;
    const std::size_t length = std::wcslen(key);
    s_moduleName = new wchar_t[length + 1];
    std::wmemcpy(s_moduleName, key, length + 1);
    s_module = module;
    ++s_tavoGraphicSystemBinding;
    // The entities highlight through the graphics from now on.
    tavoInstallEntityHighlightHook();
    return true;
}

void TavoGraphicSystem::uninitialize()
{
    if (!s_module)
        return;
    ITavoDynLoadedModule *module = boundModule();
    wchar_t *name = s_moduleName;
    s_module = nullptr;
    s_moduleName = nullptr;
    ++s_tavoGraphicSystemBinding;
    tavoRemoveEntityHighlightHook();
    TavoWin32DynModuleManager *manager = TavoWin32DynModuleManager::GetInstance();
    if (module && manager)
        manager->unloadInternalModule(name);
    delete[] name;
}

bool TavoGraphicSystem::isInitialized()
{
    return boundModule() != nullptr;
}

ITavoDynLoadedModule *TavoGraphicSystem::boundModule()
{
    if (!s_module)
        return nullptr;
    TavoWin32DynModuleManager *manager = TavoWin32DynModuleManager::GetInstance();
    if (manager && manager->getTavoModuleObject(s_moduleName) == s_module)
        return s_module;
    // Unloaded (or the manager shut down) without uninitialize: nothing of it may be called.
    s_module = nullptr;
    delete[] s_moduleName;
    s_moduleName = nullptr;
    ++s_tavoGraphicSystemBinding;
    return nullptr;
}

ITavoGsManager *TavoGraphicSystem::createTavoGsManager()
{
    static TavoGraphicSystemEntry entry;
    return tavoGraphicSystemCall<ITavoGsManager>(boundModule(), entry, "CreateTavoGsManager");
}

KtGiWorldDraw *TavoGraphicSystem::createKtGiWorldDrawForMText()
{
    static TavoGraphicSystemEntry entry;
    return tavoGraphicSystemCall<KtGiWorldDraw>(boundModule(), entry,
                                                "CreateGlobalWorldDrawForMtext");
}

PvGsEnvironment *TavoGraphicSystem::ensureDeviceEnvironment(ITavoGsDevice *device)
{
    static TavoGraphicSystemEntry entry;
    using Ensure = PvGsEnvironment *(*)(ITavoGsDevice *);
    if (!device)
        return nullptr;
    FARPROC address = tavoGraphicSystemResolve(boundModule(), entry, "EnsureDeviceEnvironment");
    return address ? reinterpret_cast<Ensure>(address)(device) : nullptr;
}

KtFont *TavoGraphicSystem::createKtTrueTypeFont()
{
    static TavoGraphicSystemEntry entry;
    return tavoGraphicSystemCall<KtFont>(boundModule(), entry, "CreateTrueTypeFont");
}
