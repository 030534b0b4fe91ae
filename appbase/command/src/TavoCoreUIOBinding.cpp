// The application's end of the user-input module.
#include "TavoCoreUIOBinding.h"

#include "TavoCmdMainLoop.h"
#include "TavoRuntimeContext.h"

namespace {

TavoCoreUIO::Hooks g_coreUIOHooks;
ITavoCoreUIOFactory *g_coreUIOFactory = nullptr;

} // namespace

void tavoSetCoreUIOHooks(const TavoCoreUIO::Hooks *hooks)
{
    g_coreUIOHooks = hooks ? *hooks : TavoCoreUIO::Hooks{};
    if (g_coreUIOFactory)
        g_coreUIOFactory->setHooks(&g_coreUIOHooks);
}

const TavoCoreUIO::Hooks &tavoCoreUIOHooks()
{
    return g_coreUIOHooks;
}

TavoCoreUIO::Hooks tavoRuntimeContextCoreUIOHooks()
{
    TavoCoreUIO::Hooks hooks;
    hooks.canWait = [](ITavoCoreUIOContext *, void *) {
        TavoWin32RuntimeContext *context = tavoGetCurrentRuntimeContext();
        return context && context->isInDocContext();
    };
    hooks.waitForInput = [](ITavoCoreUIOContext *, void *) {
        if (TavoWin32RuntimeContext *context = tavoGetCurrentRuntimeContext())
            context->switchToAppContext();
        // Back on an idle tick or with input: a drawing waiting between commands may be due
        // for its autosave.
        AutoSaveTest(true);
    };
    hooks.resumeReader = [](void *) {
        if (TavoWin32RuntimeContext *context = tavoGetCurrentRuntimeContext())
            context->switchBackFromAppContext();
    };
    return hooks;
}

ITavoCoreUIOFactory *tavoBindCoreUIOFactory(PvGetTavoCoreUIOFactoryFn getFactory)
{
    if (!getFactory)
        return nullptr;
    ITavoCoreUIOFactory *factory = getFactory();
    if (!factory)
        return nullptr;
    factory->setHooks(&g_coreUIOHooks);
    g_coreUIOFactory = factory;
    return factory;
}

ITavoCoreUIOFactory *tavoBoundCoreUIOFactory()
{
    return g_coreUIOFactory;
}

void tavoUnbindCoreUIOFactory(ITavoCoreUIOFactory *factory,
                              PvDestroyTavoCoreUIOFactoryFn destroyFactory)
{
    if (!factory)
        return;
    // The module may outlive the application's hooks: it must not call into a fiber that is
    // gone.
    factory->setHooks(nullptr);
    if (factory == g_coreUIOFactory)
        g_coreUIOFactory = nullptr;
    if (destroyFactory)
        destroyFactory(factory);
}

bool tavoResumeCoreUIOReader()
{
    return g_coreUIOFactory && g_coreUIOFactory->resumeReader();
}
