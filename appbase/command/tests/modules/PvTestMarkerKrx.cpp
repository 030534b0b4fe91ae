// A plug-in module that writes a marker file as soon as it is loaded: the file named by the
// environment variable PV_TEST_KRX_MARKER, holding "loaded". It accepts every message and declares
// itself MDI aware.

#include "KtRxDLinkerFunctions.h"
#include "KtRxEntryPoint.h"

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void writeMarker()
{
    const char *path = std::getenv("PV_TEST_KRX_MARKER");
    if (!path || !*path)
        return;
    if (std::FILE *file = std::fopen(path, "w")) {
        std::fputs("loaded", file);
        std::fclose(file);
    }
}

KtRx::AppRetCode handle(KtRx::AppMsgCode message, void *appId)
{
    if (message == KtRx::kInitAppMsg)
        (void)ktrxRegisterAppMDIAware(appId);
    return KtRx::kRetOK;
}

} // namespace

KTRX_DEFINE_ENTRY_POINT(handle)
