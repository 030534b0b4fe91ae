// UNDO: a number of commands, and the options Auto, Control, BEgin/End, Mark and Back.

#include "PvUndoBuildInCommand.h"

#include "PvUBuildInCommand.h"
#include "PvUndoCommandTestSupport.h"
#include "TavoRtCodes.h"

namespace {

// Undo writes recorded bytes back into value, so a test can read from that one int how many steps
// were taken back. The answers are queued before run() because the command asks its questions
// while it executes.
class PvUndoBuildInCommandTest : public PvUndoCommandTest
{
protected:
    /// UNDO answered with a.
    int undoWith(const PvFileTestAnswer &a)
    {
        answer(a);
        return run(command, L"UNDO", kPvUndoCmdFlags);
    }

    // The answers are used in the order they are queued: a goes to the main question, b to the one
    // that the chosen option asks next.
    int undoWith(const PvFileTestAnswer &a, const PvFileTestAnswer &b)
    {
        answer(a);
        answer(b);
        return run(command, L"UNDO", kPvUndoCmdFlags);
    }

    PvUndoBuildInCommand command;
    int value = 0;
};

} // namespace

TEST_F(PvUndoBuildInCommandTest, UndoesTheNumberGivenOrOneOnEnter)
{
    change(L"ONE", value, 1);
    change(L"TWO", value, 2);
    change(L"THREE", value, 3);
    // Two steps take back THREE and TWO, so value goes 3, 2, 1.
    EXPECT_EQ(undoWith(PvFileTestAnswer::integer(2)), RTNORM);
    EXPECT_EQ(lastPrompt(), text(2956));
    EXPECT_EQ(value, 1);
    // Enter counts as one step and takes back ONE, which leaves the starting 0.
    EXPECT_EQ(undoWith(PvFileTestAnswer::enter()), RTNORM);
    EXPECT_EQ(value, 0);
    // 2 + 1 undone commands wait for redo. The two UNDO runs add no entry of their own, though
    // run() opens a record around each.
    EXPECT_EQ(undo()->redoStack().count, 3);
}

TEST_F(PvUndoBuildInCommandTest, CancelChangesNothing)
{
    change(L"ONE", value, 1);
    EXPECT_EQ(undoWith(PvFileTestAnswer::cancel()), RTCAN);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(undo()->redoStack().count, 0);
    // Cancelling a question of an option changes nothing either.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Control"), PvFileTestAnswer::cancel()), RTCAN);
    // The mask keeps the two low control bits. kUndoEnabled alone is the All mode, while One would
    // give 3, so this shows that the mode did not change.
    EXPECT_EQ(undo()->undoControlBits() & 3, TavoUndoController::kUndoEnabled);
}

TEST_F(PvUndoBuildInCommandTest, BeginAndEndMakeOneCommandGroup)
{
    // Group is another name of BEgin.
    for (const wchar_t *begin : {L"BEgin", L"Group"}) {
        SCOPED_TRACE(std::string(begin, begin + std::wcslen(begin)));
        // Taken anew in each round, so the second name is measured from its own start.
        const int before = undo()->undoStack().count;
        EXPECT_EQ(undoWith(PvFileTestAnswer::word(begin)), RTNORM);
        EXPECT_TRUE(undo()->isInCommandGroup());
        change(L"ONE", value, 1);
        change(L"TWO", value, 2);
        EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"End")), RTNORM);
        EXPECT_FALSE(undo()->isInCommandGroup());
        // Two changes and two UNDO runs must add a single entry. The check is fatal because the
        // top entry is dereferenced next.
        ASSERT_EQ(undo()->undoStack().count, before + 1);
        const TavoUndo::Command *group = undo()->undoStack().top;
        // Comparing with the mask itself demands both bits; a test for nonzero would pass with
        // one.
        EXPECT_EQ(group->flags & 0x3000, 0x3000);
        EXPECT_EQ(group->childCount(), 4);

        // One step undoes the whole group.
        PvUBuildInCommand u;
        EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(undo()->undoStack().count, before);
    }
    // End without a group is refused.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"End")), RTERROR);
}

TEST_F(PvUndoBuildInCommandTest, BackUndoesToTheMarkOrAsksFirst)
{
    change(L"ONE", value, 1);
    // The mark lies between ONE and TWO, so Back takes back THREE and TWO and stops with value at
    // 1.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Mark")), RTNORM);
    change(L"TWO", value, 2);
    change(L"THREE", value, 3);
    EXPECT_EQ(undo()->undoMarkCount(), 1);
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Back")), RTNORM);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(shown(5281));
    EXPECT_EQ(undo()->undoMarkCount(), 0);

    // No mark left: Back would undo everything, so it asks. No keeps everything.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Back"), PvFileTestAnswer::word(L"No")), RTNORM);
    EXPECT_EQ(lastPrompt(), text(2961));
    EXPECT_EQ(value, 1);

    // An answer that is neither is told so and asked again; Yes undoes everything.
    host.printed.clear();
    // Queued by hand because undoWith takes at most two answers and this run needs three.
    answer(PvFileTestAnswer::word(L"Back"));
    answer(PvFileTestAnswer::typed(L"maybe"));
    answer(PvFileTestAnswer::word(L"Yes"));
    EXPECT_EQ(run(command, L"UNDO", kPvUndoCmdFlags), RTNORM);
    EXPECT_TRUE(shown(2962));
    EXPECT_EQ(value, 0);
}

