// REDO: redoes what U or UNDO just undid, and says why when it cannot.

#include "PvRedoBuildInCommand.h"

#include "PvUBuildInCommand.h"
#include "PvUndoCommandTestSupport.h"
#include "TavoRtCodes.h"

namespace {

using PvRedoBuildInCommandTest = PvUAndRedoTest;

} // namespace

TEST_F(PvRedoBuildInCommandTest, RedoesRightAfterU)
{
    changeTwice();
    ASSERT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    ASSERT_EQ(value, 1);
    EXPECT_EQ(run(redo, L"REDO", kPvRedoCmdFlags), RTNORM);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(undo()->undoStack().count, 2);
    EXPECT_EQ(undo()->redoStack().count, 0);
    // The redone command can be undone again.
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_EQ(value, 1);
}

TEST_F(PvRedoBuildInCommandTest, SaysWhyNothingIsRedone)
{
    changeTwice();

    // Nothing undone yet.
    EXPECT_EQ(run(redo, L"REDO", kPvRedoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(3002));

    // A second REDO is no longer right after the undo.
    ASSERT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    ASSERT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    ASSERT_EQ(run(redo, L"REDO", kPvRedoCmdFlags), RTNORM);
    host.printed.clear();
    EXPECT_EQ(run(redo, L"REDO", kPvRedoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(3003));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(undo()->redoStack().count, 1);

    undo()->subSetUndoControl(TavoUndo::kControlNone);
    host.printed.clear();
    EXPECT_EQ(run(redo, L"REDO", kPvRedoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(3001));
}
