// A plug-in that accepts every message and declares itself MDI aware.
#include "PvRxTestModule.h"

static KtRx::AppRetCode handle(KtRx::AppMsgCode message, void *appId)
{
    pvRxTestTell(L"accept", message);
    if (message == KtRx::kInitAppMsg)
        (void)ktrxRegisterAppMDIAware(appId);
    return KtRx::kRetOK;
}

KTRX_DEFINE_ENTRY_POINT(handle)
