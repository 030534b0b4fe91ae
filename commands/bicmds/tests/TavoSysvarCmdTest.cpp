// SYSTEMVAR sets the variable whose name the command line typed; MODEL switches to model space.
#include "TavoSysvarCmd.h"

#include "KtDbDatabase.h"
#include "KtRxModuleGlobal.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoModelCmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A context whose variable command and database are the test's.
class ScriptedContext : public TavoImpBuildInCommandContext
{
public:
    // Keeps the name and hands back the scripted code, so a test can tell whether the command got
    // this far and what it did with the result.
    int setSysvarCommand(const wchar_t *name) override
    {
        asked.emplace_back(name);
        return answer;
    }

    KtDbDatabase *database() override { return db; }

    std::vector<std::wstring> asked;
    int answer = 0;
    // Not owned; while it is null the context has no database to offer.
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST(TavoSysvarCmd, RunsTheVariableCommandOfTheTypedNameOnly)
{
    ScriptedContext context;
    TavoSysvarCmd command;
    // An ordinary command's context names no variable.
    EXPECT_EQ(command.execute(&context), -1);
    // The code -1 is also a scripted answer below, so only the empty list proves that no variable
    // was asked for.
    EXPECT_TRUE(context.asked.empty());
    EXPECT_EQ(command.execute(nullptr), -1);

    context.setInputSystemVarName(L"OSMODE");
    for (int answer : {0, -1, -5001}) {
        context.answer = answer;
        EXPECT_EQ(command.execute(&context), answer);
    }
    // One entry per loop pass; the two refused runs before it added none.
    EXPECT_EQ(context.asked, std::vector<std::wstring>(3, L"OSMODE"));
}

TEST(TavoModelCmd, SwitchesToModelSpaceOnlyFromALayout)
{
    // The database below needs the runtime system, which is started once per process.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    TavoModelCmd command;
    EXPECT_EQ(command.execute(nullptr), 0);
    ScriptedContext context;
    EXPECT_EQ(command.execute(&context), 0);

    KtDbDatabase db(true, true);
    context.db = &db;
    // Leaves model space first, so that the switch can be seen.
    ASSERT_EQ(db.setTilemode(false), Tavo::eOk);
    ASSERT_FALSE(db.tilemode());
    EXPECT_EQ(command.execute(&context), 0);
    EXPECT_TRUE(db.tilemode());
    // A second run starts in model space and must not toggle back.
    EXPECT_EQ(command.execute(&context), 0);
    EXPECT_TRUE(db.tilemode());
}
