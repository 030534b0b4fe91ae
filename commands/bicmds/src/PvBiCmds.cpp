// Load and unload of the module: the one application object lives exactly as long as the library
// stays loaded.

#include "TavoCmdApp4MP.h"

extern "C" {

__attribute__((constructor)) void _init_BICApp()
{
    if (g_spBICApp == nullptr)
        g_spBICApp = new PvBICommandApp4MP;
}

__attribute__((destructor)) void _uninit_BICApp()
{
    delete g_spBICApp;
    g_spBICApp = nullptr;
}

} // extern "C"
