// Transitions, their table, and the flow states: entry and exit points, flag, choice, switch.
#include "FlowStates.h"

#include "PvBiCmdsExTestSupport.h"

#include <gtest/gtest.h>

#include "StateManager.h"
#include "Transition.h"

namespace {

// A state that counts its runs and answers RTNORM.
class FlowCountingState : public BaseState
{
public:
    // Leaves the context alone, so a run may pass null, as flowRunFrom does with its manager.
    int entryToState(ITavoBuildInCommandContext *) override
    {
        ++m_runs;
        return RTNORM;
    }

    // Tells the tests which branch was taken: when two branches end at the same exit with the same
    // code, only this count separates them.
    int m_runs = 0;
};

// Runs entry -> first -> exit, first's own routes set up by the caller.
int flowRunFrom(BaseState &first, BlankExitPoint &exit)
{
    // The manager and the entry point last for this call only. first and exit belong to the
    // caller, so run counts and transition tables can still be read after the run.
    StateManager manager(nullptr);
    EntryPointToCommand entry;
    entry.registerNextState(first);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    // The result is the code of the whole run: RTNORM once the route has reached exit, or RTERROR
    // when a switch finds no branch to leave by.
    return manager.execute();
}

} // namespace

TEST(Transition, KindsSetTheirTypeAndTexts)
{
    FlowCountingState target;
    // A default-constructed transition is the empty one: no state, TypeNone, no texts, direction
    // To and enabled. TransitionFrom falls back to these same values when it cannot reverse its
    // arguments.
    const Transition none;
    EXPECT_EQ(none.getState(), nullptr);
    EXPECT_EQ(none.getType(), Transition::TypeNone);
    EXPECT_TRUE(none.getKeyword().isEmpty());
    EXPECT_TRUE(none.getDescription().isEmpty());
    EXPECT_EQ(none.getTransitionDirection(), Transition::DirectionTo);
    EXPECT_EQ(none.getTransitionStatus(), Transition::StatusEnabled);

    const DefaultTransition byDefault(&target);
    EXPECT_EQ(byDefault.getState(), &target);
    EXPECT_EQ(byDefault.getType(), Transition::TypeDefault);
    EXPECT_STREQ(byDefault.getDescription().WChar_str(), L"default transition");
    // The same kind of argument lands in different fields: a custom transition stores its text as
    // the description, a keyword transition as the keyword, and each leaves the other text empty.
    const CustomTransition custom(&target, L"Enter key");
    EXPECT_EQ(custom.getType(), Transition::TypeCustom);
    EXPECT_STREQ(custom.getDescription().WChar_str(), L"Enter key");
    EXPECT_TRUE(custom.getKeyword().isEmpty());
    const KeywordTransition keyword(&target, L"LIST");
    EXPECT_EQ(keyword.getType(), Transition::TypeKeyword);
    EXPECT_STREQ(keyword.getKeyword().WChar_str(), L"LIST");
    EXPECT_TRUE(keyword.getDescription().isEmpty());
}

TEST(Transition, EqualityComparesStateTypeAndTextsWithCase)
{
    FlowCountingState target;
    FlowCountingState other;
    KeywordTransition upper(&target, L"LIST");
    const KeywordTransition sameUpper(&target, L"LIST");
    const KeywordTransition lower(&target, L"list");
    const KeywordTransition elsewhere(&other, L"LIST");
    // Same state and same letters as upper, but the type differs and the text sits in the
    // description, so the two must compare unequal.
    const CustomTransition custom(&target, L"LIST");
    EXPECT_TRUE(upper == sameUpper);
    EXPECT_TRUE(sameUpper == upper);
    EXPECT_TRUE(upper == upper);
    EXPECT_FALSE(upper == lower);
    EXPECT_TRUE(upper != lower);
    EXPECT_TRUE(sameUpper != lower);
    EXPECT_FALSE(upper == elsewhere);
    EXPECT_FALSE(upper == custom);
    // A text is compared whole, also past a shorter one's end.
    EXPECT_FALSE(upper == KeywordTransition(&target, L"LISTS"));

    // Direction and status take no part; a copy carries all six fields.
    Transition disabled(upper);
    // Changed on a copy, so upper keeps its enabled status and forward direction and the
    // comparison below really sees two different values.
    disabled.setTransitionStatus(Transition::StatusDisabled);
    disabled.setTransitionDirection(Transition::DirectionFrom);
    EXPECT_TRUE(disabled == upper);
    Transition assigned;
    assigned = disabled;
    // Self-assignment must leave the fields as they were; an assignment that cleared the target
    // before copying would lose the keyword checked below.
    assigned = assigned;
    EXPECT_EQ(assigned.getTransitionStatus(), Transition::StatusDisabled);
    EXPECT_EQ(assigned.getTransitionDirection(), Transition::DirectionFrom);
    EXPECT_STREQ(assigned.getKeyword().WChar_str(), L"LIST");
    // Handing a transition its own keyword must keep the text, even where the argument refers to
    // the very string being replaced.
    assigned.setKeyword(assigned.getKeyword());
    EXPECT_STREQ(assigned.getKeyword().WChar_str(), L"LIST");
}

