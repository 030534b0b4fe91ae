// The library's command application: its factories and their registration in the command store.

#include "TavoBuildInCommandApp.h"

#include "PvRecordingCommandStore.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Makes the command store for one test and destroys it, with any application left, after it.
class TavoBuildInCommandAppStore : public ::testing::Test
{
protected:
    void SetUp() override { store = TavoCommandStoreImpl::InitialInstance(); }

    void TearDown() override
    {
        TavoBuildInCommandApp::uninitializeTavoCmds();
        TavoCommandStoreImpl::DestroyInstance();
    }

    /// The flag word of the built-in command the store finds under name; -1 when none.
    long long flagsOf(const wchar_t *name) const
    {
        std::unique_ptr<TavoCmdLifecycleService> service(store->findCommandByGlobalName(name));
        return service ? static_cast<long long>(service->commandFlags()) : -1;
    }

    TavoCommandStoreImpl *store = nullptr;
};

} // namespace

TEST(TavoBuildInCommandApp, FactoriesCarryTheirNamesModuleDescriptionAndFlagWords)
{
    TavoBuildInCommandApp app;
    ASSERT_TRUE(app.initialize());

    struct Case
    {
        ITavoCommandFactory *factory;
        const wchar_t *name;
        unsigned int flags;
    };

    const Case cases[] = {
            {app.closeAllFactory(), L"CLOSEALL", 0x10},
            {app.regenFactory(), L"REGEN", 0x06},
            {app.closeFactory(), L"CLOSE", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        ASSERT_NE(c.factory, nullptr);
        EXPECT_STREQ(c.factory->globalName(), c.name);
        EXPECT_STREQ(c.factory->localName(), c.name);
        EXPECT_STREQ(c.factory->module(), L"MORVA.exe");
        EXPECT_EQ(std::wstring(c.factory->description()),
                  std::wstring(L"Internal Command ") + c.name);
        EXPECT_EQ(c.factory->flags(), c.flags);
        EXPECT_EQ(c.factory->helpTopicOverride(), nullptr);

        // addFlags sets with true and clears with false; other bits stay.
        c.factory->addFlags(0x200, true);
        EXPECT_EQ(c.factory->flags(), c.flags | 0x200);
        c.factory->addFlags(0x200 | 0x1000, false);
        EXPECT_EQ(c.factory->flags(), c.flags);

        ITavoBuildInCommand *command = c.factory->create();
        ASSERT_NE(command, nullptr);
        // Without an application or a context the commands do nothing and answer 0.
        EXPECT_EQ(command->execute(nullptr), 0);
        c.factory->release(command);
        c.factory->release(nullptr);
    }
    app.uninitialize();
    EXPECT_EQ(app.closeAllFactory(), nullptr);
    EXPECT_EQ(app.regenFactory(), nullptr);
    EXPECT_EQ(app.closeFactory(), nullptr);
    EXPECT_EQ(app.sendMessage(TavoCmdAppMsg(), nullptr, nullptr), 0);
}

TEST(TavoBuildInCommandApp, RegistersInOrderKeepingTakenNamesAndUnregistersInOrder)
{
    TavoBuildInCommandApp app;
    ASSERT_TRUE(app.initialize());
    PvRecordingCommandStore store;
    app.registCommand(&store);
    app.unregistCommand(&store);
    const std::vector<std::wstring> order = {L"CLOSEALL", L"REGEN", L"CLOSE", L"U",
                                             L"UNDO",     L"REDO",  L"MREDO"};
    EXPECT_EQ(store.registered, order);
    EXPECT_EQ(store.manners,
              std::vector<TavoCmd::CmdRegConflictManner>(7, TavoCmd::kKeepRegistered));
    EXPECT_EQ(store.unregistered, order);
}

TEST_F(TavoBuildInCommandAppStore, StartUpRegistersTheCommandsWithTheirFlagWords)
{
    ASSERT_TRUE(TavoBuildInCommandApp::initializeTavoCmds());
    ASSERT_NE(TavoBuildInCommandApp::instance(), nullptr);
    EXPECT_FALSE(store->isOpenForRegist());
    EXPECT_EQ(flagsOf(L"CLOSEALL"), 0x10);
    EXPECT_EQ(flagsOf(L"REGEN"), 0x06);
    EXPECT_EQ(flagsOf(L"CLOSE"), 0);
    for (const wchar_t *name : {L"U", L"UNDO", L"REDO", L"MREDO"})
        EXPECT_EQ(flagsOf(name), 0);
    // Registered in this order, so their indices follow it.
    EXPECT_LT(store->findCommandIndexByGlobalName(L"CLOSEALL"),
              store->findCommandIndexByGlobalName(L"REGEN"));
    EXPECT_LT(store->findCommandIndexByGlobalName(L"REGEN"),
              store->findCommandIndexByGlobalName(L"CLOSE"));

    // A second start-up keeps the first application and registers nothing again.
    TavoBuildInCommandApp *first = TavoBuildInCommandApp::instance();
    EXPECT_TRUE(TavoBuildInCommandApp::initializeTavoCmds());
    EXPECT_EQ(TavoBuildInCommandApp::instance(), first);

    TavoBuildInCommandApp::uninitializeTavoCmds();
    EXPECT_EQ(TavoBuildInCommandApp::instance(), nullptr);
    EXPECT_FALSE(store->isOpenForRegist());
    for (const wchar_t *name : {L"CLOSEALL", L"REGEN", L"CLOSE", L"U", L"UNDO", L"REDO", L"MREDO"})
        EXPECT_EQ(store->getCommandStatus(name, true), TavoCmd::kCmdUnknown);
    // Nothing is left to take down.
    TavoBuildInCommandApp::uninitializeTavoCmds();
}

TEST_F(TavoBuildInCommandAppStore, ASecondInitialisationKeepsTheRegisteredFactories)
{
    ASSERT_TRUE(TavoBuildInCommandApp::initializeTavoCmds());
    TavoBuildInCommandApp *app = TavoBuildInCommandApp::instance();
    PvCloseCommandFactory *close = app->closeFactory();
    EXPECT_TRUE(app->initialize());
    EXPECT_EQ(app->closeFactory(), close);
    // The store still reaches the factories it was given.
    EXPECT_EQ(flagsOf(L"CLOSEALL"), 0x10);
    EXPECT_EQ(flagsOf(L"REGEN"), 0x06);
    EXPECT_EQ(flagsOf(L"CLOSE"), 0);
}

TEST_F(TavoBuildInCommandAppStore, ACommandRegisteredBeforeKeepsItsName)
{
    PvRegenCommandFactory earlier;
    earlier.addFlags(0x1, true);
    (void)store->openForRegist();
    ASSERT_EQ(store->registCommand(&earlier, TavoCmd::kKeepRegistered), TavoCmd::kCmdRegistered);
    (void)store->closeRegist();

    ASSERT_TRUE(TavoBuildInCommandApp::initializeTavoCmds());
    EXPECT_EQ(flagsOf(L"REGEN"), 0x07);
    EXPECT_EQ(flagsOf(L"CLOSE"), 0);
    // The shut-down unregisters by name, so it takes the earlier factory out too; it has to
    // happen while that factory exists.
    TavoBuildInCommandApp::uninitializeTavoCmds();
    EXPECT_EQ(store->getCommandStatus(L"REGEN", true), TavoCmd::kCmdUnknown);
}

TEST(TavoBuildInCommandApp, StartUpWithoutAStoreMakesNothing)
{
    ASSERT_EQ(TavoCommandStoreImpl::GetInstance(), nullptr);
    EXPECT_FALSE(TavoBuildInCommandApp::initializeTavoCmds());
    EXPECT_EQ(TavoBuildInCommandApp::instance(), nullptr);
}