TEST_F(PvUndoBuildInCommandTest, AutoAsksWithTheCurrentSetting)
{
    ASSERT_TRUE(undo()->autoUndo());
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Auto"), PvFileTestAnswer::word(L"OFf")), RTNORM);
    // The question's text depends on the setting: 2959 is asked while Auto is on, 2960 below once
    // it is off.
    EXPECT_EQ(lastPrompt(), text(2959));
    EXPECT_FALSE(undo()->autoUndo());
    EXPECT_EQ(undo()->undoControlBits() & TavoUndoController::kUndoAuto, 0);

    // Enter keeps the setting the question offers.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Auto"), PvFileTestAnswer::enter()), RTNORM);
    EXPECT_EQ(lastPrompt(), text(2960));
    EXPECT_FALSE(undo()->autoUndo());

    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Auto"), PvFileTestAnswer::word(L"ON")), RTNORM);
    EXPECT_TRUE(undo()->autoUndo());
}

TEST_F(PvUndoBuildInCommandTest, ControlSwitchesTheUndoMode)
{
    change(L"ONE", value, 1);
    // None: undo is off, U says so, and UNDO offers only the control question.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Control"), PvFileTestAnswer::word(L"None")),
              RTNORM);
    EXPECT_EQ(lastPrompt(), text(2958));
    EXPECT_EQ(undo()->undoControlBits() & TavoUndoController::kUndoEnabled, 0);
    PvUBuildInCommand u;
    // With undo switched off, U must fail before it touches the change, so value stays 1.
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(2901));
    EXPECT_EQ(value, 1);

    // Enter at the control question takes All.
    const std::size_t asked = prompts().size();
    // One Enter is enough and just one prompt is added, because UNDO skips its main question while
    // undo is off.
    EXPECT_EQ(undoWith(PvFileTestAnswer::enter()), RTNORM);
    ASSERT_EQ(prompts().size(), asked + 1);
    EXPECT_EQ(lastPrompt(), text(2958));
    EXPECT_EQ(undo()->undoControlBits() & 3, TavoUndoController::kUndoEnabled);

    // One: the main question offers Control alone.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Control"), PvFileTestAnswer::word(L"One")), RTNORM);
    // One sets both low bits, All leaves just kUndoEnabled, and None clears that bit too.
    EXPECT_EQ(undo()->undoControlBits() & 3, 3);
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Control"), PvFileTestAnswer::word(L"All")), RTNORM);
    ASSERT_GE(prompts().size(), 2u);
    // The control question came last, so the main question is the prompt before it. The size check
    // above keeps the unsigned subtraction from wrapping.
    EXPECT_EQ(prompts()[prompts().size() - 2], text(2957));
    EXPECT_EQ(undo()->undoControlBits() & 3, TavoUndoController::kUndoEnabled);
}

TEST_F(PvUndoBuildInCommandTest, CombineAsksWhetherToMergeZoomAndPan)
{
    ASSERT_TRUE(undo()->isCombineZoomAndPan());
    // No answer is queued for the third question, and the command ends with RTCAN without changing
    // the setting.
    EXPECT_EQ(undoWith(PvFileTestAnswer::word(L"Control"), PvFileTestAnswer::word(L"Combine")),
              RTCAN);
    EXPECT_EQ(lastPrompt(), text(2963));
    answer(PvFileTestAnswer::word(L"Control"));
    answer(PvFileTestAnswer::word(L"Combine"));
    answer(PvFileTestAnswer::word(L"No"));
    EXPECT_EQ(run(command, L"UNDO", kPvUndoCmdFlags), RTNORM);
    EXPECT_FALSE(undo()->isCombineZoomAndPan());
    EXPECT_EQ(undo()->undoControlBits() & TavoUndoController::kUndoCombineZoom, 0);
    answer(PvFileTestAnswer::word(L"Control"));
    answer(PvFileTestAnswer::word(L"Combine"));
    // Merging is off at this point, yet Enter turns it on: here Enter means Yes, whereas at the
    // Auto question it keeps the current setting.
    answer(PvFileTestAnswer::enter());
    EXPECT_EQ(run(command, L"UNDO", kPvUndoCmdFlags), RTNORM);
    EXPECT_TRUE(undo()->isCombineZoomAndPan());
}

TEST_F(PvUndoBuildInCommandTest, WithoutAControllerUndoIsNotAvailable)
{
    active.withController = false;
    // Executed directly and not through run(), so no undo record is opened around the call.
    EXPECT_EQ(command.execute(nullptr), RTERROR);
    EXPECT_TRUE(shown(5273));
    // The refusal has to come before the first question.
    EXPECT_TRUE(prompts().empty());
}