TEST(Transition, TransitionFromReversesTwoForwardTransitions)
{
    FlowCountingState first;
    FlowCountingState second;
    const DefaultTransition forward(&first);
    CustomTransition route(&second, L"Esc key");
    route.setKeyword(L"Q");
    route.setTransitionStatus(Transition::StatusDisabled);
    // The state to go back to comes from the first transition, while type, texts and status come
    // from the second. Here that gives state first with TypeCustom, "Q", "Esc key" and disabled,
    // and the direction is set to From.
    const TransitionFrom reversed(forward, route);
    EXPECT_EQ(reversed.getState(), &first);
    EXPECT_EQ(reversed.getType(), Transition::TypeCustom);
    EXPECT_STREQ(reversed.getKeyword().WChar_str(), L"Q");
    EXPECT_STREQ(reversed.getDescription().WChar_str(), L"Esc key");
    EXPECT_EQ(reversed.getTransitionStatus(), Transition::StatusDisabled);
    EXPECT_EQ(reversed.getTransitionDirection(), Transition::DirectionFrom);

    // A transition that already points backwards cannot be reversed again, whichever argument it
    // is. The first pass gives reversed and route, the second forward and reversed, and both must
    // yield an empty transition.
    for (bool firstReversed : {true, false}) {
        SCOPED_TRACE(firstReversed);
        // The cast gives both arms of the conditional a common base type, so the reference binds
        // to the original object and no copy is made.
        const Transition &one = firstReversed ? static_cast<const Transition &>(reversed) : forward;
        const Transition &two = firstReversed ? static_cast<const Transition &>(route) : reversed;
        const TransitionFrom empty(one, two);
        EXPECT_EQ(empty.getState(), nullptr);
        EXPECT_EQ(empty.getType(), Transition::TypeNone);
        EXPECT_TRUE(empty.getDescription().isEmpty());
        EXPECT_EQ(empty.getTransitionDirection(), Transition::DirectionTo);
        EXPECT_EQ(empty.getTransitionStatus(), Transition::StatusEnabled);
    }
}

TEST(TransitionsArray, FindsByStateWithinItsBounds)
{
    FlowCountingState a;
    FlowCountingState b;
    FlowCountingState absent;
    TransitionsArray table;
    EXPECT_EQ(table.growLength(), 8);
    // More than one grow length, so that the table's elements are copied as it grows.
    for (int i = 0; i < 20; ++i)
        table.append(KeywordTransition(i % 2 ? &b : &a, i % 2 ? L"B" : L"A"));
    // 99 is no index of this 20-entry table, so it shows whether a search wrote its result. Even
    // entries lead to a and odd ones to b, which makes 1 the first hit for b.
    unsigned int index = 99;
    ASSERT_TRUE(table.find(&b, index));
    EXPECT_EQ(index, 1u);
    // The search includes its start index: from 2 it moves on to 3, but from 19 it finds entry 19
    // itself, the last one.
    ASSERT_TRUE(table.findNext(2, &b, index));
    EXPECT_EQ(index, 3u);
    ASSERT_TRUE(table.findNext(19, &b, index));
    EXPECT_EQ(index, 19u);
    index = 99;
    EXPECT_FALSE(table.findNext(20, &a, index));
    // 4000000000 does not fit a signed 32-bit int; converted, it would become -294967296 and pass
    // a plain "less than length" test. The bounds check must therefore hold for large unsigned
    // values too.
    EXPECT_FALSE(table.findNext(4000000000u, &a, index));
    EXPECT_FALSE(table.find(&absent, index));
    EXPECT_EQ(index, 99u);
    EXPECT_STREQ(table[18].getKeyword().WChar_str(), L"A");

    EXPECT_TRUE(table.findTransition(KeywordTransition(&b, L"B")));
    // The table search uses the case-sensitive equality of transitions. Ignoring case is left to
    // the question states.
    EXPECT_FALSE(table.findTransition(KeywordTransition(&b, L"b")));

    table.disableTransition(3);
    EXPECT_EQ(table[3].getTransitionStatus(), Transition::StatusDisabled);
    // A disabled entry still equals its enabled twin, because status takes no part in equality;
    // the status has to be asked for separately.
    EXPECT_TRUE(table[3] == KeywordTransition(&b, L"B"));
    table.enableTransition(3);
    EXPECT_EQ(table[3].getTransitionStatus(), Transition::StatusEnabled);
    // Indexes outside the table change nothing.
    table.disableTransition(20);
    table.enableTransition(4000000000u);
    EXPECT_EQ(table.length(), 20);
}

