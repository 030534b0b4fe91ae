// Command lookup through the demand loader: the store first, then the module that defines the
// command, as DEMANDLOAD allows.

#include "TavoCmdDemandLoader.h"

#include "PvSysvarStatics.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTestLockDocument.h"
#include "PvTestModules.h"
#include "TavoCmdLifecycleService.h"
#include "TavoKrxRegCmdGroup.h"
#include "TavoKrxRegCommand.h"
#include "TavoRegisterKrxInfo.h"
#include "TavoRegisterKrxStack.h"
#include "TavoUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Loading, unloading and the checks for a loaded module share this spelling, while the extension
// test varies it on purpose.
const wchar_t kLoaderCmdModule[] = L"PvTestCmdModule.dll";

/// The loader's application loader answers what the test sets.
int g_loaderAnswer = TavoAppInfo::kNoModule;
// Lets a test prove that the application loader was not asked, which a null lookup alone would not
// show.
int g_loaderCalls = 0;

// A plain function has no object to keep state in, so its answer and its call count are globals
// that the test sets before use.
TavoAppInfo::CmdStatus testAppLoader(void *)
{
    ++g_loaderCalls;
    return static_cast<TavoAppInfo::CmdStatus>(g_loaderAnswer);
}

// Members are built in the order declared and destroyed in reverse, so the loader goes before the
// document, the shell and the module system.
class TavoCmdDemandLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.ready());
        ASSERT_TRUE(maps.started);
        // Commands run in a document that they can lock.
        ASSERT_NE(shell.addDocument(), nullptr);
        // DEMANDLOAD is a global that the tests overwrite, so its value is kept here and put back
        // in TearDown.
        savedDemandLoad = g_seDEMANDLOAD;
        // The mixed-case spelling is deliberate: the tests look the command up in other spellings
        // and must still find this record.
        ASSERT_TRUE(loader.preRegisterDemandLoadInfo(L"pvTestModCmd", kLoaderCmdModule));
    }

    void TearDown() override { g_seDEMANDLOAD = savedDemandLoad; }

    // The caller owns the service that the loader returns; the unique_ptr frees it even when a
    // test merely compares it with null.
    std::unique_ptr<TavoCmdLifecycleService> lookup(const wchar_t *name)
    {
        return std::unique_ptr<TavoCmdLifecycleService>(loader.lookupGlobal(name, 0));
    }

    PvTestModuleSystem system;
    PvSysvarMapsScope maps;
    PvTestAppShell shell;
    PvTestLockContexts contexts;
    PvTestLockActiveDocument document;
    TavoCmdDemandLoader loader;
    short savedDemandLoad = 0;
};

} // namespace

TEST_F(TavoCmdDemandLoaderTest, PreRegisteredCommandLoadsItsModuleOnlyWhenDemandLoadAllows)
{
    struct Case
    {
        short demandLoad;
        bool loads;
    };

    // Values 2 and 3 load the module, 0 and 1 do not, so the bit worth 2 decides and the bit worth
    // 1 makes no difference here.
    const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.demandLoad);
        g_seDEMANDLOAD = c.demandLoad;
        const int executed = system.counters->executed;
        EXPECT_EQ(loader.executeCommand(L"PvTestModCmd", nullptr, nullptr), c.loads);
        EXPECT_EQ(system.counters->executed, executed + (c.loads ? 1 : 0));
        EXPECT_EQ(system.manager->isBuildInCmdModuleLoaded(kLoaderCmdModule), c.loads);
        // Once loaded, the store has it whatever DEMANDLOAD says.
        if (c.loads) {
            // With DEMANDLOAD at 0 no module may be loaded, so a hit can come from the store
            // alone.
            g_seDEMANDLOAD = 0;
            EXPECT_NE(lookup(L"pvtestmodcmd"), nullptr);
        }
        // Each row has to begin without the module, or a later row would find the command in the
        // store whatever its setting.
        system.manager->unloadBuildInCmdModule(kLoaderCmdModule);
    }
    // The rows for 2 and 3 initialise the module once each; the extra lookup in those rows must
    // not do so again.
    EXPECT_EQ(system.counters->initialize, 2);
}

