// A plug-in that refuses the initialise message.
#include "PvRxTestModule.h"

static KtRx::AppRetCode handle(KtRx::AppMsgCode message, void *appId)
{
    pvRxTestTell(L"refuse", message);
    if (message == KtRx::kInitAppMsg) {
        (void)ktrxRegisterAppMDIAware(appId);
        return KtRx::kRetError;
    }
    return KtRx::kRetOK;
}

KTRX_DEFINE_ENTRY_POINT(handle)
