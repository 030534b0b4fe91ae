#include "PvMorvaResource.h"

#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"

#include <cwchar>
#include <vector>

namespace {

const wchar_t kPvMorvaResModule[] = L"MORVARes.dll";
// The application's texts are prompts and messages; none comes near this length.
const int kPvMorvaResTextSize = 2048;

HINSTANCE pvMorvaResModule()
{
    // Once found the module stays loaded for the process; a failed load is tried again.
    static HINSTANCE s_module = nullptr;
    if (s_module == nullptr) {
        HINSTANCE found = GetModuleHandle(kPvMorvaResModule);
        s_module = found ? found : loadResourceDll(kPvMorvaResModule);
    }
    return s_module;
}

// The modules that were current before each module made current, the newest last.
std::vector<HINSTANCE> &pvPreviousResources()
{
    static std::vector<HINSTANCE> previous;
    return previous;
}

} // namespace

bool SetCurrentResourceName(const wchar_t *moduleName)
{
    if (moduleName == nullptr || *moduleName == 0)
        return false;
    HINSTANCE module = nullptr;
    if (std::wcscmp(moduleName, kPvMorvaResModule) == 0) {
        module = pvMorvaResModule();
    } else {
        module = GetModuleHandle(moduleName);
        if (module == nullptr)
            module = loadResourceDll(moduleName);
    }
    if (module == nullptr)
        return false;
    SetCurrentResourceModule(module);
    return true;
}

void SetCurrentResourceModule(HINSTANCE module)
{
    pvPreviousResources().push_back(AfxGetResourceHandle());
    AfxSetResourceHandle(module);
}

void RestorePreviousResource()
{
    std::vector<HINSTANCE> &previous = pvPreviousResources();
    if (previous.empty())
        return;
    AfxSetResourceHandle(previous.back());
    previous.pop_back();
}

KtString pvGetMorvaResourceString(unsigned int id)
{
    HINSTANCE module = pvMorvaResModule();
    if (module == nullptr)
        return KtString();
    wchar_t text[kPvMorvaResTextSize];
    const int length = LoadString(module, id, text, kPvMorvaResTextSize);
    return length > 0 ? KtString(text) : KtString();
}
