// The state engine: how a manager walks a graph and which code a run ends with.
#include "PvBiCmdsExServices.h"
#include "PvBiCmdsExTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "FlowStates.h"
#include "StateInterface.h"
#include "StateManager.h"
#include "UdEdExtendedJig.h"

namespace {

// A state that answers the codes of its script one run after another (the last one for ever)
// and can do something of its own first.
class EngineScriptedState : public BaseState
{
public:
    // The codes are used by position, one for each run. An empty script makes each run answer
    // RTNORM.
    explicit EngineScriptedState(std::vector<int> codes) : m_codes(std::move(codes)) {}

    int entryToState(ITavoBuildInCommandContext *) override
    {
        // Counted before the action runs, so an action sees runs() equal to 1 during the first
        // run, and a run that throws is still counted.
        const int run = m_runs++;
        // The action comes before the code is answered, so it can choose a next state, set a
        // signal, start a nested run or throw while this state is being executed.
        if (m_action)
            m_action(*this);
        if (m_codes.empty())
            return RTNORM;
        // The index stops at the last code: with three codes, runs 0, 1 and 2 take their own and
        // run 5 takes index 2 again. The empty check above is needed because size() - 1 would wrap
        // around on an empty script.
        return m_codes[std::min<size_t>(size_t(run), m_codes.size() - 1)];
    }

    void onEntry(std::function<void(EngineScriptedState &)> action)
    {
        m_action = std::move(action);
    }

    int runs() const { return m_runs; }

private:
    std::vector<int> m_codes;
    std::function<void(EngineScriptedState &)> m_action;
    int m_runs = 0;
};

// Asks for a point right of the y axis: any other answer but a cancel is rejected, so the
// question is asked again.
class EnginePointQuestion : public BaseState
{
public:
    int entryToState(ITavoBuildInCommandContext *context) override
    {
        // Counted before the request, so the request that ends in a cancel is included.
        ++m_asked;
        KtGePoint3d point;
        const int code = bicmdsexIO(context)->getPoint(nullptr, L"Point: ", point, false);
        // A cancel has to pass through unchanged. Turned into RTREJ, it would make the manager ask
        // again, and with the script run out the question would repeat without end.
        if (code == RTCAN)
            return RTCAN;
        // A point at x = -1 is rejected just as a keyword or Enter is; a point at x = 2 is
        // accepted.
        return code == RTNORM && point.x > 0.0 ? RTNORM : RTREJ;
    }

    int m_asked = 0;
};

// A state that hands the manager no result record.
class EngineSilentState : public BaseState
{
public:
    // Replaces the whole step, so the RTNORM from entryToState below doesn't reach the manager; it
    // gets a null pointer instead of a record.
    StateResult *executeState(ITavoBuildInCommandContext *) override { return nullptr; }

    int entryToState(ITavoBuildInCommandContext *) override { return RTNORM; }
};

// A result record whose next state is set but marked empty.
class EngineEmptyMarkedResult : public StateResult
{
public:
    // Keeps a borrowed pointer, so the target state must outlive this record.
    explicit EngineEmptyMarkedResult(StateInterface *next) : m_next(next) {}

    StateInterface *getNextSate() const override { return m_next; }

    StateSignal getStateSignal() const override { return SignalNext; }

    int getStateErrorCode() const override { return RTKWORD; }

    // Contradicts getNextSate on purpose: a copy that looked at the pointer instead of this flag
    // would take over the state.
    bool isNextStateEmpty() const override { return true; }

private:
    StateInterface *m_next;
};

// Records the observer calls of a run.
class EngineRecordingHandler : public StateMachineHandlerInterface
{
public:
    void beginMachine() override { m_calls.push_back("begin"); }

    // A nonzero return refuses the run, and the value left in result becomes what execute answers.
    // Without a veto, result stays untouched.
    int vetoMachine(int &result) override
    {
        m_calls.push_back("veto");
        if (m_veto)
            result = 42;
        return m_veto ? 1 : 0;
    }

