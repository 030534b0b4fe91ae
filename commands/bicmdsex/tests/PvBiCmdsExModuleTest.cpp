// The extended command module as the program meets it: loaded and unloaded by name through the
// module manager, registering AREA and LIST and taking away only its own; and its application
// object, factories and commands on their own.
#include "KtDbEntityInternalPE.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "PvBiCmdsExCommandApp.h"
#include "PvBiCmdsExResourceScope.h"
#include "PvCommandModuleFixture.h"
#include "PvFakeCommandFactory.h"
#include "PvRecordingCommandStore.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const wchar_t kModule[] = L"PvBiCmdsEx.dll";
const wchar_t kBaseExtension[] = L"KtDbEntityInternalBasePE";

/// The runtime system with the database classes, as the program starts it; then hands back the
/// measurement classes this test program registered itself: the module registers the same names
/// when it loads.
void moduleTestPrepareRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    if (!ktrxFindClass(kBaseExtension))
        return;
    s_EntInternalPEMgr.delX();
    s_EntInternalPEMgr.rxUnInit();
    KtRxClassImp::destroyDoomedRxClasses(true);
}

/// The runtime system, the command store and the module manager, as the program's start-up
/// makes them.
class PvBiCmdsExModule : public PvCommandModuleFixture
{
protected:
    void prepareRuntime() override
    {
        moduleTestPrepareRuntime();
        ASSERT_EQ(ktrxFindClass(kBaseExtension), nullptr);
    }

    static bool libraryMapped()
    {
        return PvCommandModuleFixture::libraryMapped("libPvBiCmdsEx.so");
    }
};

TEST_F(PvBiCmdsExModule, LoadedByNameAreaAndListAreInTheStoreUntilItUnloads)
{
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(manager->loadBuildInCmdModule(kModule));
        EXPECT_EQ(store->commandCount(), 2);
        ITavoCommandFactory *area = found(L"AREA");
        ITavoCommandFactory *list = found(L"LIST");
        ASSERT_NE(area, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(found(L"area", false), area);
        EXPECT_EQ(found(L"list", false), list);
        EXPECT_EQ(area->flags(), 1u);
        EXPECT_EQ(list->flags(), 2u);
        EXPECT_STREQ(area->module(), kModule);
        EXPECT_STREQ(list->module(), kModule);
        EXPECT_STREQ(area->description(), L"Internal Command AREA");
        EXPECT_STREQ(list->description(), L"Internal Command LIST");
        EXPECT_EQ(area->helpTopicOverride(), nullptr);

        area->addFlags(0x20, true);
        EXPECT_EQ(area->flags(), 0x21u);
        area->addFlags(1, false);
        EXPECT_EQ(area->flags(), 0x20u);

        // The entry, the application object and the two records are C names of the library.
        HINSTANCE library = manager->getModuleInstance(kModule);
        ASSERT_NE(library, nullptr);
        auto entry = reinterpret_cast<PFN_GetTavoCmdApplication>(
                dlsym(library, TAVO_CMD_APPLICATION_ENTRY));
        ASSERT_NE(entry, nullptr);
        ITavoCmdApplication *app = entry();
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(entry(), app);
        void *object = dlsym(library, "theStateCmdApp");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(static_cast<ITavoCmdApplication *>(static_cast<PvBiCmdsExCommandApp *>(object)),
                  app);
        EXPECT_EQ(app->sendMessage(kTavoCmdAppMsgNone, this, nullptr), 0);
        auto *areaInfo = static_cast<const PvBiCmdsExCmdInfo *>(dlsym(library, "g_areaCmdInfo"));
        auto *listInfo = static_cast<const PvBiCmdsExCmdInfo *>(dlsym(library, "g_listCmdInfo"));
        ASSERT_NE(areaInfo, nullptr);
        ASSERT_NE(listInfo, nullptr);
        EXPECT_STREQ(areaInfo->moduleName, kModule);
        EXPECT_STREQ(areaInfo->globalName, L"AREA");
        EXPECT_STREQ(areaInfo->localName, L"AREA");
        EXPECT_STREQ(listInfo->globalName, L"LIST");
        EXPECT_STREQ(listInfo->description, L"Internal Command LIST");

        // The measurement extensions are attached to the entity classes.
        KtRxClass *key = ktrxFindClass(kBaseExtension);
        ASSERT_NE(key, nullptr);
        EXPECT_NE(KtDbLine::desc()->getX(key), nullptr);

        manager->unloadBuildInCmdModule(kModule);
        EXPECT_EQ(store->commandCount(), 0);
        EXPECT_EQ(found(L"AREA"), nullptr);
        EXPECT_EQ(found(L"LIST"), nullptr);
        EXPECT_EQ(ktrxFindClass(kBaseExtension), nullptr) << "a later load registers it afresh";
        EXPECT_FALSE(libraryMapped()) << "the library stays mapped after its unload";
    }
}

