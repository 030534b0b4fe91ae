// Test support of the graphics tests: the runtime system, the module manager and the graphics
// module bound by name as the application binds it, started for a test and stopped in reverse.
#pragma once

#include "KtRxModuleGlobal.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"

#include <gtest/gtest.h>

/// The name the application binds the graphics module by.
inline constexpr wchar_t kPvViewGraphicsModule[] = L"PvGraphics.dll";

/// Starts the runtime system, unless one runs already, and the module manager.
inline ::testing::AssertionResult pvViewStartModules()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    if (!InitTavoModuleManagementSystem())
        return ::testing::AssertionFailure() << "the module manager did not start";
    return ::testing::AssertionSuccess();
}

/// Starts what pvViewStartModules starts and binds the graphics module.
inline ::testing::AssertionResult pvViewBindGraphicsModule()
{
    ::testing::AssertionResult started = pvViewStartModules();
    if (!started)
        return started;
    if (!TavoGraphicSystem::initialize(kPvViewGraphicsModule))
        return ::testing::AssertionFailure() << "the graphics module did not bind";
    return ::testing::AssertionSuccess();
}

/// Lets the graphics module go and stops the module manager; the runtime system stays for the
/// next test.
inline void pvViewReleaseGraphicsModule()
{
    TavoGraphicSystem::uninitialize();
    ShutdownTavoModuleManagementSystem();
}

/// A fixture with the graphics module bound for each test. A subclass calls SetUp before it
/// makes its graphics objects and takes them down before it calls TearDown.
class PvViewGraphicsModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pvViewBindGraphicsModule()); }

    void TearDown() override { pvViewReleaseGraphicsModule(); }
};
