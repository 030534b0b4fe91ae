/*
 * Checks the registry of demand-loaded applications, from a typed command name to the list of
 * applications that offer it and on to the loading of their modules. The tests share the global
 * g_pRegKrxList, which the fixture creates after the linker's test host is ready and removes
 * before that host goes. Records put into the registry belong to it, and the lists it fills hold
 * borrowed pointers. An application drops out of the command list while its module is loaded, and
 * returns after the unload.
 */
#include "TavoRegisterKrxStack.h"

#include "KtRxDLinkerFunctions.h"
#include "KtRxIterator.h"
#include "PvRxLinkerTestHost.h"
#include "TavoKrxRegTestSupport.h"
#include "TavoRegisterKrxInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Names = std::vector<std::wstring>;

TavoKrxRegCmdGroup *groupOf(const wchar_t *name, std::initializer_list<const wchar_t *> commands)
{
    // Commands get a null local name, so in these tests they can be found by their global name
    // alone.
    auto *group = new TavoKrxRegCmdGroup(name);
    for (const wchar_t *command : commands)
        group->insertCommand(new TavoKrxRegCommand(command, nullptr));
    return group;
}

// The reasons come as an int because flags joined with | are no longer of the enumeration type.
// They are cast back here.
TavoRegisterKrxInfo *infoOf(const wchar_t *app, const wchar_t *module, int reasons,
                            TavoKrxRegCmdGroup *group)
{
    return new TavoRegisterKrxInfo(app, module, nullptr, TavoApp::LoadReasons(reasons), group);
}

/// The application names of the list, in order; "false" when the call answered false.
Names appsFor(const wchar_t *command, bool bit32Only = false)
{
    KtArray<TavoAppInfo *> infos;
    // A local object stands in for an old entry. The list must drop the pointer without deleting
    // it.
    TavoAppInfo stale;
    infos.append(&stale); // the call must empty the list first
    // An empty result therefore means the call answered true and found nothing, while "false"
    // means it rejected the name or had no registry.
    if (!getRegisterKrxAppInfoList(command, infos, bit32Only))
        return infos.isEmpty() ? Names{L"false"} : Names{L"false, list not emptied"};
    Names names;
    for (TavoAppInfo *info : infos)
        names.emplace_back(info->appName() ? info->appName() : L"<null>");
    return names;
}

// A callback that loads nothing and always reports kNoModule.
TavoAppInfo::CmdStatus refusingLoader(void *)
{
    return TavoAppInfo::kNoModule;
}

/// A registry for each test, with the test host installed so that the linker can load.
class TavoRegisterKrxStackTest : public PvRxLinkerFixture
{
protected:
    void SetUp() override
    {
        PvRxLinkerFixture::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(initDemandLoadKrxList());
        ASSERT_NE(g_pRegKrxList, nullptr);
    }

    void TearDown() override
    {
        // The tear-down also runs after a set-up that stopped early, when there may be no linker.
        if (linker) {
            while (linker->findRxModuleProxyByModuleName(L"PvRxTestAccept.dll", false)) {
                // A refused unload leaves the module in place, so without the break the loop would
                // find it again for ever.
                if (!linker->unloadModule(L"PvRxTestAccept.dll", false))
                    break;
            }
        }
        EXPECT_TRUE(uninitDemandLoadKrxList());
        EXPECT_EQ(g_pRegKrxList, nullptr);
        PvRxLinkerFixture::TearDown();
    }
};

} // namespace

