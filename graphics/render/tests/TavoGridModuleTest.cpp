// The grid's runtime class as a host sees it: this program does not link the graphics module
// but loads it by file name once the runtime system runs, as the application does.

#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(TavoGridModule, LoadingTheModuleRegistersTheGridUnderTheDrawable)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ASSERT_EQ(ktrxFindClass(L"TavoGrid"), nullptr);

    void *module = dlopen(PV_GRAPHICS_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    KtRxClass *grid = ktrxFindClass(L"TavoGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_STREQ(grid->name(), L"TavoGrid");
    EXPECT_EQ(grid->proxyFlags(), 0);
    EXPECT_EQ(grid->dxfName(), nullptr);
    EXPECT_EQ(grid->appName(), nullptr);
    // No factory: the grid is built by its view only.
    EXPECT_EQ(grid->create(), nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(grid->myParent(), ktrxFindClass(L"AcGiDrawable"));
    // The module's own description is the registered one.
    using DescFunction = KtRxClass *(*)();
    auto desc = reinterpret_cast<DescFunction>(dlsym(module, "_ZN8TavoGrid4descEv"));
    ASSERT_NE(desc, nullptr) << dlerror();
    EXPECT_EQ(desc(), grid);
    EXPECT_EQ(dlclose(module), 0);
}