    // A nonzero return stops the run before the given state is executed, with code as the run's
    // result.
    int beforeState(StateInterface *state, int &code) override
    {
        m_calls.push_back("before");
        if (state == m_stopBefore) {
            code = 7;
            return 1;
        }
        return 0;
    }

    void afterState(StateInterface *, int) override { m_calls.push_back("after"); }

    void endMachine(int &) override { m_calls.push_back("end"); }

    bool m_veto = false;
    StateInterface *m_stopBefore = nullptr;
    std::vector<std::string> m_calls;
};

// Runs entry -> state -> exit and answers the run's result.
int engineRunThroughOneState(EngineScriptedState &state, bool withDefaultNext)
{
    // A null context is enough, because the scripted states ignore the one they are given.
    StateManager manager(nullptr);
    EntryPointToCommand entry;
    BlankExitPoint exit;
    entry.registerNextState(state);
    // Without this route RTNORM and RTKWORD have nowhere to lead and the run fails. The exit point
    // is local to this call, so a state that is run twice gets its route registered anew each
    // time.
    if (withDefaultNext)
        state.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    return manager.execute();
}

} // namespace

TEST(StateManager, EntryPointToBlankExitPointAnswersNorm)
{
    StateManager manager(nullptr);
    EntryPointToCommand entry;
    BlankExitPoint exit;
    entry.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    // The elevation is a static value shared between commands. It is set here so that the check
    // after the run can tell that execute cleared it.
    UdEdExtendedJig::m_ElevationOfThisCommand.set(5.0);
    EXPECT_EQ(manager.execute(), RTNORM);
    // Each command starts without the elevation of the one before.
    EXPECT_TRUE(UdEdExtendedJig::m_ElevationOfThisCommand.isEmpty());
}

