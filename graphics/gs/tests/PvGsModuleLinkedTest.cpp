// The graphics module in a program that links it: its loading code runs before the program
// starts the runtime system, and its classes still register.
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDatabaseApp.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"

#include <gtest/gtest.h>

TEST(PvGsModuleLinked, ClassesRegisterWithTheDatabaseStartUpAndStayThroughABindByName)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ASSERT_TRUE(PvDatabaseApp::ktdbAppInctance()->initializeApp());
    const wchar_t *const names[] = {L"PvGiViewport", L"TavoGrid", L"PvGiPolyline",
                                    L"PvGiPolylineImpl", L"KtGiLinetypeApplier"};
    for (const wchar_t *name : names) {
        KtRxClass *cls = ktrxFindClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_NE(cls->myParent(), nullptr) << name;
    }
    EXPECT_TRUE(ktrxIsKindOf(ktrxFindClass(L"PvGiViewport"), KtRxClass::desc()));

    // Bound by name as the application does, the linked library is the one bound, and letting
    // it go leaves it and its classes in the program.
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    ASSERT_TRUE(TavoGraphicSystem::initialize(L"PvGraphics.dll"));
    TavoGraphicSystem::uninitialize();
    ShutdownTavoModuleManagementSystem();
    for (const wchar_t *name : names)
        EXPECT_NE(ktrxFindClass(name), nullptr) << name;
}