TEST_F(TavoCmdDemandLoaderTest, ModuleExtensionDecidesHowItLoads)
{
    struct Case
    {
        const char *name;
        const wchar_t *path;
        bool loads;
    };

    // Upper and lower case of the extension count the same. The last row has its dot in a folder
    // name, so the extension must be taken from the part after the last slash.
    const Case cases[] = {
            {"lower case dll", L"PvTestCmdModule.dll", true},
            {"upper case DLL", L"PvTestCmdModule.DLL", true},
            {"other extension", L"PvTestCmdModule.so", false},
            {"no extension", L"PvTestCmdModule", false},
            {"dot in a folder only", L"/opt/x.dll/PvTestCmdModule", false},
    };
    g_seDEMANDLOAD = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loader.loadCommandModule(c.path), c.loads);
        // Registering accepts any nonempty path and replaces the record from SetUp; an unsuitable
        // extension shows up only when the module is to be loaded.
        ASSERT_TRUE(loader.preRegisterDemandLoadInfo(L"PVTESTMODCMD", c.path));
        EXPECT_EQ(lookup(L"PVTESTMODCMD") != nullptr, c.loads);
        system.manager->unloadBuildInCmdModule(kLoaderCmdModule);
    }
    EXPECT_FALSE(loader.loadCommandModule(nullptr));
    EXPECT_FALSE(loader.loadCommandModule(L""));
}

TEST_F(TavoCmdDemandLoaderTest, LocalNamesNeverLoadAModule)
{
    g_seDEMANDLOAD = 3;
    ASSERT_TRUE(loader.preRegisterDemandLoadInfo(L"PVTESTMODLOCAL", kLoaderCmdModule));
    // The name is registered and DEMANDLOAD is 3, yet the lookup by local name finds nothing and
    // leaves the module unloaded.
    EXPECT_EQ(loader.lookupLocal(L"pvtestmodlocal", 0), nullptr);
    EXPECT_FALSE(system.manager->isModuleLoaded(kLoaderCmdModule));
    // The loaded module's local name is found.
    ASSERT_NE(lookup(L"PVTESTMODCMD"), nullptr);
    std::unique_ptr<TavoCmdLifecycleService> local(loader.lookupLocal(L"PvTestModLocal", 0));
    EXPECT_NE(local, nullptr);
    EXPECT_EQ(loader.lookupLocal(nullptr, 0), nullptr);
    EXPECT_EQ(loader.lookupLocal(L"", 0), nullptr);
}

TEST_F(TavoCmdDemandLoaderTest, ExecuteCommandRunsByGlobalNameAlsoWithoutAResult)
{
    g_seDEMANDLOAD = 2;
    // The result pointer may be null; the command still runs and is counted.
    EXPECT_TRUE(loader.executeCommand(L"pvtestmodcmd", nullptr, nullptr));
    EXPECT_TRUE(system.manager->isBuildInCmdModuleLoaded(kLoaderCmdModule));
    EXPECT_EQ(system.counters->executed, 1);
    // Starts at a value other than 5100, so the check below proves that the call wrote the
    // command's answer.
    int result = -7;
    EXPECT_TRUE(loader.executeCommand(L"PVTESTMODCMD", nullptr, &result));
    EXPECT_EQ(system.counters->executed, 2);
    EXPECT_EQ(result, 5100);
    EXPECT_FALSE(loader.executeCommand(L"PVNOSUCHCOMMAND", nullptr, &result));
    EXPECT_FALSE(loader.executeCommand(nullptr, nullptr, &result));
    EXPECT_FALSE(loader.executeCommand(L"", nullptr, &result));
}

