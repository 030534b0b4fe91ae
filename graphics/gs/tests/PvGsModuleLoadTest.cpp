// The graphics module as the application loads it: by name, into a program that links the
// application framework but not the module, as often as the program asks.
#include "ITavoGsManager.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDatabaseApp.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {

// Whether the module's library is in the process now; RTLD_NOLOAD maps nothing new.
bool graphicsLibraryMapped()
{
    void *handle = dlopen("libPvGraphics.so", RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

} // namespace

TEST(PvGsModuleLoad, LoadedAgainAfterAnUnloadTheModuleRegistersItsClassesAfresh)
{
    // The program's start-up: the runtime system, then the database's classes that the
    // module's classes derive from.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ASSERT_TRUE(PvDatabaseApp::ktdbAppInctance()->initializeApp());
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    ASSERT_FALSE(graphicsLibraryMapped()) << "this program must not link the module";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(TavoGraphicSystem::initialize(L"PvGraphics.dll"))
                << "libPvGraphics.so is not beside the tests";
        for (const wchar_t *name : {L"PvGiViewport", L"TavoGrid", L"KtGiLinetypeApplier"}) {
            KtRxClass *cls = ktrxFindClass(name);
            ASSERT_NE(cls, nullptr) << name;
            EXPECT_NE(cls->myParent(), nullptr) << name;
        }
        // The factory is the loaded copy's: one left from an unloaded copy jumps into
        // unmapped code.
        KtRxClass *polyline = ktrxFindClass(L"PvGiPolylineImpl");
        ASSERT_NE(polyline, nullptr);
        std::unique_ptr<KtRxObject> made(polyline->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), polyline);
        made.reset();
        std::unique_ptr<ITavoGsManager> manager(TavoGraphicSystem::createTavoGsManager());
        EXPECT_NE(manager, nullptr);
        manager.reset();

        TavoGraphicSystem::uninitialize();
        ASSERT_FALSE(graphicsLibraryMapped()) << "the module stayed in the process";
        // The classes went with the library's code; the database's stay.
        for (const wchar_t *name : {L"PvGiViewport", L"PvGiPolylineImpl", L"TavoGrid"})
            EXPECT_EQ(ktrxFindClass(name), nullptr) << name;
        EXPECT_NE(ktrxFindClass(L"AcGiViewport"), nullptr);
    }
    ShutdownTavoModuleManagementSystem();
}
