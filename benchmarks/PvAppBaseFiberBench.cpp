// One typed character's round trip to a document's command loop (queued in the user-input
// module, switched in, read, switched back), against a bare pair of fiber switches.
#include "ITavoCoreUserIO.h"
#include "PvFiberLibrary.h"
#include "PvKernel32.h"
#include "TavoRuntimeContext.h"

#include <benchmark/benchmark.h>

namespace {

using namespace TavoCoreUIO;

// The fibers of the process: the fiber module bound and the thread converted, once.
bool appFiberReady()
{
    static const bool ready = PvFiberLibrary::loadFiberAPI()
                              && (TavoWin32RuntimeContext::createApplicationContext()
                                  || TavoRuntimeContext::s_appRTContext);
    return ready;
}

ITavoCoreUserIO *g_benchInput = nullptr;
long g_benchRead = 0;

void benchReadingLoop(TavoWin32RuntimeContext *)
{
    for (;;) {
        if (g_benchInput->waitForEvent(nullptr) != kCharEvent)
            continue;
        int character = 0;
        int flags = 0;
        if (g_benchInput->readCharEvent(&character, &flags) == 0)
            g_benchRead += character;
    }
}

void BM_TypedCharacterRoundTrip(benchmark::State &state)
{
    HMODULE module = LoadLibrary(L"PvCoreUIO");
    auto get =
            reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(GetProcAddress(module, kGetFactoryExport));
    auto destroy = reinterpret_cast<PvDestroyTavoCoreUIOFactoryFn>(
            GetProcAddress(module, kDestroyFactoryExport));
    ITavoCoreUIOFactory *factory = get ? get() : nullptr;
    if (!appFiberReady() || !factory) {
        state.SkipWithError("the fiber or user-input module is missing");
        return;
    }
    auto *context = new TavoWin32RuntimeContext(nullptr);
    Hooks hooks;
    hooks.waitForInput = [](ITavoCoreUIOContext *, void *data) {
        static_cast<TavoWin32RuntimeContext *>(data)->switchToAppContext();
    };
    hooks.data = context;
    factory->setHooks(&hooks);
    g_benchInput = factory->createUserIO(0);
    TavoCommandLoopBody former = tavoSetCommandLoopBody(benchReadingLoop);
    context->createDocRuntimeContext();
    context->switchBackFromAppContext(); // the loop starts and waits

    InputEvent key;
    key.kind = kTypedKey;
    key.value = 'L';
    for (auto _ : state) {
        g_benchInput->postInputRecord(&key);
        context->switchBackFromAppContext();
    }
    benchmark::DoNotOptimize(g_benchRead);

    delete context; // unwinds the waiting loop while the module is still loaded
    tavoSetCommandLoopBody(former);
    factory->setHooks(nullptr);
    factory->releaseUserIO(g_benchInput);
    g_benchInput = nullptr;
    if (destroy)
        destroy(factory);
    FreeLibrary(module);
}

BENCHMARK(BM_TypedCharacterRoundTrip);

void benchBouncingFiber(void *)
{
    for (;;)
        PvFiberLibrary::m_FbrSwitchToFiber(TavoRuntimeContext::s_appRTContext);
}

void BM_BareFiberSwitchPair(benchmark::State &state)
{
    if (!appFiberReady()) {
        state.SkipWithError("the fiber module is missing");
        return;
    }
    void *fiber = PvFiberLibrary::m_FbrCreateFiber(0, benchBouncingFiber, nullptr);
    for (auto _ : state)
        PvFiberLibrary::m_FbrSwitchToFiber(fiber); // in, and straight back
    PvFiberLibrary::m_FbrDeleteFiber(fiber);
}

BENCHMARK(BM_BareFiberSwitchPair);

} // namespace
