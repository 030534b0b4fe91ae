#include "TavoAppInfo.h"

#include "KtRxDLinkerFunctions.h"

#include <gtest/gtest.h>

TEST(TavoAppInfo, NewRecordDefaults)
{
    TavoAppInfo app;
    EXPECT_EQ(app.loadReason(), TavoApp::kOnLoadRequest);
    EXPECT_EQ(app.status(), 0);
    EXPECT_FALSE(app.managed());
    EXPECT_EQ(app.appName(), nullptr);
    EXPECT_EQ(app.moduleName(), nullptr);
}

TEST(TavoAppInfo, SetAppNameDropsOneQuoteAtEachEnd)
{
    struct Case
    {
        const char *name;
        const wchar_t *input;
        const wchar_t *stored;
    };

    const Case cases[] = {
            {"quoted", L"\"app\"", L"app"},      {"leading only", L"\"app", L"app"},
            {"trailing only", L"app\"", L"app"}, {"just quotes", L"\"\"", L""},
            {"one quote", L"\"", L""},           {"doubled", L"\"\"app\"\"", L"\"app\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoAppInfo app;
        app.setAppName(c.input);
        ASSERT_NE(app.appName(), nullptr);
        EXPECT_STREQ(app.appName(), c.stored);
    }
    TavoAppInfo app;
    app.setAppName(L"x");
    app.setAppName(nullptr);
    EXPECT_EQ(app.appName(), nullptr);
}

static TavoAppInfo::CmdStatus missingLoader(void *)
{
    return TavoAppInfo::kMissingModule;
}

TEST(TavoAppInfo, RunAppLoaderPrefersTheCallbackAndNeedsAModule)
{
    TavoAppInfo app;
    EXPECT_EQ(app.runAppLoader(), TavoAppInfo::kNoModule);
    app.setModuleName(L"NoSuchPlugin.dll");
    app.setAppLoader(missingLoader);
    EXPECT_EQ(app.runAppLoader(), TavoAppInfo::kMissingModule);
}

TEST(TavoAppInfo, RegisterFunctionsRefuseEmptyNames)
{
    EXPECT_EQ(ktrxRegisterApp(TavoApp::kOnLoadRequest, nullptr, false), 1);
    EXPECT_EQ(ktrxRegisterApp(TavoApp::kOnLoadRequest, L"", false), 1);
    EXPECT_EQ(ktrxUnregisterApp(L"", false), 1);
    EXPECT_EQ(ktrxRegisterApp(TavoApp::kOnLoadRequest, L"app", false), 0);
    EXPECT_EQ(ktrxUnregisterApp(L"app", false), 0);
    const wchar_t *key = ktrxVuzoduDEDRegistryKey();
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key, L"");
}
