#include "PvMorvaResource.h"

#include "PvKernel32.h"
#include "PvProgramPaths.h"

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

} // namespace

KtString pvGetMorvaResourceString(unsigned int id)
{
    HINSTANCE module = pvMorvaResModule();
    if (module == nullptr)
        return KtString();
    wchar_t text[kPvMorvaResTextSize];
    const int length = LoadString(module, id, text, kPvMorvaResTextSize);
    return length > 0 ? KtString(text) : KtString();
}
