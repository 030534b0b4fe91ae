// Shared by the test plug-ins: each message is shown through the host services as "<tag>:<code>",
// so the tests can see what a module received even after its library is gone.
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtRxDLinkerFunctions.h"
#include "KtRxEntryPoint.h"
#include "KtRxModuleGlobal.h"

#include <string>

inline void pvRxTestTell(const wchar_t *tag, KtRx::AppMsgCode message)
{
    if (!s_pServices)
        return;
    const std::wstring text = std::wstring(tag) + L":" + std::to_wstring(int(message));
    (void)s_pServices->displayString(text.c_str(), int(text.size()));
}