TEST_F(TavoRegisterKrxStackTest, EmptyRegistryAnswersTrueWithNothingAndGoneRegistryFalse)
{
    // Nothing is registered on this platform, and a second start keeps the registry.
    TavoRegisterKrxStack *registry = g_pRegKrxList;
    EXPECT_EQ(registry->count(), 0);
    EXPECT_TRUE(initDemandLoadKrxList());
    EXPECT_EQ(g_pRegKrxList, registry);
    KtArray<TavoRegisterKrxInfo *> registered;
    // The call answers false here and leaves the array empty, unlike the lookups below, which
    // answer true with an empty list.
    EXPECT_FALSE(getKrxAppInfoListFromRegister(registered));
    EXPECT_TRUE(registered.isEmpty());

    EXPECT_EQ(appsFor(L"LINE"), Names{});
    KtArray<const wchar_t *> commands;
    commands.append(L"stale");
    EXPECT_TRUE(getAllRegisterKrxAppCommandList(commands));
    EXPECT_TRUE(commands.isEmpty());

    EXPECT_TRUE(uninitDemandLoadKrxList());
    EXPECT_EQ(g_pRegKrxList, nullptr);
    EXPECT_EQ(appsFor(L"LINE"), Names{L"false"});
    // The list is emptied even when the call fails, so old entries cannot be taken for results.
    commands.append(L"stale");
    EXPECT_FALSE(getAllRegisterKrxAppCommandList(commands));
    EXPECT_TRUE(commands.isEmpty());
    // Removing a registry that is already gone still answers true.
    EXPECT_TRUE(uninitDemandLoadKrxList());
    EXPECT_TRUE(initDemandLoadKrxList()); // for the fixture to tear down
}

