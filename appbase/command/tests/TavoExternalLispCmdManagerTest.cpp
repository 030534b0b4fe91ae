// The LISP engine's bridge: installed by the engine, told of every definition, and required
// before a function can be defined.
#include "TavoExternalLispCmdManager.h"

#include "TavoLispEngine.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<KtEdCommand *, bool>> g_lispSyncs;

void recordLispSync(KtEdCommand *command, bool define)
{
    g_lispSyncs.emplace_back(command, define);
}

// Commands are opaque here: their addresses are all the bridge sees.
KtEdCommand *fakeLispCommand(int &storage)
{
    return reinterpret_cast<KtEdCommand *>(&storage);
}

// A manager over a pretend command group "PvLisp": an addition puts a command of the name in
// the group, or fails with the status given.
class PvLispGroupManager : public TavoExternalLispCmdManager
{
public:
    Tavo::ErrorStatus defineFunc(int code, const wchar_t *name, const wchar_t *, bool) override
    {
        if (addStatus != Tavo::eOk) {
            setTargetCmd(nullptr);
            return finishDefinition(addStatus);
        }
        KtEdCommand *command = fakeLispCommand(storage[name]);
        setTargetCmd(command);
        group[name] = code;
        return finishDefinition(Tavo::eOk);
    }

    const wchar_t *groupName() const override { return TavoLispEngine::kGroupName; }

    Tavo::ErrorStatus addStatus = Tavo::eOk;
    std::map<std::wstring, int> group;
    std::map<std::wstring, int> storage;
};

class TavoExternalLispCmdManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_lispSyncs.clear(); }

    void TearDown() override { tavoSetBridgeToLispNamespace(nullptr); }
};

TEST_F(TavoExternalLispCmdManagerTest, EngineInstallsACopyOfItsBridge)
{
    auto *manager = dynamic_cast<TavoExternalLispCmdManager *>(ktedExtenalLispCmdManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ktedExtenalLispCmdManager(), manager);
    EXPECT_EQ(manager->bridgeToLisp(), nullptr);

    int engineData = 0;
    TavoRegToLispNamespace bridge{&engineData, &recordLispSync};
    tavoSetBridgeToLispNamespace(&bridge);
    bridge.syncToNamespace = nullptr;
    ASSERT_NE(manager->bridgeToLisp(), nullptr);
    EXPECT_EQ(manager->bridgeToLisp()->engineData, &engineData);
    EXPECT_EQ(manager->bridgeToLisp()->syncToNamespace, &recordLispSync);

    int storage = 0;
    EXPECT_TRUE(manager->syncToLispNamespace(fakeLispCommand(storage), false));
    ASSERT_EQ(g_lispSyncs.size(), 1u);
    EXPECT_EQ(g_lispSyncs[0], std::make_pair(fakeLispCommand(storage), false));

    // A bridge without callback, and no bridge, hear nothing.
    tavoSetBridgeToLispNamespace(&bridge);
    EXPECT_TRUE(manager->syncToLispNamespace(fakeLispCommand(storage), true));
    tavoSetBridgeToLispNamespace(nullptr);
    EXPECT_EQ(manager->bridgeToLisp(), nullptr);
    EXPECT_TRUE(manager->syncToLispNamespace(fakeLispCommand(storage), true));
    EXPECT_EQ(g_lispSyncs.size(), 1u);
}

TEST_F(TavoExternalLispCmdManagerTest, DefiningNeedsTheEngineBridge)
{
    PvLispGroupManager manager;
    // No engine listens: the function is defined but the definition answers eInvalidContext,
    // which the function interface reports as -5001.
    EXPECT_EQ(manager.defineFunc(7, L"C:HELLO", L"C:HELLO", true), Tavo::eInvalidContext);
    EXPECT_EQ(manager.group.count(L"C:HELLO"), 1u);
    EXPECT_EQ(manager.defineFunction(8, L"C:WORLD", L"C:WORLD"), RTERROR);

    TavoRegToLispNamespace callbackless{nullptr, nullptr};
    manager.setBridgeToLisp(&callbackless);
    EXPECT_EQ(manager.defineFunc(7, L"C:HELLO", L"C:HELLO", true), Tavo::eInvalidContext);

    TavoRegToLispNamespace bridge{nullptr, &recordLispSync};
    manager.setBridgeToLisp(&bridge);
    EXPECT_EQ(manager.defineFunction(7, L"C:HELLO", L"C:HELLO"), RTNORM);
    ASSERT_EQ(g_lispSyncs.size(), 1u);
    EXPECT_EQ(g_lispSyncs[0].first, manager.targetCmd());
    EXPECT_TRUE(g_lispSyncs[0].second);

    // A failed addition is answered unchanged and the engine hears nothing.
    manager.addStatus = Tavo::eDuplicateKey;
    EXPECT_EQ(manager.defineFunc(9, L"C:AGAIN", L"C:AGAIN", false), Tavo::eDuplicateKey);
    EXPECT_EQ(manager.targetCmd(), nullptr);
    EXPECT_EQ(g_lispSyncs.size(), 1u);
}

TEST_F(TavoExternalLispCmdManagerTest, WithoutCommandStackNothingIsDefined)
{
    TavoExternalLispCmdManager manager;
    TavoRegToLispNamespace bridge{nullptr, &recordLispSync};
    manager.setBridgeToLisp(&bridge);
    EXPECT_EQ(manager.defineFunc(1, L"C:X", L"C:X", true), Tavo::eNotApplicable);
    EXPECT_EQ(manager.defineFunction(1, L"C:X", L"C:X"), RTERROR);
    EXPECT_EQ(manager.undefineFunction(L"C:X", 1), RTERROR);
    EXPECT_EQ(manager.registerFunctionHandle(nullptr, 1), RTERROR);
    EXPECT_EQ(manager.findFuncCmd(manager.groupName(), L"C:X"), nullptr);
    EXPECT_TRUE(g_lispSyncs.empty());
    EXPECT_STREQ(manager.groupName(), L"*APP(0x00000000)");
    EXPECT_TRUE(manager.switchToTargetNamespace());
}

TEST_F(TavoExternalLispCmdManagerTest, EvaluationResultsAndArgument)
{
    struct Case
    {
        const char *name;
        bool found;
        int returned;
        int result;
    };

    const Case cases[] = {
            {"missing function", false, 0, RTERROR}, {"returned 0", true, 0, RTNORM},
            {"returned 1", true, 1, RTNORM},         {"returned 5100", true, 5100, RTNORM},
            {"returned 2", true, 2, RTNONE},         {"returned -5001", true, -5001, RTNONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TavoLispEngine::evalResult(c.found, c.returned), c.result);
    }
    EXPECT_STREQ(TavoLispEngine::evalArgument(L"!pt"), L"pt");
    EXPECT_STREQ(TavoLispEngine::evalArgument(L"(+ 1 2)"), L"(+ 1 2)");
    EXPECT_EQ(TavoLispEngine::evalArgument(nullptr), nullptr);
    EXPECT_STREQ(TavoLispEngine::kEvalExpr, L"EvalLispExpr");
    EXPECT_STREQ(TavoLispEngine::kGetSym, L"PvLispCmd_GetSym");
}

} // namespace