TEST(FlagStates, ChangeTheirFlagOrTheSharedOne)
{
    InvertFlagState invert;
    EXPECT_FALSE(invert.get());
    EXPECT_EQ(invert.entryToState(nullptr), RTNORM);
    EXPECT_TRUE(invert.get());
    EXPECT_EQ(invert.entryToState(nullptr), RTNORM);
    EXPECT_FALSE(invert.get());
    // The flag is false again after two runs, yet it counts as given. Emptiness thus tells a flag
    // that was set to false from one that was never set.
    EXPECT_FALSE(invert.isEmpty());

    ContainerBase<bool> commandFlag;
    SetFlagToTrueState setTrue;
    setTrue.useSharedContainer(commandFlag);
    EXPECT_EQ(setTrue.entryToState(nullptr), RTNORM);
    EXPECT_TRUE(commandFlag.get());
    EXPECT_FALSE(commandFlag.isEmpty());
    EXPECT_TRUE(setTrue.get());

    SetFlagToFalseState setFalse;
    // Both states are linked to the same commandFlag, so this run overwrites the true left by
    // setTrue.
    setFalse.useSharedContainer(commandFlag);
    EXPECT_EQ(setFalse.entryToState(nullptr), RTNORM);
    EXPECT_FALSE(commandFlag.get());
}

TEST(ChoiceState, FalseFlagTakesTheFalseStateTrueTheDefault)
{
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        ChoiceState choice;
        FlowCountingState onTrue;
        FlowCountingState onFalse;
        BlankExitPoint exit;
        choice.set(flag);
        choice.registerNextState(onTrue);
        choice.registerNextStateForFalse(onFalse);
        // Both branches meet at one exit, so the code is RTNORM for either flag and the run counts
        // have to show which way the choice went.
        onTrue.registerNextState(exit);
        onFalse.registerNextState(exit);
        EXPECT_EQ(flowRunFrom(choice, exit), RTNORM);
        EXPECT_EQ(onTrue.m_runs, flag ? 1 : 0);
        EXPECT_EQ(onFalse.m_runs, flag ? 0 : 1);
        ASSERT_EQ(choice.getTransitionsArray().length(), 2);
        EXPECT_TRUE(choice.getTransitionsArray()[1] == CustomTransition(&onFalse, L"False choice"));
    }
    // Without a false state the default next state follows whatever the flag says.
    ChoiceState choice;
    // The flag is not set here and reads as false. The missing false route then sends the run
    // along the default one instead of failing.
    FlowCountingState next;
    BlankExitPoint exit;
    choice.registerNextState(next);
    next.registerNextState(exit);
    EXPECT_EQ(flowRunFrom(choice, exit), RTNORM);
    EXPECT_EQ(next.m_runs, 1);
}

