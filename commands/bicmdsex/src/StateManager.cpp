// The state manager: runs a graph of states from its entry to its exit point.
#include "StateManager.h"

#include "FlowStates.h"
#include "StateInterface.h"

// Shared by all managers, nested ones included, and not owned; null means that nobody watches.
StateMachineHandlerInterface *StateManager::m_StateMachineHandler = nullptr;

StateManager::StateManager(ITavoBuildInCommandContext *context)
    : m_pEntryPoint(nullptr), m_pExitPoint(nullptr), m_pContext(context), m_Status(StatusFresh)
{}

StateManager::~StateManager() = default;

void StateManager::setStateMachineHandler(StateMachineHandlerInterface *handler)
{
    m_StateMachineHandler = handler;
}

// Counts only before the first execute; a later call clears the entry point, and execute then
// answers RTERROR.
void StateManager::registerEntryPoint(StateInterface &state)
{
    m_pEntryPoint = m_Status == StatusFresh ? &state : nullptr;
}

void StateManager::registerExitPoint(BlankExitPoint &state)
{
    m_pExitPoint = m_Status == StatusFresh ? &state : nullptr;
}

int StateManager::execute()
{
    int result = RTERROR;
    // A call made while this manager is already running is refused with RTERROR.
    if (m_Status == StatusRunning) {
        m_Status = StatusFinished;
        return result;
    }
    m_Status = StatusRunning;
    if (!m_pExitPoint || !m_pEntryPoint
        || m_pEntryPoint == static_cast<StateInterface *>(m_pExitPoint)) {
        m_Status = StatusFinished;
        return RTERROR;
    }
    if (m_StateMachineHandler) {
        m_StateMachineHandler->beginMachine();
        // The handler is tested again because beginMachine may have removed it. A veto returns the
        // code it put into result, without endMachine.
        if (m_StateMachineHandler && m_StateMachineHandler->vetoMachine(result) != 0) {
            m_Status = StatusFinished;
            return result;
        }
    }
    StateInterface *current = m_pEntryPoint;
    for (;;) {
        int code = RTNORM;
        // Stopping here skips the state but still reaches endMachine below.
        if (m_StateMachineHandler && m_StateMachineHandler->beforeState(current, code) == 1) {
            result = code;
            break;
        }
        StateInterface *next = activateState(current, code);
        if (m_StateMachineHandler)
            m_StateMachineHandler->afterState(next, code);
        // Null comes after the exit point has run, and its code is not taken over. If A gives
        // RTNORM and B then RTCAN, the run answers RTCAN, whatever the exit point reports.
        if (!next)
            break;
        result = code;
        current = next;
    }
    if (m_StateMachineHandler)
        m_StateMachineHandler->endMachine(result);
    m_Status = StatusFinished;
    return result;
}

// Runs a nested flow with its own manager on the same context. The private exit becomes the start
// state's default, so the flow ends there unless a state chooses otherwise.
int StateManager::execute(BaseState &start)
{
    StateManager inner(m_pContext);
    BlankExitPoint privateExit;
    inner.registerEntryPoint(start);
    inner.registerExitPoint(privateExit);
    start.registerNextState(privateExit);
    return inner.execute();
}

StateInterface *StateManager::activateState(StateInterface *state, int &code)
{
    // Starts as a failure, so a path to the exit point that does not set the record's code reports
    // RTERROR.
    code = RTERROR;
    StateInterface *exitPoint = m_pExitPoint;
    if (!state)
        return exitPoint;
    try {
        StateResult *record = state->executeState(m_pContext);
        if (!record)
            return exitPoint;
        const int recordCode = record->getStateErrorCode();
        if (state == exitPoint) {
            if (record->getStateSignal() == StateResult::SignalFinish)
                code = recordCode;
            return nullptr;
        }
        StateInterface *next = record->getNextSate();
        switch (record->getStateSignal()) {
        case StateResult::SignalNext:
            // SignalNext without a usable next state goes to the exit point with RTERROR, not with
            // the state's own code.
            if (next && !record->isNextStateEmpty()) {
                code = recordCode;
                return next;
            }
            return exitPoint;
        case StateResult::SignalFinish:
            code = recordCode;
            return exitPoint;
        default:
            return exitPoint;
        }
    } catch (...) {
        // A state that throws ends the dialogue at the exit point.
        return state == exitPoint ? nullptr : exitPoint;
    }
}
