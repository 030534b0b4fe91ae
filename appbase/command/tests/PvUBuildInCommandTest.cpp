// U: undoes the newest command, or says that undo is off.

#include "PvUBuildInCommand.h"

#include "PvUndoCommandTestSupport.h"
#include "TavoRtCodes.h"

namespace {

class PvUBuildInCommandTest : public PvUndoCommandTest
{
protected:
    PvUBuildInCommand u;
};

} // namespace

TEST_F(PvUBuildInCommandTest, UndoesTheNewestCommandAndNamesIt)
{
    int value = 0;
    change(L"FIRST", value, 1);
    change(L"SECOND", value, 2);
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_EQ(value, 1);
    EXPECT_NE(host.printed.find(L"SECOND"), std::wstring::npos);
    EXPECT_EQ(undo()->undoStack().count, 1);
    EXPECT_EQ(undo()->redoStack().count, 1);

    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_EQ(value, 0);
    // With nothing left the controller says so.
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_TRUE(shown(5279));
    EXPECT_EQ(value, 0);
}

TEST_F(PvUBuildInCommandTest, DisabledUndoSaysHowToEnableIt)
{
    int value = 0;
    change(L"FIRST", value, 1);
    undo()->subSetUndoControl(TavoUndo::kControlNone);
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(2901));
    EXPECT_EQ(value, 1);

    // A document without an undo controller.
    host.printed.clear();
    active.withController = false;
    EXPECT_EQ(u.execute(nullptr), RTERROR);
    EXPECT_TRUE(shown(2901));
}
