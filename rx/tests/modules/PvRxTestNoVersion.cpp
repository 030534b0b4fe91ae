// A library with an entry point but no "ktrxGetApiVersion": not a plug-in of this system.
#include "PvRxTestModule.h"

extern "C" __attribute__((visibility("default"))) int ktrxEntryPoint(int message, void *)
{
    pvRxTestTell(L"noversion", static_cast<KtRx::AppMsgCode>(message));
    return 0;
}
