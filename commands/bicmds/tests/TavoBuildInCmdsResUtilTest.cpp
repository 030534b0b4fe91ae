// The lookups of the command texts in whichever string module is current, and the scope in which
// a command makes the command string module current.
#include "TavoBuildInCmdsResUtil.h"

#include "PvAfxResource.h"
#include "PvDbTestHost.h"
#include "PvKernel32.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"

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

} // namespace
