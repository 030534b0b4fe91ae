// Test support of the module tests: the runtime system, the command store and the module manager
// for a fixture, and the test command module held in memory so that its counters survive a
// load and unload by the manager.
#pragma once

#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"

#include <gtest/gtest.h>

#include "modules/PvTestCmdModule.h"

/// The module manager and the command store for a scope, taken down at its end.
class PvTestModuleSystem
{
public:
    PvTestModuleSystem()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        store = TavoCommandStoreImpl::InitialInstance();
        started = InitTavoModuleManagementSystem();
        manager = GetTavoDynModuleManager();
        // The module's own reference keeps it, and what it counted, across the manager's
        // unloads.
        module = LoadLibrary(L"PvTestCmdModule.dll");
        auto counts = reinterpret_cast<PvTestCmdModuleCountersProc>(
                GetProcAddress(module, "PvTestCmdModuleCounts"));
        counters = counts ? counts() : nullptr;
        if (counters)
            *counters = PvTestCmdModuleCounters{};
    }

    ~PvTestModuleSystem()
    {
        ShutdownTavoModuleManagementSystem();
        TavoCommandStoreImpl::DestroyInstance();
        if (module)
            (void)FreeLibrary(module);
    }

    PvTestModuleSystem(const PvTestModuleSystem &) = delete;
    PvTestModuleSystem &operator=(const PvTestModuleSystem &) = delete;

    /// Whether the manager runs and the test command module's counters can be read.
    ::testing::AssertionResult ready() const
    {
        if (!started || !manager)
            return ::testing::AssertionFailure() << "the module manager did not start";
        if (!counters)
            return ::testing::AssertionFailure()
                   << "the test command module is not beside the tests";
        return ::testing::AssertionSuccess();
    }

    bool started = false;
    TavoCommandStoreImpl *store = nullptr;
    TavoWin32DynModuleManager *manager = nullptr;
    HMODULE module = nullptr;
    PvTestCmdModuleCounters *counters = nullptr;
};
