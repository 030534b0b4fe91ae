/*
 * Resolves a host database's xrefs, either through an installed hook, which replaces the whole
 * procedure, or through a manager made for one call. The manager must initialize and report work
 * before processing, and its closing step runs only after success.
 */
#include "KtDbXrefResolve.h"

#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbXrefResolveManager.h"
#include "KtDbXrefServices.h"
#include "KtRxModuleGlobal.h"

namespace {
KtDbResolveXRefsHook s_resolveHook = nullptr;
}

Tavo::ErrorStatus ktdbResolveCurrentXRefs(KtDbDatabase *host, bool firstFlag, bool secondFlag)
{
    if (s_resolveHook)
        return s_resolveHook(host, firstFlag, secondFlag);
    KtDbXrefResolveManager manager(host, firstFlag, secondFlag);
    (void)manager.initialize();
    if (!manager.hasWork())
        return Tavo::eOk;
    // The working globals come first, the default ones only if there are none.
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    if (!globals)
        globals = getDefaultGlobals();
    if (KtDbHostApplicationProgressMeter *meter = globals ? globals->progressMeter() : nullptr) {
        meter->stop();
        (void)meter->setStatusBarProgressMeterPos(0);
    }
    const Tavo::ErrorStatus es = manager.doProcessCurXrefs();
    if (es != Tavo::eOk) {
        KtDbXrefServices::keepXrefDatabasesWithHost(host);
        return es;
    }
    return manager.postDoProcessCurXrefs();
}

KtDbResolveXRefsHook ktdbSetResolveXRefsHook(KtDbResolveXRefsHook hook)
{
    const KtDbResolveXRefsHook former = s_resolveHook;
    s_resolveHook = hook;
    // Returning the former hook lets a caller put it back; null restores the built-in path.
    return former;
}
