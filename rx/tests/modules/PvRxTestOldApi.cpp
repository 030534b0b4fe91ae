// A plug-in built for another API version.
#include "PvRxTestModule.h"

extern "C" __attribute__((visibility("default"))) int ktrxGetApiVersion()
{
    return KTRX_API_VERSION + 1;
}

extern "C" __attribute__((visibility("default"))) int ktrxEntryPoint(int message, void *)
{
    pvRxTestTell(L"oldapi", static_cast<KtRx::AppMsgCode>(message));
    return 0;
}
