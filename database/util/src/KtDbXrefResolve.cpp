#include "KtDbXrefResolve.h"

namespace {
KtDbResolveXRefsHook s_resolveHook = nullptr;
}

Tavo::ErrorStatus ktdbResolveCurrentXRefs(KtDbDatabase *host, bool firstFlag, bool secondFlag)
{
    if (s_resolveHook)
        return s_resolveHook(host, firstFlag, secondFlag);
    return Tavo::eOk;
}

KtDbResolveXRefsHook ktdbSetResolveXRefsHook(KtDbResolveXRefsHook hook)
{
    const KtDbResolveXRefsHook former = s_resolveHook;
    s_resolveHook = hook;
    return former;
}
