// The grid's runtime class as a host sees it: this program does not link the graphics module
// but loads it by file name once the runtime system runs, as the application does.

#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The module is loaded once for the whole program. In this program it stays mapped when closed;
// PvGraphicsLoadTests loads it again after a real unload.
class TavoGridModule : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        s_registeredBefore = ktrxFindClass(L"TavoGrid") != nullptr;
        s_module = dlopen(PV_GRAPHICS_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    }

    static void TearDownTestSuite()
    {
        if (s_module) {
            EXPECT_EQ(dlclose(s_module), 0);
        }
        s_module = nullptr;
    }

    static inline void *s_module = nullptr;
    static inline bool s_registeredBefore = false;
};

} // namespace

TEST_F(TavoGridModule, LoadingTheModuleRegistersTheGridUnderTheDrawable)
{
    ASSERT_FALSE(s_registeredBefore);
    void *module = s_module;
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
}

// The polyline adapters are registered on load as well, below their interface, each with a
// factory.
TEST_F(TavoGridModule, LoadingTheModuleRegistersThePolylineAdapters)
{
    ASSERT_NE(s_module, nullptr);
    ktrxBuildClassHierarchy();
    KtRxClass *base = ktrxFindClass(L"PvGiPolyline");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->myParent(), KtRxObject::desc());
    EXPECT_EQ(base->create(), nullptr);
    for (const wchar_t *name : {L"PvGiPolylineImpl", L"PvGi2dPolylineImpl"}) {
        KtRxClass *adapter = ktrxFindClass(name);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->myParent(), base);
        KtRxObject *made = adapter->create();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), adapter);
        delete made;
    }
}

// The viewport object that every view carries is registered on load below the viewport
// interface, without a factory.
TEST_F(TavoGridModule, LoadingTheModuleRegistersTheViewportOfTheViews)
{
    ASSERT_NE(s_module, nullptr);
    ktrxBuildClassHierarchy();
    KtRxClass *viewport = ktrxFindClass(L"PvGiViewport");
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->myParent(), ktrxFindClass(L"AcGiViewport"));
    EXPECT_EQ(viewport->proxyFlags(), 0);
    EXPECT_EQ(viewport->dxfName(), nullptr);
    EXPECT_EQ(viewport->appName(), nullptr);
    EXPECT_EQ(viewport->create(), nullptr);
}
