// The built-in command module as the program meets it: loaded and unloaded by name through the
// module manager, registering its twelve factories in the command store and taking away only its
// own.
#include "KtRxModuleGlobal.h"
#include "PvCommandModuleFixture.h"
#include "PvFakeCommandFactory.h"
#include "PvRecordingCommandStore.h"
#include "TavoCmdApp4MP.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t kModule[] = L"PvBiCmds.dll";

struct NamedCommand
{
    const wchar_t *global;
    const wchar_t *local;
    unsigned int flags;
};

const NamedCommand kNamed[] = {
        {L"ZOOM", L"ZOOM", 11},      {L"PAN", L"PAN", 9},     {L"3DORBIT", L"3DORBIT", 3},
        {L"VIEWRES", L"VIEWRES", 0}, {L"MODEL", L"MODEL", 0}, {L"OPEN", L"open", 0},
        {L"DXFIN", L"DXFIN", 0},     {L"AUDIT", L"audit", 0}, {L"RECOVER", L"recover", 0},
        {L"DIST", L"DIST", 1},       {L"OSNAP", L"OSNAP", 1},
};

std::wstring lowered(const wchar_t *name)
{
    std::wstring text(name);
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// "Audit" from "AUDIT": the first letter kept, the rest lowered.
std::wstring capitalised(const wchar_t *name)
{
    std::wstring text = lowered(name);
    text[0] = name[0];
    return text;
}

/// The runtime system, the command store and the module manager for one test, as the program's
/// start-up makes them.
class PvBICommandApp4MPTest : public PvCommandModuleFixture
{
protected:
    void prepareRuntime() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
    }

    /// Whether the module's library is mapped in the process.
    static bool libraryMapped() { return PvCommandModuleFixture::libraryMapped("libPvBiCmds.so"); }

    /// Registers factory while the store is open, as another module's start-up would.
    void registerBefore(ITavoCommandFactory *factory)
    {
        store->openForRegist();
        ASSERT_EQ(store->registCommand(factory, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
        store->closeRegist();
    }
};

TEST_F(PvBICommandApp4MPTest, LoadedByNameItsElevenCommandsAreFoundInAnyCaseUntilItUnloads)
{
    ASSERT_TRUE(manager->loadBuildInCmdModule(kModule));
    ASSERT_TRUE(manager->isBuildInCmdModuleLoaded(kModule));
    EXPECT_EQ(store->commandCount(), 11);
    for (const NamedCommand &command : kNamed) {
        const std::wstring global(command.global);
        ITavoCommandFactory *factory = found(global, true);
        ASSERT_NE(factory, nullptr) << global;
        EXPECT_STREQ(factory->module(), kModule);
        EXPECT_EQ(factory->flags(), command.flags) << global;
        for (const std::wstring &typed :
             {global, lowered(command.global), capitalised(command.global)}) {
            EXPECT_EQ(found(typed, true), factory) << typed;
            EXPECT_EQ(found(typed, false), factory) << typed;
        }
        EXPECT_EQ(found(command.local, false), factory) << command.local;
    }
    EXPECT_EQ(found(L"SYSTEMVAR", true), nullptr);
    EXPECT_EQ(found(L"SYSTEMVAR", false), nullptr);
    ITavoCommandFactory *sysvar = store->sysVarCommandFactory();
    ASSERT_NE(sysvar, nullptr);
    EXPECT_STREQ(sysvar->module(), kModule);
    EXPECT_STREQ(sysvar->globalName(), L"SYSTEMVAR");
    EXPECT_EQ(sysvar->flags(), 1u);

    // The one application object, whichever export is asked and however often.
    HINSTANCE library = manager->getModuleInstance(kModule);
    ASSERT_NE(library, nullptr);
    auto entry =
            reinterpret_cast<PFN_GetTavoCmdApplication>(dlsym(library, TAVO_CMD_APPLICATION_ENTRY));
    auto other = reinterpret_cast<PFN_GetTavoCmdApplication>(dlsym(library, "GetBICApp"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(other, nullptr);
    ITavoCmdApplication *app = entry();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(entry(), app);
    EXPECT_EQ(other(), app);

    // A second load finds it loaded and registers nothing again.
    EXPECT_TRUE(manager->loadBuildInCmdModule(L"pvbicmds.DLL"));
    EXPECT_EQ(entry(), app);
    EXPECT_EQ(store->commandCount(), 11);

    manager->unloadBuildInCmdModule(kModule);
    EXPECT_FALSE(manager->isBuildInCmdModuleLoaded(kModule));
    EXPECT_EQ(store->commandCount(), 0);
    for (const NamedCommand &command : kNamed) {
        EXPECT_EQ(found(command.global, true), nullptr) << command.global;
        EXPECT_EQ(found(command.local, false), nullptr) << command.local;
    }
    EXPECT_EQ(store->sysVarCommandFactory(), nullptr);
    EXPECT_FALSE(libraryMapped()) << "the library stays mapped after its unload";
}

// Another module's ZOOM and system-variable command were there first: the module's own never run,
// and its shut-down leaves them where they are. A command of its own that the user undefined is
// still its own and goes with it.
TEST_F(PvBICommandApp4MPTest, NamesRegisteredBeforeTheModuleKeepTheirFactoriesThroughout)
{
    PvFakeCommandFactory zoom(L"ZOOM", L"ZOOM");
    PvFakeCommandFactory variables(L"SETVAR", L"SETVAR");
    registerBefore(&zoom);
    ASSERT_EQ(store->registSysVarCommand(&variables), TavoCmd::kCmdRegistered);

    ASSERT_TRUE(manager->loadBuildInCmdModule(kModule));
    EXPECT_EQ(found(L"zoom", true), &zoom);
    EXPECT_EQ(store->sysVarCommandFactory(), &variables);
    ITavoCommandFactory *pan = found(L"PAN", true);
    ASSERT_NE(pan, nullptr);
    EXPECT_STREQ(pan->module(), kModule);
    ASSERT_TRUE(store->undefineCommandByGlobalName(L"PAN"));

    manager->unloadBuildInCmdModule(kModule);
    EXPECT_EQ(found(L"ZOOM", true), &zoom);
    EXPECT_EQ(found(L"zoom", false), &zoom);
    EXPECT_EQ(store->sysVarCommandFactory(), &variables);
    EXPECT_EQ(store->findCommandIndexByGlobalName(L"PAN"), -1);
    EXPECT_EQ(store->commandCount(), 1);
    EXPECT_EQ(zoom.created, 0);
    (void)store->unregistSysVarCommand();
}

TEST(PvBICommandApp4MP, RegistersInMemberOrderAndRemovesWhatTheStoreTook)
{
    PvBICommandApp4MP app;
    PvRecordingCommandStore store;
    store.taken = L"DIST";
    store.sysvarTaken = true;
    EXPECT_TRUE(app.initialize());
    app.registCommand(&store);
    const std::vector<std::wstring> order = {L"3DORBIT", L"AUDIT", L"RECOVER", L"OPEN",
                                             L"VIEWRES", L"DXFIN", L"MODEL",   L"ZOOM",
                                             L"PAN",     L"OSNAP", L"DIST"};
    EXPECT_EQ(store.registered, order);
    EXPECT_EQ(store.manners,
              std::vector<TavoCmd::CmdRegConflictManner>(11, TavoCmd::kKeepRegistered));
    EXPECT_EQ(store.sysvar, app.sysvarFactory());

    app.unregistCommand(&store);
    std::vector<std::wstring> own(order.begin(), order.end() - 1);
    EXPECT_EQ(store.unregistered, own);
    EXPECT_EQ(store.sysvarRemovals, 0);
    EXPECT_EQ(app.sendMessage(kTavoCmdAppMsgNone, nullptr, nullptr), 0);
    app.uninitialize();
}

TEST(PvBICommandApp4MP, FactoriesMakeOneObjectARunAndKeepTheirFlags)
{
    TavoZoomCmdFactory zoom;
    zoom.setFlags(11);
    zoom.addFlags(kCmdFlagUndefined, true);
    EXPECT_EQ(zoom.flags(), 11u | kCmdFlagUndefined);
    zoom.addFlags(kCmdFlagUndefined, false);
    EXPECT_EQ(zoom.flags(), 11u);
    EXPECT_EQ(zoom.helpTopicOverride(), nullptr);
    EXPECT_STREQ(zoom.description(), L"Internal Command ZOOM");

    ITavoBuildInCommand *first = zoom.create();
    ITavoBuildInCommand *second = zoom.create();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    zoom.release(first);
    zoom.release(second);
    zoom.release(nullptr);
}

} // namespace
