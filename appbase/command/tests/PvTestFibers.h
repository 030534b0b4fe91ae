// The application fiber the fiber tests share: the test program's thread, converted once.
#pragma once

#include "ITavoCoreUserIO.h"
#include "PvFiberLibrary.h"
#include "PvKernel32.h"
#include "TavoRuntimeContext.h"

/// Binds the real fiber module and converts the thread once per process; whether fibers work.
/// The program keeps a reference of its own to the module, so that a test that unbinds it and
/// binds another module does not unload the fibers made so far.
inline bool pvTestEnsureAppFiber()
{
    static const bool ready = [] {
        static HMODULE keep = LoadLibrary(L"PvFiber");
        (void)keep;
        if (!PvFiberLibrary::loadFiberAPI())
            return false;
        (void)TavoWin32RuntimeContext::createApplicationContext();
        return TavoRuntimeContext::s_appRTContext != nullptr;
    }();
    return ready;
}

/// Input-object hooks that wait in the application fiber and resume runtime's document fiber.
inline TavoCoreUIO::Hooks pvTestFiberHooks(TavoWin32RuntimeContext *runtime)
{
    TavoCoreUIO::Hooks hooks;
    hooks.waitForInput = [](ITavoCoreUIOContext *, void *data) {
        static_cast<TavoWin32RuntimeContext *>(data)->switchToAppContext();
    };
    hooks.resumeReader = [](void *data) {
        static_cast<TavoWin32RuntimeContext *>(data)->switchBackFromAppContext();
    };
    hooks.data = runtime;
    return hooks;
}
