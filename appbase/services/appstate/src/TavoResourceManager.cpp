#include "TavoResourceManager.h"

#include "PvAfxResource.h"
#include "PvFiberLibrary.h"
#include "PvKernel32.h"
#include "TavoDynModuleManager.h"

#include "TgStringFunctions.h"

namespace {

// The module interface has no constant operations; reading a name or a handle changes nothing.
const wchar_t *pvResModuleName(const ITavoDynLoadedModule *module)
{
    return module ? const_cast<ITavoDynLoadedModule *>(module)->moduleName() : nullptr;
}

HINSTANCE pvResModuleInstance(const ITavoDynLoadedModule *module)
{
    return module ? const_cast<ITavoDynLoadedModule *>(module)->moduleInstance() : nullptr;
}

} // namespace

TavoResourceManagerImp *TavoResourceManagerImp::s_pInstance = nullptr;

TavoResourceManagerImp *TavoResourceManagerImp::GetInstance()
{
    if (!s_pInstance)
        s_pInstance = new TavoResourceManagerImp;
    return s_pInstance;
}

void TavoResourceManagerImp::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

TavoResourceManagerImp::ResStack &TavoResourceManagerImp::currentStack() const
{
    return m_stacks[PvFiberLibrary::KtGetCurrentFiber()];
}

bool TavoResourceManagerImp::pushRes(const wchar_t *moduleName)
{
    if (!moduleName || !*moduleName)
        return false;
    if (TavoWin32DynModuleManager *modules = GetTavoDynModuleManager()) {
        if (ITavoDynLoadedModule *module = modules->getTavoModuleObject(moduleName))
            return pushRes(static_cast<const ITavoDynLoadedModule *>(module));
    }
    HINSTANCE instance = GetModuleHandle(moduleName);
    if (!instance)
        return false;
    return pushRes(instance);
}

bool TavoResourceManagerImp::pushRes(const ITavoDynLoadedModule *module)
{
    HINSTANCE instance = pvResModuleInstance(module);
    if (!instance)
        return false;
    currentStack().push_back({AfxGetResourceHandle(), instance, module});
    AfxSetResourceHandle(instance);
    return true;
}

bool TavoResourceManagerImp::pushRes(void *instance)
{
    if (!instance)
        return false;
    currentStack().push_back({AfxGetResourceHandle(), instance, nullptr});
    AfxSetResourceHandle(instance);
    return true;
}

const ITavoDynLoadedModule *TavoResourceManagerImp::popResModule()
{
    ResStack &stack = currentStack();
    if (stack.empty())
        return nullptr;
    // Someone made another module current behind the manager's back: restoring now would put
    // back a module that is no longer the one this entry replaced.
    if (stack.back().module != AfxGetResourceHandle())
        return nullptr;
    const ResEntry removed = stack.back();
    stack.pop_back();
    if (removed.previous)
        AfxSetResourceHandle(removed.previous);
    else if (!stack.empty())
        AfxSetResourceHandle(stack.back().module);
    return removed.pModule;
}

const wchar_t *TavoResourceManagerImp::popRes()
{
    return pvResModuleName(popResModule());
}

const wchar_t *TavoResourceManagerImp::currentManagedRes() const
{
    return pvResModuleName(currentManagedResModule());
}

const ITavoDynLoadedModule *TavoResourceManagerImp::currentManagedResModule() const
{
    const ResEntry *top = curResInfo();
    return top ? top->pModule : nullptr;
}

bool TavoResourceManagerImp::isCurrentRes(const wchar_t *moduleName) const
{
    if (!moduleName || !*moduleName)
        return false;
    // A plain-handle entry has no name to compare with; it is not taken for the named module.
    const wchar_t *current = currentManagedRes();
    if (!current || !*current)
        return false;
    return Tg_stricmp(current, moduleName) == 0;
}

bool TavoResourceManagerImp::isCurrentRes(const ITavoDynLoadedModule *module) const
{
    return module && currentManagedResModule() == module;
}

int TavoResourceManagerImp::resStackDepth() const
{
    return int(currentStack().size());
}

bool TavoResourceManagerImp::doResSwitch(void *)
{
    HINSTANCE current = AfxGetResourceHandle();
    currentStack().push_back({current, current, nullptr});
    return true;
}

bool TavoResourceManagerImp::doResSwitchBack()
{
    ResStack &stack = currentStack();
    if (stack.empty())
        return true;
    AfxSetResourceHandle(stack.back().previous);
    stack.pop_back();
    return true;
}

void TavoResourceManagerImp::destoryResStackOn(void *context)
{
    m_stacks.erase(context);
}

const TavoResourceManagerImp::ResEntry *TavoResourceManagerImp::curResInfo() const
{
    const ResStack &stack = currentStack();
    return stack.empty() ? nullptr : &stack.back();
}

TavoResourceManagerImp::ResEntry *TavoResourceManagerImp::curResInfo()
{
    ResStack &stack = currentStack();
    return stack.empty() ? nullptr : &stack.back();
}

ITavoResourceManager *GetTavoResourceManager()
{
    return TavoResourceManagerImp::GetInstance();
}

bool SetCurrentResourceName(const wchar_t *moduleName)
{
    return GetTavoResourceManager()->pushRes(moduleName);
}

bool SetCurrentResourceModule(const ITavoDynLoadedModule *module)
{
    return GetTavoResourceManager()->pushRes(module);
}

bool SetCurrentResourceModule(HINSTANCE instance)
{
    return GetTavoResourceManager()->pushRes(instance);
}

const wchar_t *RestorePreviousResource()
{
    return GetTavoResourceManager()->popRes();
}
