// The two exports of a plug-in module, made by one macro.
#pragma once

#include "KtRxDynLoadModuleProxy.h"

/// The API version this runtime library accepts from "ktrxGetApiVersion".
#define KTRX_API_VERSION 1

/// In one source file of a plug-in: exports "ktrxGetApiVersion" (answering KTRX_API_VERSION)
/// and "ktrxEntryPoint", which forwards every application message to
/// KtRx::AppRetCode HANDLER(KtRx::AppMsgCode message, void *argument). With messages 1 and 2
/// the argument is the module's KtRxDynLoadModuleProxy, its application id.
#define KTRX_DEFINE_ENTRY_POINT(HANDLER)                                                           \
    extern "C" __attribute__((visibility("default"))) int ktrxGetApiVersion()                      \
    {                                                                                              \
        return KTRX_API_VERSION;                                                                   \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) int ktrxEntryPoint(int message,              \
                                                                         void *argument)           \
    {                                                                                              \
        return HANDLER(static_cast<KtRx::AppMsgCode>(message), argument);                          \
    }

/// The C signatures the linker looks up.
typedef int (*KtRxGetApiVersionFunc)();
typedef int (*KtRxEntryPointFunc)(int message, void *argument);
