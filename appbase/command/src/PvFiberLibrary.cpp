#include "PvFiberLibrary.h"

#include "PvKernel32.h"

#include <cstring>
#include <cxxabi.h>
#include <typeinfo>

void *PvFiberLibrary::m_hFiberDll = nullptr;
PvFiberLibrary::ConvertThreadToFiberFn PvFiberLibrary::m_FbrConvertThreadToFiber = nullptr;
PvFiberLibrary::CreateFiberFn PvFiberLibrary::m_FbrCreateFiber = nullptr;
PvFiberLibrary::DeleteFiberFn PvFiberLibrary::m_FbrDeleteFiber = nullptr;
PvFiberLibrary::SwitchToFiberFn PvFiberLibrary::m_FbrSwitchToFiber = nullptr;
PvFiberLibrary::GetCurrentFiberFn PvFiberLibrary::m_FbrGetCurrentFiber = nullptr;
PvFiberLibrary::GetFiberDataFn PvFiberLibrary::m_FbrGetFiberData = nullptr;
bool PvFiberLibrary::m_bFiberAPIInitialized = false;

namespace {

template <typename Fn> Fn fiberProc(void *module, const char *name)
{
    return reinterpret_cast<Fn>(GetProcAddress(static_cast<HMODULE>(module), name));
}

} // namespace

bool PvFiberLibrary::loadFiberAPI()
{
    return loadFiberAPIFrom(L"PvFiber");
}

bool PvFiberLibrary::loadFiberAPIFrom(const wchar_t *moduleName)
{
    if (m_bFiberAPIInitialized)
        return true;
    HMODULE module = LoadLibrary(moduleName);
    if (!module)
        return false;
    // A module bound earlier without all four functions is let go; when the loader handed out
    // the same module again, that drops the extra reference.
    if (m_hFiberDll)
        FreeLibrary(static_cast<HMODULE>(m_hFiberDll));
    m_hFiberDll = module;
    m_FbrConvertThreadToFiber =
            fiberProc<ConvertThreadToFiberFn>(m_hFiberDll, "PvConvertThreadToFiber");
    m_FbrCreateFiber = fiberProc<CreateFiberFn>(m_hFiberDll, "PvCreateFiber");
    m_FbrDeleteFiber = fiberProc<DeleteFiberFn>(m_hFiberDll, "PvDeleteFiber");
    m_FbrSwitchToFiber = fiberProc<SwitchToFiberFn>(m_hFiberDll, "PvSwitchToFiber");
    m_FbrGetCurrentFiber = fiberProc<GetCurrentFiberFn>(m_hFiberDll, "PvGetCurrentFiber");
    m_FbrGetFiberData = fiberProc<GetFiberDataFn>(m_hFiberDll, "PvGetFiberData");
    m_bFiberAPIInitialized =
            m_FbrConvertThreadToFiber && m_FbrCreateFiber && m_FbrDeleteFiber && m_FbrSwitchToFiber;
    return m_bFiberAPIInitialized;
}

bool PvFiberLibrary::unloadFiberAPI()
{
    if (m_hFiberDll) {
        m_bFiberAPIInitialized = false;
        FreeLibrary(static_cast<HMODULE>(m_hFiberDll));
        m_hFiberDll = nullptr;
    }
    return true;
}

void *PvFiberLibrary::KtConvertThreadToFiber(void *)
{
    return m_bFiberAPIInitialized ? m_FbrConvertThreadToFiber(nullptr) : nullptr;
}

void *PvFiberLibrary::KtCreateFiber(unsigned int stackSize, PvFiberEntry entry, void *data)
{
    return m_bFiberAPIInitialized ? m_FbrCreateFiber(stackSize, entry, data) : nullptr;
}

void PvFiberLibrary::KtDeleteFiber(void *fiber)
{
    if (m_bFiberAPIInitialized)
        m_FbrDeleteFiber(fiber);
}

void PvFiberLibrary::KtSwitchToFiber(void *fiber)
{
    if (m_bFiberAPIInitialized)
        m_FbrSwitchToFiber(fiber);
}

void *PvFiberLibrary::KtGetCurrentFiber()
{
    // A module accepted without this entry point has no current fiber to tell.
    return m_bFiberAPIInitialized && m_FbrGetCurrentFiber ? m_FbrGetCurrentFiber() : nullptr;
}

void *PvFiberLibrary::KtGetFiberData()
{
    return m_bFiberAPIInitialized && m_FbrGetFiberData ? m_FbrGetFiberData() : nullptr;
}

bool pvIsFiberUnwinding()
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    return type && std::strcmp(type->name(), "N5boost10coroutines6detail13forced_unwindE") == 0;
}