TEST_F(TavoCmdDemandLoaderTest, RecordsAreKeptByUpperCasedName)
{
    // A null or empty name or module is refused and leaves no record, which the PVOTHER lookup
    // further down confirms.
    EXPECT_FALSE(loader.preRegisterDemandLoadInfo(nullptr, kLoaderCmdModule));
    EXPECT_FALSE(loader.preRegisterDemandLoadInfo(L"", kLoaderCmdModule));
    EXPECT_FALSE(loader.preRegisterDemandLoadInfo(L"PVOTHER", nullptr));
    EXPECT_FALSE(loader.preRegisterDemandLoadInfo(L"PVOTHER", L""));
    EXPECT_STREQ(loader.demandLoadModule(L"PVTESTMODCMD"), kLoaderCmdModule);
    // A second registration under the same name replaces the module of the first.
    ASSERT_TRUE(loader.preRegisterDemandLoadInfo(L"PVTESTMODCMD", L"Elsewhere.krx"));
    EXPECT_STREQ(loader.demandLoadModule(L"pvtestmodcmd"), L"Elsewhere.krx");
    EXPECT_EQ(loader.demandLoadModule(L"PVOTHER"), nullptr);
    // A name beyond ASCII is kept under the store's key whatever the locale, so the name the
    // dispatch upper-cased finds it.
    ASSERT_TRUE(loader.preRegisterDemandLoadInfo(L"pvcaf\u00e9", L"Cafe.krx"));
    EXPECT_STREQ(loader.demandLoadModule(L"PVCAF\u00c9"), L"Cafe.krx");
    EXPECT_EQ(lookup(nullptr), nullptr);
    EXPECT_EQ(lookup(L""), nullptr);
}

TEST_F(TavoCmdDemandLoaderTest, RegisteredApplicationIsLoadedForAnUnknownCommand)
{
    // The list has to be set up first, since g_pRegKrxList is dereferenced below.
    ASSERT_TRUE(initDemandLoadKrxList());
    auto *group = new TavoKrxRegCmdGroup(L"PVTESTGROUP");
    group->insertCommand(new TavoKrxRegCommand(L"PVAPPCMD", L"PVAPPCMD"));
    auto *info = new TavoRegisterKrxInfo(L"PvTestApp", L"PvTestApp.krx", nullptr,
                                         TavoApp::kOnCommandInvocation, group);
    info->setAppLoader(testAppLoader);
    g_pRegKrxList->insertKrxInfo(info);
    g_seDEMANDLOAD = 2;
    g_loaderCalls = 0;

    // For a missing module the lookup fails and the user is told the file's name; the registry
    // search answers false.
    g_loaderAnswer = TavoAppInfo::kMissingModule;
    EXPECT_EQ(lookup(L"pvappcmd"), nullptr);
    EXPECT_EQ(document.interaction.printed,
              L"Not find module \"PvTestApp.krx\".    Press F1 for help.");
    EXPECT_FALSE(loader.loadCommandModuleSearchRegistry(L"PVAPPCMD", false));

    // Emptied so that the later check sees only what the kRetry case prints.
    document.interaction.printed.clear();
    // kRetry counts as success for the registry search and prints nothing.
    g_loaderAnswer = TavoAppInfo::kRetry;
    EXPECT_EQ(loader.loadRegisterKrxIfCmdNeeded(L"PVAPPCMD", false), TavoAppInfo::kRetry);
    EXPECT_TRUE(loader.loadCommandModuleSearchRegistry(L"PVAPPCMD", false));
    EXPECT_TRUE(document.interaction.printed.empty());

    // No application declares the command, or DEMANDLOAD forbids asking.
    EXPECT_EQ(loader.loadRegisterKrxIfCmdNeeded(L"PVNOAPPCMD", false), TavoAppInfo::kNoModule);
    // An unchanged count shows that DEMANDLOAD 1 stops the lookup before the application loader is
    // called.
    const int calls = g_loaderCalls;
    g_seDEMANDLOAD = 1;
    EXPECT_EQ(lookup(L"PVAPPCMD"), nullptr);
    EXPECT_EQ(g_loaderCalls, calls);
    ASSERT_TRUE(uninitDemandLoadKrxList());
    // Once the list is gone the query answers kNoModule, the same as for a command that no
    // application declares.
    EXPECT_EQ(loader.loadRegisterKrxIfCmdNeeded(L"PVAPPCMD", false), TavoAppInfo::kNoModule);
}
