// The result record of a state and the common state base.
#include "StateInterface.h"

// An unfilled record reads as a failure: RTERROR, no signal and no next state.
StateResultCollector::StateResultCollector()
    : m_pNextState(nullptr), m_Signal(SignalNone), m_NextStateEmpty(true), m_ErrorCode(RTERROR)
{}

StateResultCollector::StateResultCollector(const StateResult &source) : StateResultCollector()
{
    set(source);
}

StateResultCollector::StateResultCollector(const StateResultCollector &source)
    : StateResultCollector()
{
    set(source);
}

StateResultCollector &StateResultCollector::operator=(const StateResult &source)
{
    set(source);
    return *this;
}

StateResultCollector &StateResultCollector::operator=(const StateResultCollector &source)
{
    set(source);
    return *this;
}

void StateResultCollector::set(const StateResult &source)
{
    // Without this test a self-assignment would clear the record before copying from it.
    if (&source == this)
        return;
    clear();
    // The next state is copied only if the source has one, because setNextState would mark even a
    // null pointer as chosen.
    if (!source.isNextStateEmpty())
        setNextState(source.getNextSate());
    m_Signal = source.getStateSignal();
    m_ErrorCode = source.getStateErrorCode();
}

void StateResultCollector::clear()
{
    m_pNextState = nullptr;
    m_Signal = SignalNone;
    m_NextStateEmpty = true;
    m_ErrorCode = RTERROR;
}

// A null state also counts as set, so the empty flag and the pointer must be tested separately, as
// StateManager::activateState does.
void StateResultCollector::setNextState(StateInterface *state)
{
    m_pNextState = state;
    m_NextStateEmpty = false;
}

void StateResultCollector::setSignal(StateSignal signal)
{
    m_Signal = signal;
}

void StateResultCollector::setErrorCode(int code)
{
    m_ErrorCode = code;
}

StateInterface *StateResultCollector::getNextSate() const
{
    return m_pNextState;
}

StateResult::StateSignal StateResultCollector::getStateSignal() const
{
    return m_Signal;
}

int StateResultCollector::getStateErrorCode() const
{
    return m_ErrorCode;
}

bool StateResultCollector::isNextStateEmpty() const
{
    return m_NextStateEmpty;
}

BaseState::BaseState() : m_pDefaultNextState(nullptr), m_Status(StatusConfiguring) {}

BaseState::~BaseState() = default;

// The transition is added only while the state is being configured, but the default next state is
// replaced at any time, also after a run.
void BaseState::registerNextState(StateInterface &state)
{
    (void)registerDefaultTransition(&state);
    m_pDefaultNextState = &state;
}

// Transitions are accepted until executeState first changes the status; after that all three
// register methods answer RTERROR and add nothing.
int BaseState::registerDefaultTransition(const StateInterface *state)
{
    if (m_Status != StatusConfiguring)
        return RTERROR;
    m_Transitions.append(DefaultTransition(state));
    return RTNORM;
}

int BaseState::registerKeywordTransition(const StateInterface *state, const OrelString &keyword)
{
    if (m_Status != StatusConfiguring)
        return RTERROR;
    m_Transitions.append(KeywordTransition(state, keyword));
    return RTNORM;
}

int BaseState::registerCustomTransition(const StateInterface *state, const OrelString &description)
{
    if (m_Status != StatusConfiguring)
        return RTERROR;
    m_Transitions.append(CustomTransition(state, description));
    return RTNORM;
}

// An unregistered state is refused and an earlier choice stays in place.
int BaseState::choiceNextStateFromRegistered(StateInterface *state)
{
    if (!isStateRegistered(state))
        return RTERROR;
    m_CurrentResult.setNextState(state);
    return RTNORM;
}

bool BaseState::isStateRegistered(const StateInterface *state) const
{
    // A state may always choose itself, so repeating a question needs no registered transition.
    if (state == this)
        return true;
    unsigned int index = 0;
    return m_Transitions.find(state, index);
}

void BaseState::setSignal(StateResult::StateSignal signal)
{
    m_CurrentResult.setSignal(signal);
}

// Runs the state, fills in whatever it left open and publishes the record. A signal set by the
// state takes precedence; the return code decides only when there is none.
StateResult *BaseState::executeState(ITavoBuildInCommandContext *context)
{
    m_Status = StatusExecuting;
    int code = RTERROR;
    try {
        code = entryToState(context);
    } catch (...) {
        // The manager turns the exception into RTERROR; what this run chose must not carry
        // over into the next one.
        m_CurrentResult.clear();
        m_Status = StatusExecuted;
        throw;
    }
    if (m_CurrentResult.getStateSignal() == StateResult::SignalNone) {
        switch (code) {
        case RTCAN:
        case RTERROR:
        case RTNONE:
            m_CurrentResult.setSignal(StateResult::SignalFinish);
            break;
        case RTREJ:
        case RTSTR:
            // The input was not usable, so the state is run again: RTREJ without a signal becomes
            // SignalNext with this state as the next, replacing any choice made during the run.
            m_CurrentResult.setSignal(StateResult::SignalNext);
            (void)choiceNextStateFromRegistered(this);
            break;
        default:
            m_CurrentResult.setSignal(StateResult::SignalNext);
            break;
        }
    }
    m_CurrentResult.setErrorCode(code);
    // The default fills a gap only. If none was registered, a null pointer is stored and the
    // record no longer counts as empty.
    if (m_CurrentResult.isNextStateEmpty())
        m_CurrentResult.setNextState(m_pDefaultNextState);
    // Callers get a copy, so the working record can be cleared for the next run while the returned
    // pointer keeps its contents until then.
    m_PublishedResult = m_CurrentResult;
    m_CurrentResult.clear();
    m_Status = StatusExecuted;
    return &m_PublishedResult;
}

const TransitionsArray &BaseState::getTransitionsArray() const
{
    return m_Transitions;
}