// Another module's AREA was there first: the module's own never runs, and its shut-down leaves
// that one where it is.
TEST_F(PvBiCmdsExModule, AnAreaRegisteredBeforeKeepsItsFactoryThroughout)
{
    PvFakeCommandFactory other(L"AREA", L"AREA");
    store->openForRegist();
    ASSERT_EQ(store->registCommand(&other, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    store->closeRegist();

    ASSERT_TRUE(manager->loadBuildInCmdModule(kModule));
    EXPECT_EQ(found(L"AREA"), &other);
    ASSERT_NE(found(L"LIST"), nullptr);
    EXPECT_STREQ(found(L"LIST")->module(), kModule);

    manager->unloadBuildInCmdModule(kModule);
    EXPECT_EQ(found(L"AREA"), &other);
    EXPECT_EQ(found(L"area", false), &other);
    EXPECT_EQ(found(L"LIST"), nullptr);
    EXPECT_EQ(store->commandCount(), 1);
    EXPECT_EQ(other.created, 0);
}

TEST(PvBiCmdsExCommandApp, RegistersAreaThenListAndRemovesOnlyWhatTheStoreTook)
{
    moduleTestPrepareRuntime();

    PvBiCmdsExCommandApp app;
    EXPECT_EQ(app.areaFactory(), nullptr);
    EXPECT_EQ(app.listFactory(), nullptr);
    ASSERT_TRUE(app.initialize());
    ASSERT_NE(app.areaFactory(), nullptr);
    ASSERT_NE(app.listFactory(), nullptr);
    EXPECT_EQ(app.areaFactory()->flags(), 1u);
    EXPECT_EQ(app.listFactory()->flags(), 2u);
    EXPECT_NE(ktrxFindClass(kBaseExtension), nullptr);

    PvRecordingCommandStore store;
    store.taken = L"AREA";
    app.registCommand(&store);
    EXPECT_EQ(store.registered, (std::vector<std::wstring>{L"AREA", L"LIST"}));
    EXPECT_EQ(store.manners,
              std::vector<TavoCmd::CmdRegConflictManner>(2, TavoCmd::kKeepRegistered));
    app.unregistCommand(&store);
    EXPECT_EQ(store.unregistered, std::vector<std::wstring>{L"LIST"});
    app.unregistCommand(nullptr);
    app.registCommand(nullptr);
    EXPECT_EQ(app.sendMessage(static_cast<TavoCmdAppMsg>(7), &store, &app), 0);

    // The second shut-down frees no factory and hands no class back twice (the sanitizer
    // watches both); a later initialisation starts afresh.
    app.uninitialize();
    EXPECT_EQ(app.areaFactory(), nullptr);
    EXPECT_EQ(app.listFactory(), nullptr);
    EXPECT_EQ(ktrxFindClass(kBaseExtension), nullptr);
    app.uninitialize();
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), 0);
    ASSERT_TRUE(app.initialize());
    EXPECT_NE(ktrxFindClass(kBaseExtension), nullptr);
    EXPECT_NE(KtDbLine::desc()->getX(ktrxFindClass(kBaseExtension)), nullptr);
    app.uninitialize();
    EXPECT_EQ(ktrxFindClass(kBaseExtension), nullptr);
}

/// A command context that records the string-module switches asked of it.
class ModuleTestContext : public TavoImpBuildInCommandContext
{
public:
    ModuleTestContext() : TavoImpBuildInCommandContext(nullptr) {}

    bool switchResource(const wchar_t *moduleName) override
    {
        switched.emplace_back(moduleName ? moduleName : L"");
        return switchAnswer;
    }

    bool restoreResource(bool unload) override
    {
        restored.push_back(unload);
        return true;
    }

    bool switchAnswer = true;
    std::vector<std::wstring> switched;
    std::vector<bool> restored;
};

TEST(PvBiCmdsExCommands, RunWithTheirStringModuleCurrentAndPopItOnlyAfterAPush)
{
    PvAreaCommandFactory area;
    PvListCommandFactory list;
    ITavoCommandFactory *factories[] = {&area, &list};
    for (ITavoCommandFactory *factory : factories) {
        SCOPED_TRACE(factory->globalName());
        ITavoBuildInCommand *first = factory->create();
        ITavoBuildInCommand *second = factory->create();
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second);

        // Without a drawing AREA fails, LIST ends with nothing to do.
        const int refused = factory == &list ? RTNONE : RTFAILED;
        ModuleTestContext context;
        EXPECT_EQ(first->execute(&context), refused);
        EXPECT_EQ(context.switched, std::vector<std::wstring>{L"PvBiCmdsExRes.dll"});
        EXPECT_EQ(context.restored, std::vector<bool>{false}) << "popped, left loaded";

        // A failed push pops nothing of the command that was running before.
        ModuleTestContext failing;
        failing.switchAnswer = false;
        EXPECT_EQ(second->execute(&failing), refused);
        EXPECT_EQ(failing.switched.size(), 1u);
        EXPECT_TRUE(failing.restored.empty());
        EXPECT_EQ(second->execute(nullptr), refused);

        factory->release(first);
        factory->release(second);
        factory->release(nullptr);
    }
    EXPECT_STREQ(area.localName(), L"AREA");
    EXPECT_STREQ(list.localName(), L"LIST");
    EXPECT_STREQ(list.module(), L"PvBiCmdsEx.dll");
}

TEST(PvBiCmdsExCommands, TheStringModuleIsPoppedOnTheWayOutOfAnException)
{
    ModuleTestContext context;
    try {
        const PvBiCmdsExResourceScope texts(&context);
        EXPECT_TRUE(texts.switched());
        throw std::runtime_error("unwound");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(context.restored, std::vector<bool>{false});
}

} // namespace
