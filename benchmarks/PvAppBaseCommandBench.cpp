// One typed command run by a document's command loop (keys queued in the user-input module, a
// switch into the document fiber, the dispatch, the lock, undo and notifications around an empty
// built-in command, and the switch back), against calling the command's execute directly.
#include "ITavoCoreUserIO.h"
#include "PvTestDocShell.h"
#include "TavoCommandStore.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoRuntimeContext.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace TavoCoreUIO;

// The runs of the empty command, so that the loop's figure counts only runs that happened.
long g_benchCommandRuns = 0;

class PvBenchEmptyCommand : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *) override
    {
        ++g_benchCommandRuns;
        return 5100;
    }
};

class PvBenchEmptyFactory : public ITavoCommandFactory
{
public:
    ITavoBuildInCommand *create() override { return new PvBenchEmptyCommand; }

    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return 0; }

    void addFlags(unsigned int, bool) override {}

    const wchar_t *module() const override { return L"MORVA.exe"; }

    const wchar_t *globalName() const override { return L"NOOP"; }

    const wchar_t *localName() const override { return L"NOOP"; }

    const wchar_t *description() const override { return L"An empty command"; }
};

void benchPost(ITavoCoreUserIO *input, const wchar_t *keys)
{
    for (const wchar_t *c = keys; *c; ++c) {
        InputEvent key;
        key.kind = kTypedKey;
        key.value = *c;
        (void)input->postInputRecord(&key);
    }
}

void BM_TypedCommandThroughTheLoop(benchmark::State &state)
{
    PvTestLoadedCoreUIOModule module;
    auto shell = std::make_unique<PvTestAppShell>();
    if (!module.loaded() || !shell->fibers) {
        state.SkipWithError("the fiber or user-input module is missing");
        return;
    }
    TavoDocContext::UninitialSharedData();
    shell->coreUIOModule = &module;
    TavoCommandStoreImpl::DestroyInstance();
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::InitialInstance()->openForRegist();
    PvBenchEmptyFactory factory;
    (void)store->registCommand(&factory, TavoCmd::CmdRegConflictManner(0));

    PvTestDwgDoc *doc = shell->addDocument();
    TavoDocContext *context = doc->GetTavoDocContext();
    TavoWin32RuntimeContext *runtime = context->tavoRuntimeContext();
    ITavoCoreUserIO *input = context->coreUserIO();
    Hooks hooks;
    hooks.waitForInput = [](ITavoCoreUIOContext *, void *data) {
        static_cast<TavoWin32RuntimeContext *>(data)->switchToAppContext();
    };
    hooks.data = runtime;
    TavoDocContext::_getSharedCoreUIOFactory()->setHooks(&hooks);
    runtime->createDocRuntimeContext();
    runtime->switchBackFromAppContext(); // the loop starts and waits

    g_benchCommandRuns = 0;
    for (auto _ : state) {
        benchPost(input, L"NOOP\r");
        runtime->switchBackFromAppContext();
    }
    if (g_benchCommandRuns != long(state.iterations()))
        state.SkipWithError("the typed command did not run once a turn");

    TavoDocContext::_getSharedCoreUIOFactory()->setHooks(nullptr);
    shell->docTemplate.docs.clear(); // unwinds the waiting loop while the module is loaded
    TavoDocContext::UninitialSharedData();
    shell.reset();
    TavoCommandStoreImpl::DestroyInstance();
}

BENCHMARK(BM_TypedCommandThroughTheLoop);

void BM_FactoryExecuteDirectly(benchmark::State &state)
{
    PvBenchEmptyFactory factory;
    TavoImpBuildInCommandContext context(nullptr);
    ITavoBuildInCommand *command = factory.create();
    // Called through the interface, as the lifecycle calls it.
    benchmark::DoNotOptimize(command);
    int result = 0;
    for (auto _ : state) {
        result += command->execute(&context);
        benchmark::DoNotOptimize(result);
    }
    factory.release(command);
}

BENCHMARK(BM_FactoryExecuteDirectly);

} // namespace