TEST(SwitchState, GoesOnlyToASelectedAndRegisteredBranch)
{
    // A switch has no default route: registerNextState adds nothing to its table, so the switch
    // can be left only through its true and false branches.
    SwitchState lone;
    FlowCountingState somewhere;
    lone.registerNextState(somewhere);
    EXPECT_EQ(lone.getTransitionsArray().length(), 0);

    struct Case
    {
        const char *name;
        bool flag;
        bool registerTrue;
        bool selectTrue;
        int expected;
    };

    // In the two RTERROR rows the false branch is registered and selected as well. The switch must
    // still fail rather than fall back to it when the true branch is unusable.
    const Case cases[] = {
            {"true branch registered and selected", true, true, true, RTNORM},
            {"true branch never selected", true, true, false, RTERROR},
            {"true branch selected, not registered", true, false, true, RTERROR},
            {"false branch", false, true, true, RTNORM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SwitchState branch;
        FlowCountingState onTrue;
        FlowCountingState onFalse;
        BlankExitPoint exit;
        branch.set(c.flag);
        if (c.registerTrue)
            branch.registerPossibleNextStateForTrue(onTrue);
        branch.registerPossibleNextStateForFalse(onFalse);
        if (c.selectTrue)
            branch.choiceTrueStateFromRegistered(onTrue);
        branch.choiceFalseStateFromRegistered(onFalse);
        onTrue.registerNextState(exit);
        onFalse.registerNextState(exit);
        EXPECT_EQ(flowRunFrom(branch, exit), c.expected);
        // A true flag never runs onFalse, even when the switch fails, while onTrue runs only in
        // the row where its branch is both registered and selected.
        EXPECT_EQ(onTrue.m_runs, c.flag && c.expected == RTNORM ? 1 : 0);
        EXPECT_EQ(onFalse.m_runs, c.flag ? 0 : 1);
    }
    SwitchState described;
    FlowCountingState target;
    // One state may serve both branches. The table keeps two entries for it, told apart by their
    // descriptions.
    described.registerPossibleNextStateForTrue(target);
    described.registerPossibleNextStateForFalse(target);
    ASSERT_EQ(described.getTransitionsArray().length(), 2);
    EXPECT_STREQ(described.getTransitionsArray()[0].getDescription().WChar_str(), L"True choice");
    EXPECT_STREQ(described.getTransitionsArray()[1].getDescription().WChar_str(), L"False choice");
}

TEST(ExitPointFromCommand, WritesASavedOrthoModeBackOnlyWhenItDiffers)
{
    struct Case
    {
        const char *name;
        bool restore;  // the exit point shares the entry point's flag
        int saved;     // -1: the shared flag stays empty
        int orthoMode; // -1: ORTHOMODE is not defined, so its read fails
        int expected;  // the exit point's own code
        int written;   // the value written, -1 for no write
    };

    // The first row has a saved value differing from ORTHOMODE and still expects no write, since
    // the exit point was not linked to the flag. In the last row 1 differs from the assumed 0, so
    // a write is tried and fails, leaving the list of writes empty.
    const Case cases[] = {
            {"no restore", false, 1, 0, RTNORM, -1},
            {"shared flag empty", true, -1, 0, RTNORM, -1},
            {"same value", true, 1, 1, RTNORM, -1},
            {"switched on", true, 1, 0, RTNORM, 1},
            {"switched off", true, 0, 1, RTNORM, 0},
            {"failed read counts as 0, equal", true, 0, -1, RTERROR, -1},
            {"failed read counts as 0, write fails", true, 1, -1, RTERROR, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvBiCmdsExTestContext context;
        if (c.orthoMode >= 0)
            context.sysvars.defineInt(L"ORTHOMODE", c.orthoMode);
        EntryPointToCommand entry;
        ExitPointFromCommand exit;
        // The flag belongs to the entry point and is returned by reference. The test fills it by
        // hand in place of running the entry point, so entry must outlive exit's use of it.
        ContainerBase<bool> &flag = entry.disableOrthoMode();
        if (c.saved >= 0)
            flag.set(c.saved == 1);
        if (c.restore)
            exit.restoreOrthoMode(flag);
        // The exit point is called directly because a run through the manager does not hand out
        // this code.
        EXPECT_EQ(exit.entryToState(&context), c.expected);
        if (c.written < 0) {
            EXPECT_TRUE(context.sysvars.writes().empty());
        } else {
            ASSERT_EQ(context.sysvars.writes().size(), 1u);
            EXPECT_EQ(context.sysvars.intOf(L"ORTHOMODE"), c.written);
        }
    }
}

TEST(ExitPointFromCommand, ItsOwnCodeNeverBecomesTheCommandsResult)
{
    // ORTHOMODE is read-only here, so the exit point's write fails.
    PvBiCmdsExTestContext context;
    context.sysvars.defineInt(L"ORTHOMODE", 0, true);
    StateManager manager(&context);
    EntryPointToCommand entry;
    ExitPointFromCommand exit;
    ContainerBase<bool> &flag = entry.disableOrthoMode();
    // Saved true against a current 0 forces the write that the read-only variable then refuses.
    flag.set(true);
    exit.restoreOrthoMode(flag);
    entry.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    EXPECT_EQ(manager.execute(), RTNORM);
    // The value is still 0, so the write did fail and the RTNORM above is not the result of a
    // successful restore.
    EXPECT_EQ(context.sysvars.intOf(L"ORTHOMODE"), 0);
}
