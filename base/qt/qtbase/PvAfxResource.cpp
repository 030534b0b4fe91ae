// The current string-table module, and the loader behind CStdStr<wchar_t>::LoadString.

#include "PvAfxResource.h"

#include "PvKernel32.h"

#include "CStdStr.h"

namespace {

HINSTANCE m_hCurrentResourceHandle = nullptr;

int loadFromCurrentModule(unsigned int id, wchar_t *buffer, int size)
{
    if (!m_hCurrentResourceHandle)
        return 0;
    return LoadString(m_hCurrentResourceHandle, id, buffer, size);
}

// The base library cannot see the module layer, so this library hands it the loader when it
// is loaded.
struct HookInstaller
{
    HookInstaller() { pvSetLoadStringHook(&loadFromCurrentModule); }

    ~HookInstaller()
    {
        if (pvLoadStringHook() == &loadFromCurrentModule)
            pvSetLoadStringHook(nullptr);
    }
} s_hookInstaller;

} // namespace

HINSTANCE AfxGetResourceHandle()
{
    return m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE module)
{
    m_hCurrentResourceHandle = module;
}
