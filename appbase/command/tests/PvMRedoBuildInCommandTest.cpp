// MREDO: redoes a number of undone commands, all of them or the last one.

#include "PvMRedoBuildInCommand.h"

#include "PvUndoCommandTestSupport.h"
#include "TavoRtCodes.h"

namespace {

class PvMRedoBuildInCommandTest : public PvUndoCommandTest
{
protected:
    /// Three commands setting value to 1, 2 and 3, all undone.
    void threeUndone()
    {
        change(L"ONE", value, 1);
        change(L"TWO", value, 2);
        change(L"THREE", value, 3);
        ASSERT_EQ(undo()->undo(3, false), Tavo::eOk);
        ASSERT_EQ(value, 0);
    }

    PvMRedoBuildInCommand mredo;
    int value = 0;
};

} // namespace

TEST_F(PvMRedoBuildInCommandTest, RedoesTheChosenNumber)
{
    struct Case
    {
        const char *name;
        PvFileTestAnswer answer;
        int value;
        int leftToRedo;
    };

    const Case cases[] = {
            {"a number", PvFileTestAnswer::integer(2), 2, 1},
            {"All", PvFileTestAnswer::word(L"All"), 3, 0},
            {"Last", PvFileTestAnswer::word(L"Last"), 1, 2},
            {"a count beyond the undone", PvFileTestAnswer::integer(9), 3, 0},
            {"Enter", PvFileTestAnswer::enter(), 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        undo()->clearUndoStack();
        undo()->clearRedoStack();
        threeUndone();
        answer(c.answer);
        EXPECT_EQ(run(mredo, L"MREDO", kPvRedoCmdFlags), RTNORM);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(undo()->redoStack().count, c.leftToRedo);
        EXPECT_EQ(lastPrompt(), text(3051));
    }
}

TEST_F(PvMRedoBuildInCommandTest, SaysWhyNothingIsRedone)
{
    EXPECT_EQ(run(mredo, L"MREDO", kPvRedoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(3052));
    EXPECT_TRUE(prompts().empty());

    threeUndone();
    // Cancelled: nothing redone.
    answer(PvFileTestAnswer::cancel());
    EXPECT_EQ(run(mredo, L"MREDO", kPvRedoCmdFlags), RTCAN);
    EXPECT_EQ(undo()->redoStack().count, 3);

    undo()->subSetUndoControl(TavoUndo::kControlNone);
    EXPECT_EQ(run(mredo, L"MREDO", kPvRedoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(3001));
}
