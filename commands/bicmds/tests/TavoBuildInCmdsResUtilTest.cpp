// The lookups of the command texts in whichever string module is current, and the scope in which
// a command makes the command string module current.
#include "TavoBuildInCmdsResUtil.h"

#include "KtRxModuleGlobal.h"
#include "PvAfxResource.h"
#include "PvDbTestHost.h"
#include "PvKernel32.h"
#include "PvTestDocShell.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"
#include "TavoResourceManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::wstring textOf(const KtString &text)
{
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

/// Host services whose current string module is the application's resource handle, as the
/// program's are, and the test string module made current for the test.
class TavoBuildInCmdsResUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_former = AfxGetResourceHandle();
        m_module = LoadLibrary(L"PvBiCmdsTestRes.dll");
        ASSERT_NE(m_module, nullptr) << "the test string module is not beside the tests";
        AfxSetResourceHandle(m_module);
    }

    void TearDown() override
    {
        AfxSetResourceHandle(m_former);
        if (m_module)
            (void)FreeLibrary(m_module);
    }

    PvDbTestHostScopeWith<PvDbTestHostWith<TavoImpInternalServices>> m_host;

private:
    HINSTANCE m_former = nullptr;
    HINSTANCE m_module = nullptr;
};

TEST_F(TavoBuildInCmdsResUtilTest, TextsOfTheCurrentModule)
{
    EXPECT_EQ(textOf(ktmdKtResourceString(1)), L"Plain text\n");
    EXPECT_EQ(textOf(ktmdKtResourceString(5)), L"");
    EXPECT_EQ(textOf(ktmdKtResourceString(1, L"fallback")), L"Plain text\n");
    KtString target(L"before");
    EXPECT_TRUE(ktmdKtResourceString(1, target));
    EXPECT_EQ(textOf(target), L"Plain text\n");
    // A text without placeholders formats to itself.
    EXPECT_EQ(textOf(ktmdKtResourceStringF(1)), L"Plain text\n");
    EXPECT_EQ(textOf(ktmdKtResourceStringF(2, 3, L"four")), L"3 of four");
    // Values numbered the message-table way, in their order.
    EXPECT_EQ(textOf(ktmdKtResourceStringF(3, 31)), L"The name can use up to 31 characters.");
    EXPECT_EQ(textOf(ktmdKtResourceStringF(6, 3, L"four")), L"3 of four, 100%");
}

// The command string table raises for an id it does not hold; inside a command fiber that would
// end the program, so the lookups answer it as a text that is not there.
TEST_F(TavoBuildInCmdsResUtilTest, AnIdWithoutTextIsNoTextAndEndsNothing)
{
    for (unsigned int id : {4u, 99u}) {
        EXPECT_EQ(textOf(ktmdKtResourceString(id)), L"") << id;
        EXPECT_EQ(textOf(ktmdKtResourceString(id, L"fallback")), L"fallback") << id;
        KtString target(L"before");
        EXPECT_FALSE(ktmdKtResourceString(id, target)) << id;
        EXPECT_EQ(textOf(target), L"before") << id;
        EXPECT_EQ(textOf(ktmdKtResourceStringF(id, 1)), L"") << id;
    }
}

TEST_F(TavoBuildInCmdsResUtilTest, NoCurrentModuleGivesTheFallback)
{
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(textOf(ktmdKtResourceString(1)), L"");
    EXPECT_EQ(textOf(ktmdKtResourceString(1, L"fallback")), L"fallback");
    KtString target(L"before");
    EXPECT_FALSE(ktmdKtResourceString(1, target));
    EXPECT_EQ(textOf(target), L"before");
}

/// A context of the program whose resource switch is written down and answers as told.
class RecordingContext : public TavoImpBuildInCommandContext
{
public:
    bool switchResource(const wchar_t *moduleName) override
    {
        calls.push_back(L"switch " + std::wstring(moduleName ? moduleName : L""));
        return switches;
    }

    bool restoreResource(bool unload) override
    {
        calls.push_back(unload ? L"restore unload" : L"restore");
        return true;
    }

