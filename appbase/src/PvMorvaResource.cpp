#include "PvMorvaResource.h"

#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"

namespace {

const wchar_t kPvMorvaResModule[] = L"MORVARes.dll";
// The application's texts are prompts and messages; none comes near this length.
const int kPvMorvaResTextSize = 2048;

// Makes the application's string module current: by name when the module manager or the
// platform has it loaded (at start-up the application loads it and makes it current), else the
// copy this library loads once for the process; a failed load is tried again next time.
bool pvPushMorvaResModule()
{
    if (SetCurrentResourceName(kPvMorvaResModule))
        return true;
    static HINSTANCE s_loaded = nullptr;
    if (!s_loaded)
        s_loaded = loadResourceDll(kPvMorvaResModule);
    return s_loaded && SetCurrentResourceModule(s_loaded);
}

} // namespace

KtString pvGetMorvaResourceString(unsigned int id)
{
    if (!pvPushMorvaResModule())
        return KtString();
    wchar_t text[kPvMorvaResTextSize];
    const int length = LoadString(AfxGetResourceHandle(), id, text, kPvMorvaResTextSize);
    RestorePreviousResource();
    return length > 0 ? KtString(text) : KtString();
}