TEST(StateManager, RunEndsWithTheCodeThatLedToTheExitPoint)
{
    struct Case
    {
        const char *name;
        int code;
        bool withDefaultNext;
        int expected;
    };

    // A cancel ends the run even with no route, while RTNORM and RTKWORD depend on the default
    // next state. In the cases that have a route, the state's own code becomes the run's result.
    const Case cases[] = {
            {"cancel finishes without a route", RTCAN, false, RTCAN},
            {"error finishes", RTERROR, true, RTERROR},
            {"empty input finishes", RTNONE, true, RTNONE},
            {"norm goes to the default next state", RTNORM, true, RTNORM},
            {"keyword goes to the default next state", RTKWORD, true, RTKWORD},
            {"norm without a default next state fails", RTNORM, false, RTERROR},
            {"keyword without a default next state fails", RTKWORD, false, RTERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineScriptedState state({c.code});
        EXPECT_EQ(engineRunThroughOneState(state, c.withDefaultNext), c.expected);
        // The one-code script would answer the same code again, so a count of 1 shows that none of
        // these codes makes the manager repeat the state.
        EXPECT_EQ(state.runs(), 1);
    }
}

TEST(StateManager, RejectedAndOtherTextRepeatTheState)
{
    // Both codes run the same state again although a default next state is registered. With two
    // repeats followed by RTNORM, the state runs three times before the exit point is reached.
    for (int repeat : {RTREJ, RTSTR}) {
        SCOPED_TRACE(repeat);
        EngineScriptedState state({repeat, repeat, RTNORM});
        EXPECT_EQ(engineRunThroughOneState(state, true), RTNORM);
        EXPECT_EQ(state.runs(), 3);
    }
    // A question asked again until its input has run out, which then answers cancel.
    EngineScriptedState exhausted({RTREJ, RTREJ, RTREJ, RTCAN});
    EXPECT_EQ(engineRunThroughOneState(exhausted, true), RTCAN);
    EXPECT_EQ(exhausted.runs(), 4);
}

TEST(StateManager, ChoosingAnUnconnectedStateFailsAndTheDefaultFollows)
{
    EngineScriptedState stranger({RTNORM});
    EngineScriptedState state({RTNORM});
    int choice = 0;
    state.onEntry([&](EngineScriptedState &self) {
        // The stranger was not connected to this state, so the choice answers RTERROR and leaves
        // the run on its default route.
        choice = self.choiceNextStateFromRegistered(&stranger);
    });
    EXPECT_EQ(engineRunThroughOneState(state, true), RTNORM);
    EXPECT_EQ(choice, RTERROR);
    EXPECT_EQ(stranger.runs(), 0);
    EXPECT_FALSE(state.isStateRegistered(&stranger));
    // A state counts as registered with itself, so it may choose itself as the next state.
    EXPECT_TRUE(state.isStateRegistered(&state));
}

TEST(StateManager, ChosenRouteWithItsOwnSignalOverridesTheCodeRule)
{
    // A cancel that takes a registered route, as the question states do for Esc.
    StateManager manager(nullptr);
    EntryPointToCommand entry;
    BlankExitPoint exit;
    EngineScriptedState question({RTCAN});
    EngineScriptedState onEscape({RTNORM});
    entry.registerNextState(question);
    // The question has two routes, this default one and the custom one below. Its RTCAN would by
    // itself end the run without taking either.
    question.registerNextState(exit);
    EXPECT_EQ(question.registerCustomTransition(&onEscape, L"Esc key"), RTNORM);
    onEscape.registerNextState(exit);
    question.onEntry([&](EngineScriptedState &self) {
        EXPECT_EQ(self.choiceNextStateFromRegistered(&onEscape), RTNORM);
        // Choosing the route isn't enough after a cancel; the explicit signal is what makes the
        // manager move on to the chosen state.
        self.setSignal(StateResult::SignalNext);
    });
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    // The result is the code of onEscape, the last state before the exit point, so the question's
    // earlier RTCAN is not reported.
    EXPECT_EQ(manager.execute(), RTNORM);
    EXPECT_EQ(onEscape.runs(), 1);
}

TEST(StateManager, PointsRegisteredAfterARunAreCleared)
{
    StateManager manager(nullptr);
    EntryPointToCommand entry;
    BlankExitPoint exit;
    entry.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    EXPECT_EQ(manager.execute(), RTNORM);
    // A finished manager runs again, until a point is registered on it.
    EXPECT_EQ(manager.execute(), RTNORM);
    // Registering the very same entry point is enough to make the next run fail, even though both
    // points had been set and had worked twice.
    manager.registerEntryPoint(entry);
    EXPECT_EQ(manager.execute(), RTERROR);

    // A fresh manager accepts the same states again, and the exit point is then registered after
    // its run to show the same rule from the other side.
    StateManager second(nullptr);
    second.registerEntryPoint(entry);
    second.registerExitPoint(exit);
    EXPECT_EQ(second.execute(), RTNORM);
    second.registerExitPoint(exit);
    EXPECT_EQ(second.execute(), RTERROR);
}

TEST(StateManager, MissingOrIdenticalPointsFail)
{
    EntryPointToCommand entry;
    BlankExitPoint exit;
    entry.registerNextState(exit);
    StateManager noExit(nullptr);
    noExit.registerEntryPoint(entry);
    EXPECT_EQ(noExit.execute(), RTERROR);
    StateManager noEntry(nullptr);
    noEntry.registerExitPoint(exit);
    EXPECT_EQ(noEntry.execute(), RTERROR);
    // One state can't serve as both entry and exit, even though both points are then set.
    StateManager same(nullptr);
    same.registerEntryPoint(exit);
    same.registerExitPoint(exit);
    EXPECT_EQ(same.execute(), RTERROR);
}

TEST(StateManager, ReentrantExecuteFails)
{
    StateManager manager(nullptr);
    EntryPointToCommand entry;
    BlankExitPoint exit;
    EngineScriptedState state({RTNORM});
    int inner = 0;
    // The nested call is made while the outer run is inside this state. It is refused with RTERROR
    // and doesn't disturb the outer run, which still finishes with RTNORM after one visit.
    state.onEntry([&](EngineScriptedState &) { inner = manager.execute(); });
    entry.registerNextState(state);
    state.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    EXPECT_EQ(manager.execute(), RTNORM);
    EXPECT_EQ(inner, RTERROR);
    EXPECT_EQ(state.runs(), 1);
}

TEST(StateManager, ThrowingOrSilentStateEndsTheRunWithError)
{
    EngineScriptedState thrower({RTNORM, RTNORM});
    EngineScriptedState stranger({RTNORM});
    thrower.onEntry([&](EngineScriptedState &self) {
        if (self.runs() == 1) {
            (void)self.choiceNextStateFromRegistered(&self);
            throw std::runtime_error("state failed");
        }
    });
    EXPECT_EQ(engineRunThroughOneState(thrower, true), RTERROR);
    // What the failed run chose does not carry over into the next run.
    EXPECT_EQ(engineRunThroughOneState(thrower, true), RTNORM);
    // One run that threw and one that went straight to the exit point; a choice carried over would
    // have raised this count.
    EXPECT_EQ(thrower.runs(), 2);

    StateManager manager(nullptr);
    EntryPointToCommand entry;
    EngineSilentState silent;
    BlankExitPoint exit;
    entry.registerNextState(silent);
    // The default route is in place, so the failure comes from the null record and not from a
    // missing next state.
    silent.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    EXPECT_EQ(manager.execute(), RTERROR);
}

TEST(StateManager, ExecuteWithAStartStateEndsAtAPrivateExitPoint)
{
    // No entry or exit point is registered here. The same manager serves three start states in
    // turn, and each run answers its own start state's code.
    StateManager manager(nullptr);
    for (int code : {RTNORM, RTKWORD, RTCAN}) {
        SCOPED_TRACE(code);
        EngineScriptedState start({code});
        EXPECT_EQ(manager.execute(start), code);
        EXPECT_EQ(start.runs(), 1);
        // The private exit point became the start state's default transition.
        ASSERT_EQ(start.getTransitionsArray().length(), 1);
        EXPECT_EQ(start.getTransitionsArray()[0].getType(), Transition::TypeDefault);
    }
}

TEST(StateManager, ObserverSeesEveryStepAndMayStopOrRefuse)
{
    EntryPointToCommand entry;
    EngineScriptedState state({RTNORM});
    BlankExitPoint exit;
    entry.registerNextState(state);
    state.registerNextState(exit);

    EngineRecordingHandler handler;
    // The handler is static and so observes all managers created below. It has to be removed again
    // before the local handler goes out of scope.
    StateManager::setStateMachineHandler(&handler);
    StateManager plain(nullptr);
    plain.registerEntryPoint(entry);
    plain.registerExitPoint(exit);
    EXPECT_EQ(plain.execute(), RTNORM);
    // Three states are visited, the entry point, the state and the exit point, each with a before
    // and after pair. The veto question comes once, ahead of the first state.
    const std::vector<std::string> full = {"begin", "veto",   "before", "after", "before",
                                           "after", "before", "after",  "end"};
    EXPECT_EQ(handler.m_calls, full);

    handler.m_calls.clear();
    handler.m_stopBefore = &state;
    StateManager stopped(nullptr);
    stopped.registerEntryPoint(entry);
    stopped.registerExitPoint(exit);
    // The 7 set by beforeState becomes the result, and endMachine is still called for a run
    // stopped this way.
    EXPECT_EQ(stopped.execute(), 7);
    EXPECT_EQ(handler.m_calls.back(), "end");

    handler.m_calls.clear();
    handler.m_veto = true;
    StateManager refused(nullptr);
    refused.registerEntryPoint(entry);
    refused.registerExitPoint(exit);
    EXPECT_EQ(refused.execute(), 42);
    // The veto comes ahead of any beforeState call, so m_stopBefore, still set from the previous
    // run, has no effect. A refused run gets no endMachine call.
    EXPECT_EQ(handler.m_calls, (std::vector<std::string>{"begin", "veto"}));
    StateManager::setStateMachineHandler(nullptr);
    // The state ran in the first of the three runs; the other two ended before reaching it.
    EXPECT_EQ(state.runs(), 1);
}

TEST(BaseState, TransitionsAreFrozenFromTheFirstRunButTheDefaultNextStateIsNot)
{
    EngineScriptedState state({RTNORM});
    BlankExitPoint exit;
    BlankExitPoint other;
    EXPECT_EQ(state.registerKeywordTransition(&other, L"Other"), RTNORM);
    state.registerNextState(exit);
    StateManager manager(nullptr);
    EXPECT_EQ(manager.execute(state), RTNORM);
    // Counted after the run, because running from a start state can itself add a transition.
    const int before = state.getTransitionsArray().length();
    EXPECT_EQ(state.registerKeywordTransition(&other, L"More"), RTERROR);
    EXPECT_EQ(state.registerCustomTransition(&other, L"Enter key"), RTERROR);
    EXPECT_EQ(state.registerDefaultTransition(&other), RTERROR);
    EXPECT_EQ(state.getTransitionsArray().length(), before);

    // The refused default transition still makes other the default next state.
    StateManager again(nullptr);
    EntryPointToCommand entry;
    entry.registerNextState(state);
    state.registerNextState(other);
    again.registerEntryPoint(entry);
    // The run ends at this exit point, not at the one first registered as the default next state,
    // so RTNORM here depends on the replaced route.
    again.registerExitPoint(other);
    EXPECT_EQ(again.execute(), RTNORM);
    EXPECT_EQ(state.runs(), 2);
}

TEST(StateResultCollector, CopiesTheNextStateOnlyWhenTheSourceHasOne)
{
    BlankExitPoint target;
    // The source holds a target but is marked empty, so the copy drops the state and still takes
    // over the signal and the code.
    StateResultCollector copy(EngineEmptyMarkedResult{&target});
    EXPECT_EQ(copy.getNextSate(), nullptr);
    EXPECT_TRUE(copy.isNextStateEmpty());
    EXPECT_EQ(copy.getStateSignal(), StateResult::SignalNext);
    EXPECT_EQ(copy.getStateErrorCode(), RTKWORD);

    StateResultCollector chosen;
    // The empty mark records whether a next state was set, not whether the pointer is null, so
    // setting null still counts as having one.
    chosen.setNextState(nullptr);
    EXPECT_FALSE(chosen.isNextStateEmpty());
    chosen.setNextState(&target);
    chosen.setErrorCode(RTNORM);
    copy = chosen;
    EXPECT_EQ(copy.getNextSate(), &target);
    EXPECT_FALSE(copy.isNextStateEmpty());
    EXPECT_EQ(copy.getStateErrorCode(), RTNORM);
    // Assigning an empty-marked record resets what was there.
    copy = EngineEmptyMarkedResult{&target};
    EXPECT_EQ(copy.getNextSate(), nullptr);
    // A cleared record reads as an error with no signal, so a result that nobody fills in can't
    // pass for success.
    copy.clear();
    EXPECT_EQ(copy.getStateSignal(), StateResult::SignalNone);
    EXPECT_EQ(copy.getStateErrorCode(), RTERROR);
}

TEST(StateManager, RepeatedQuestionEndsWhenTheScriptRunsOut)
{
    PvBiCmdsExTestContext context;
    // The point has a negative x, and the text and Enter are not points, so all three are
    // rejected. The fourth request finds the script empty and cancels, which gives the count of 4
    // below.
    context.io.point(KtGePoint3d(-1, 0, 0)).text(L"x").enter();
    StateManager manager(&context);
    EntryPointToCommand entry;
    EnginePointQuestion question;
    BlankExitPoint exit;
    entry.registerNextState(question);
    question.registerNextState(exit);
    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);
    EXPECT_EQ(manager.execute(), RTCAN);
    EXPECT_EQ(question.m_asked, 4);

    // New answers can be queued on a context whose script has run out. The first point is rejected
    // and the second accepted, so this question asks twice.
    context.io.point(KtGePoint3d(-1, 0, 0)).point(KtGePoint3d(2, 0, 0));
    EnginePointQuestion answered;
    // The manager has already finished a run with registered points and still accepts a run from
    // an explicit start state.
    EXPECT_EQ(manager.execute(answered), RTNORM);
    EXPECT_EQ(answered.m_asked, 2);
}
