// The state manager: one run of a command's graph of states, from its entry to its exit point.
#pragma once

#include "PvBiCmdsExApi.h"

class BaseState;
class BlankExitPoint;
class ITavoBuildInCommandContext;
class StateInterface;

/// An observer of every run of every state manager; the system sets none.
class PVBICMDSEX_API_CXX StateMachineHandlerInterface
{
public:
    virtual void beginMachine() = 0;
    /// Non-zero refuses the run; result is the run's result code.
    virtual int vetoMachine(int &result) = 0;
    /// 1 stops the run before state; code is the step's result code.
    virtual int beforeState(StateInterface *state, int &code) = 0;
    /// next is the state chosen next, or null after the exit point.
    virtual void afterState(StateInterface *next, int code) = 0;
    virtual void endMachine(int &result) = 0;
};

/// Walks a graph of states from its entry point until the exit point has run; the result is the
/// code that accompanied the move to the exit point. There is no step limit. The manager owns
/// none of the states.
class PVBICMDSEX_API_CXX StateManager
{
public:
    explicit StateManager(ITavoBuildInCommandContext *context);
    ~StateManager();

    /// Sets the class-wide observer (null for none).
    static void setStateMachineHandler(StateMachineHandlerInterface *handler);

    /// Remembers the entry point while the manager is fresh; afterwards clears it instead.
    void registerEntryPoint(StateInterface &state);
    /// Remembers the exit point while the manager is fresh; afterwards clears it instead.
    void registerExitPoint(BlankExitPoint &state);

    /// Runs the graph: RTERROR without an entry or exit point, with the same state as both, or
    /// when called again from inside a run.
    int execute();
    /// Runs a graph from start to a private exit point, which becomes start's default next
    /// state; answers that run's result.
    int execute(BaseState &start);

    /// One step: runs state and answers the state to run next (the exit point when the state
    /// gives no usable next state or throws), or null after the exit point. code receives the
    /// step's result code.
    StateInterface *activateState(StateInterface *state, int &code);

private:
    StateManager(const StateManager &) = delete;
    StateManager &operator=(const StateManager &) = delete;

    enum Status { StatusFresh = 0, StatusRunning = 1, StatusFinished = 2 };

    static StateMachineHandlerInterface *m_StateMachineHandler;

    StateInterface *m_pEntryPoint;
    BlankExitPoint *m_pExitPoint;
    ITavoBuildInCommandContext *m_pContext;
    int m_Status;
};