TEST_F(TavoRegisterKrxStackTest, CommandNamesChooseTheGroupAndLoadReasonsFilter)
{
    TavoRegisterKrxStack &registry = *g_pRegKrxList;
    registry.insertKrxInfo(infoOf(L"Alpha", L"Alpha.dll",
                                  TavoApp::kOnCommandInvocation | TavoApp::kTransparentlyLoadable,
                                  groupOf(L"GA", {L"CMD"})));
    // Beta is inserted last and so comes first wherever both applications match.
    registry.insertKrxInfo(infoOf(L"Beta", L"Beta.dll", TavoApp::kOnCommandInvocation,
                                  groupOf(L"GB", {L"OTHER", L"CMD"})));
    // A null record is ignored, so the count stays at 2.
    registry.insertKrxInfo(nullptr);
    EXPECT_EQ(registry.count(), 2);
    EXPECT_STREQ(registry.findKrxInfoWithAppName(L"alpha")->moduleName(), L"Alpha.dll");
    EXPECT_EQ(registry.findKrxInfoWithAppName(L"Gamma"), nullptr);
    EXPECT_EQ(registry.findKrxInfoWithAppName(nullptr), nullptr);

    struct Case
    {
        const char *what;
        const wchar_t *command;
        bool bit32Only;
        Names apps;
    };

    // "GB.OTHER.X" splits into group GB and command "OTHER.X", which does not exist, so the call
    // answers true with an empty list. "GA." leaves no command name at all, and that answers
    // false. With bit32Only set, CMD lists Alpha, whose reasons include kTransparentlyLoadable,
    // and leaves out Beta, whose reasons do not.
    const Case cases[] = {
            {"every group, the last registered first", L"cmd", false, {L"Beta", L"Alpha"}},
            {"group and command", L"GA.CMD", false, {L"Alpha"}},
            {"group name ignores case", L"gb.cmd", false, {L"Beta"}},
            {"leading dot searches every group", L".CMD", false, {L"Beta", L"Alpha"}},
            {"command in another group", L"GA.OTHER", false, {}},
            {"the first dot splits", L"GB.OTHER.X", false, {}},
            {"unknown command", L"NONE", false, {}},
            {"bit 32 only", L"CMD", true, {L"Alpha"}},
            {"trailing dot", L"GA.", false, {L"false"}},
            {"only a dot", L".", false, {L"false"}},
            {"empty", L"", false, {L"false"}},
            {"null", nullptr, false, {L"false"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(appsFor(c.command, c.bit32Only), c.apps);
    }

    KtArray<const wchar_t *> commands;
    ASSERT_TRUE(getAllRegisterKrxAppCommandList(commands));
    // CMD appears twice because equal names from different applications are not merged. Beta gives
    // CMD, then OTHER, and Alpha gives its CMD last.
    ASSERT_EQ(commands.logicalLength(), 3);
    const Names expected{L"CMD", L"OTHER", L"CMD"};
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(commands[i], expected[std::size_t(i)].c_str());
    // The names are the commands' own strings.
    EXPECT_EQ(commands[0], registry.findKrxInfoWithAppName(L"Beta")
                                   ->findCommandByName(nullptr, L"CMD")
                                   ->globalName());
}

TEST_F(TavoRegisterKrxStackTest, RunAppLoaderLoadsTheModuleThenItIsNoLongerListed)
{
    g_pRegKrxList->insertKrxInfo(infoOf(L"Accept", L"PvRxTestAccept.dll",
                                        TavoApp::kOnCommandInvocation,
                                        groupOf(L"ACC", {L"ACCEPTCMD"})));
    KtArray<TavoAppInfo *> infos;
    ASSERT_TRUE(getRegisterKrxAppInfoList(L"ACCEPTCMD", infos, false));
    ASSERT_EQ(infos.logicalLength(), 1);

    // A loader callback decides alone.
    infos[0]->setAppLoader(refusingLoader);
    EXPECT_EQ(infos[0]->runAppLoader(), TavoAppInfo::kNoModule);
    EXPECT_FALSE(ktrxAppIsLoaded(L"PvRxTestAccept.dll"));
    // With the callback cleared, runAppLoader goes back to loading the module itself.
    infos[0]->setAppLoader(nullptr);

    // A successful load answers kRetry, not a plain success code.
    EXPECT_EQ(infos[0]->runAppLoader(), TavoAppInfo::kRetry);
    EXPECT_TRUE(ktrxAppIsLoaded(L"PvRxTestAccept.dll"));
    // The module's proxy carries the application name from the record, though the load was asked
    // for by file name.
    EXPECT_STREQ(linker->findRxModuleProxyByModuleName(L"PvRxTestAccept.dll", true)->appName(),
                 L"Accept");
    EXPECT_EQ(appsFor(L"ACCEPTCMD"), Names{});

    ASSERT_TRUE(linker->unloadModule(L"PvRxTestAccept.dll", false));
    // The record stayed in the registry while the module was loaded, so the application is listed
    // again without being registered anew.
    EXPECT_EQ(appsFor(L"ACCEPTCMD"), Names{L"Accept"});
}

TEST_F(TavoRegisterKrxStackTest, RunAppLoaderTellsAMissingModuleFromARefusedLoad)
{
    struct Case
    {
        const char *what;
        const wchar_t *module;
        int reasons;
        TavoAppInfo::CmdStatus result;
    };

    const Case cases[] = {
            {"module file not found", L"NoSuchPlugin.dll", TavoApp::kOnCommandInvocation,
             TavoAppInfo::kMissingModule},
            {"not loadable on a command", L"PvRxTestAccept.dll", TavoApp::kOnLoadRequest,
             TavoAppInfo::kNoModule},
            {"loading disabled", L"PvRxTestAccept.dll",
             TavoApp::kOnCommandInvocation | TavoApp::kLoadDisabled, TavoAppInfo::kNoModule},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // These records are never put into the registry, so the test owns them.
        std::unique_ptr<TavoRegisterKrxInfo> info(infoOf(L"App", c.module, c.reasons, nullptr));
        EXPECT_EQ(info->runAppLoader(), c.result);
        EXPECT_FALSE(ktrxAppIsLoaded(L"PvRxTestAccept.dll"));
    }
    (void)ktdbSetHostApplicationServices(nullptr);
    // The first case's missing file again, now with the host services cleared: the answer changes
    // from kMissingModule to kNoModule. This comes last because the cases above need the host.
    std::unique_ptr<TavoRegisterKrxInfo> info(
            infoOf(L"App", L"NoSuchPlugin.dll", TavoApp::kOnCommandInvocation, nullptr));
    EXPECT_EQ(info->runAppLoader(), TavoAppInfo::kNoModule); // no host to search for the file
}