    bool switches = true;
    std::vector<std::wstring> calls;
};

TEST(PvBiCmdsResourceScope, SwitchesToTheCommandStringsAndRestoresOnEveryWayOut)
{
    RecordingContext context;
    {
        PvBiCmdsResourceScope scope(&context);
        EXPECT_TRUE(scope.switched());
        EXPECT_EQ(context.calls, std::vector<std::wstring>{L"switch PvBiCmdsRes.dll"});
    }
    // The module stays loaded for the next command.
    EXPECT_EQ(context.calls, (std::vector<std::wstring>{L"switch PvBiCmdsRes.dll", L"restore"}));

    context.calls.clear();
    EXPECT_THROW(
            {
                PvBiCmdsResourceScope scope(&context);
                throw std::runtime_error("the command failed");
            },
            std::runtime_error);
    EXPECT_EQ(context.calls, (std::vector<std::wstring>{L"switch PvBiCmdsRes.dll", L"restore"}));

    // A switch that failed leaves nothing to restore.
    context.calls.clear();
    context.switches = false;
    {
        PvBiCmdsResourceScope scope(&context);
        EXPECT_FALSE(scope.switched());
    }
    EXPECT_EQ(context.calls, std::vector<std::wstring>{L"switch PvBiCmdsRes.dll"});

    PvBiCmdsResourceScope none(nullptr);
    EXPECT_FALSE(none.switched());
}

/// A command that shows texts: what was current while it ran and what it read.
class TextCommand : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override
    {
        PvBiCmdsResourceScope scope(context);
        const wchar_t *current = GetTavoResourceManager()->currentManagedRes();
        currents.emplace_back(current ? current : L"");
        texts.push_back(textOf(ktmdKtResourceString(2401)));
        // An id the command table does not hold.
        texts.push_back(textOf(ktmdKtResourceString(100, L"none")));
        named = textOf(ktmdKtResourceStringF(7085, 31));
        return 0;
    }

    std::vector<std::wstring> currents;
    std::vector<std::wstring> texts;
    std::wstring named;
};

} // namespace

// The program's string modules: the application's current, as start-up leaves it; the command
// string module loaded by the first command that shows texts.
TEST(PvBiCmdsResourceScope, CommandsInARowReadTheirOwnTextsAndLeaveTheApplicationsCurrent)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    PvTestAppShell shell;
    ASSERT_TRUE(shell.fibers);
    PvDbTestHostScopeWith<PvDbTestHostWith<TavoImpInternalServices>> host;
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    ITavoDynModuleManager *modules = GetTavoDynModuleManager();
    ASSERT_TRUE(modules->loadResourceModule(L"MORVARes.dll"));
    ITavoResourceManager *resources = GetTavoResourceManager();
    const int depth = resources->resStackDepth();
    ASSERT_TRUE(resources->pushRes(L"MORVARes.dll"));

    TextCommand command;
    for (int run = 0; run < 2; ++run) {
        TavoImpBuildInCommandContext context;
        EXPECT_EQ(command.execute(&context), 0);
        EXPECT_STREQ(resources->currentManagedRes(), L"MORVARes.dll") << run;
        EXPECT_EQ(resources->resStackDepth(), depth + 1) << run;
    }
    EXPECT_EQ(command.currents, std::vector<std::wstring>(2, L"PvBiCmdsRes.dll"));
    const std::vector<std::wstring> inside = {L"Please enter a positive real number!", L"none"};
    EXPECT_EQ(command.texts,
              (std::vector<std::wstring>{inside[0], inside[1], inside[0], inside[1]}));
    // The table numbers its values the message-table way.
    EXPECT_EQ(command.named.substr(0, 60),
              L"The name can use up to 31 characters, including letters, num");
    // The module stays loaded for the next command.
    EXPECT_TRUE(modules->isResourceModuleLoaded(L"PvBiCmdsRes.dll"));
    EXPECT_EQ(textOf(ktmdKtResourceString(2401)), L"Please input a positive number or a keyword.");

    (void)resources->popRes();
    ShutdownTavoModuleManagementSystem();
}
