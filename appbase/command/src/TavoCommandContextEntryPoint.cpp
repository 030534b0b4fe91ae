#include "TavoRuntimeContext.h"

namespace {

TavoCommandLoopBody g_tavoCommandLoopBody = nullptr;

} // namespace

TavoCommandLoopBody tavoSetCommandLoopBody(TavoCommandLoopBody body)
{
    TavoCommandLoopBody former = g_tavoCommandLoopBody;
    g_tavoCommandLoopBody = body;
    return former;
}

void TavoCommandContextEntryPoint(void *runtimeContext)
{
    auto *context = static_cast<TavoWin32RuntimeContext *>(runtimeContext);
    if (!context)
        return;
    if (TavoCommandLoopBody body = g_tavoCommandLoopBody)
        body(context);
    // A document fiber never ends: once the body is done it keeps waiting for input.
    for (;;)
        context->switchToAppContext();
}
