// A plug-in that registers two services while it initialises, and throws on message 3.
#include "PvRxTestModule.h"

#include <stdexcept>

extern "C" __attribute__((visibility("default"))) int pvRxTestServiceSymbol()
{
    return 42;
}

static KtRx::AppRetCode handle(KtRx::AppMsgCode message, void *appId)
{
    pvRxTestTell(L"service", message);
    if (message == KtRx::kInitAppMsg) {
        (void)ktrxRegisterAppMDIAware(appId);
        (void)ktrxRegisterService(L"PvRxTestServiceA");
        (void)ktrxRegisterService(L"PvRxTestServiceB");
    }
    if (message == KtRx::kLoadDwgMsg)
        throw std::runtime_error("plug-in failure");
    return KtRx::kRetOK;
}

KTRX_DEFINE_ENTRY_POINT(handle)
