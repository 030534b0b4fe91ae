// The fixture of the tests that load a command module by name, as the program's start-up does.
#pragma once

#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>

/// The command store and the module manager for one test, made as the program's start-up makes
/// them after prepareRuntime, and shut down again after the test.
class PvCommandModuleFixture : public ::testing::Test
{
protected:
    /// What the module needs before the store is made; nothing by default.
    virtual void prepareRuntime() {}

    void SetUp() override
    {
        prepareRuntime();
        if (HasFatalFailure())
            return;
        store = TavoCommandStoreImpl::InitialInstance();
        ASSERT_TRUE(InitTavoModuleManagementSystem());
        manager = GetTavoDynModuleManager();
        ASSERT_NE(manager, nullptr);
    }

    void TearDown() override
    {
        ShutdownTavoModuleManagementSystem();
        TavoCommandStoreImpl::DestroyInstance();
    }

    /// The factory the store runs for name, by global or local name; null when none.
    ITavoCommandFactory *found(const std::wstring &name, bool global = true)
    {
        std::unique_ptr<TavoCmdLifecycleService> service(
                global ? store->findCommandByGlobalName(name.c_str())
                       : store->findCommandByLocalName(name.c_str()));
        auto *builtIn = dynamic_cast<TavoBuildInCmdLifecycleService *>(service.get());
        return builtIn ? builtIn->factory() : nullptr;
    }

    /// Whether the library file is mapped in the process.
    static bool libraryMapped(const char *file)
    {
        void *handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    TavoCommandStoreImpl *store = nullptr;
    TavoWin32DynModuleManager *manager = nullptr;
};
