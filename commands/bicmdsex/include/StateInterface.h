// The states of a command's dialogue: the result record a state hands to the state manager, the
// abstract state and the common state base.
#pragma once

#include "PvBiCmdsExApi.h"
#include "TavoRtCodes.h"

#include "Transition.h"

class ITavoBuildInCommandContext;
class OrelString;
class StateInterface;

/// What one run of a state tells the manager: the state to run next, how to go on and the
/// result code the state finished with.
class PVBICMDSEX_API_CXX StateResult
{
public:
    enum StateSignal {
        SignalNone = 0,   ///< nothing decided yet
        SignalFinish = 1, ///< leave the graph at the exit point, carrying the result code
        SignalNext = 2    ///< go on at the state named in the result
    };

    virtual StateInterface *getNextSate() const = 0;
    virtual StateSignal getStateSignal() const = 0;
    virtual int getStateErrorCode() const = 0;
    virtual bool isNextStateEmpty() const = 0;
};

/// The concrete result record. It starts with no next state (next-state-empty), SignalNone and
/// RTERROR.
class PVBICMDSEX_API_CXX StateResultCollector : public StateResult
{
public:
    StateResultCollector();
    /// As set(source).
    StateResultCollector(const StateResult &source);
    StateResultCollector(const StateResultCollector &source);
    StateResultCollector &operator=(const StateResult &source);
    StateResultCollector &operator=(const StateResultCollector &source);

    /// Back to the initial values, then the source's next state (only when the source does not
    /// say next-state-empty), its signal and its code.
    void set(const StateResult &source);
    /// Back to the initial values.
    void clear();
    /// Stores state, also a null one, and clears next-state-empty.
    void setNextState(StateInterface *state);
    void setSignal(StateSignal signal);
    void setErrorCode(int code);

    StateInterface *getNextSate() const override;
    StateSignal getStateSignal() const override;
    int getStateErrorCode() const override;
    bool isNextStateEmpty() const override;

private:
    StateInterface *m_pNextState;
    StateSignal m_Signal;
    bool m_NextStateEmpty;
    int m_ErrorCode;
};

/// One step of a command's dialogue. States refer to each other by plain pointers they do not
/// own; the interface has no virtual destructor.
class PVBICMDSEX_API_CXX StateInterface
{
public:
    /// Runs the state once; the record stays valid until the state runs again.
    virtual StateResult *executeState(ITavoBuildInCommandContext *context) = 0;
    /// Names the default next state.
    virtual void registerNextState(StateInterface &state) = 0;
    /// The state's own step; answers its result code.
    virtual int entryToState(ITavoBuildInCommandContext *context) = 0;
    /// RTNORM, or RTERROR once the state has run.
    virtual int registerKeywordTransition(const StateInterface *state,
                                          const OrelString &keyword) = 0;
    /// RTNORM, or RTERROR once the state has run.
    virtual int registerCustomTransition(const StateInterface *state,
                                         const OrelString &description) = 0;
    /// Chooses the next state of the current run: RTNORM, or RTERROR when state is neither this
    /// state nor reachable through one of its transitions.
    virtual int choiceNextStateFromRegistered(StateInterface *state) = 0;
    virtual const TransitionsArray &getTransitionsArray() const = 0;
    /// RTNORM, or RTERROR once the state has run.
    virtual int registerDefaultTransition(const StateInterface *state) = 0;
};

/// The common base of the states: the transitions table, the default next state and the rule
/// that turns a result code into the choice of the next state. Transitions can be registered
/// only until the state's first run. The destructor is not virtual; a class that is deleted
/// through a base pointer adds a virtual one.
class PVBICMDSEX_API_CXX BaseState : public StateInterface
{
public:
    BaseState();
    ~BaseState();

    /// Registers the default transition to state and makes state the default next state, the
    /// latter also when the transition is refused.
    void registerNextState(StateInterface &state) override;
    int registerDefaultTransition(const StateInterface *state) override;
    int registerKeywordTransition(const StateInterface *state, const OrelString &keyword) override;
    int registerCustomTransition(const StateInterface *state,
                                 const OrelString &description) override;
    int choiceNextStateFromRegistered(StateInterface *state) override;
    /// Whether state is this state or one a transition leads to.
    bool isStateRegistered(const StateInterface *state) const;
    /// Sets the signal of the current run.
    void setSignal(StateResult::StateSignal signal);
    /// Runs entryToState and derives the signal and the next state from its code where the
    /// state chose none: RTCAN, RTERROR and RTNONE finish, RTREJ and RTSTR repeat the state,
    /// any other code goes on to the chosen or the default next state.
    StateResult *executeState(ITavoBuildInCommandContext *context) override;
    const TransitionsArray &getTransitionsArray() const override;

private:
    BaseState(const BaseState &) = delete;
    BaseState &operator=(const BaseState &) = delete;

    enum Status { StatusConfiguring = 0, StatusExecuting = 1, StatusExecuted = 2 };

    StateInterface *m_pDefaultNextState;
    StateResultCollector m_CurrentResult;
    StateResultCollector m_PublishedResult;
    TransitionsArray m_Transitions;
    int m_Status;
};
