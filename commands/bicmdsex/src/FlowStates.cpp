// The states without dialogue: entry and exit points, flag states, choice and switch.
#include "FlowStates.h"

#include "ITavoBuildInCommandContext.h"
#include "PvBiCmdsExServices.h"

#include "IOrelSysvarManager.h"
#include "OrelString.h"
#include "UdEdExtendedJig.h"

EntryPointToCommand::EntryPointToCommand() : m_DisableOrthoRequest(0) {}

int EntryPointToCommand::entryToState(ITavoBuildInCommandContext *)
{
    UdEdExtendedJig::entryPointHandler();
    return RTNORM;
}

// Returns a reference to the state's own member, so it is valid only as long as this state exists.
ContainerBase<bool> &EntryPointToCommand::disableOrthoMode()
{
    m_DisableOrthoRequest = 1;
    return m_OrthoMode;
}

int BlankExitPoint::entryToState(ITavoBuildInCommandContext *)
{
    // The finish signal is what marks this state as an end of the graph; the return code alone
    // does not.
    setSignal(StateResult::SignalFinish);
    return RTNORM;
}

// Links to the given container instead of reading it now, so the value is looked up only when the
// exit state is entered.
void ExitPointFromCommand::restoreOrthoMode(ContainerBase<bool> &flag)
{
    m_SavedOrthoMode.useSharedContainer(flag);
}

int ExitPointFromCommand::entryToState(ITavoBuildInCommandContext *context)
{
    (void)BlankExitPoint::entryToState(context);
    // The finish signal is already set at this point, so the run ends whatever happens to
    // ORTHOMODE. An empty container means there is no saved value to restore.
    if (m_SavedOrthoMode.isEmpty())
        return RTNORM;
    IOrelSysvarManager *sysvars = bicmdsexSysvars(context);
    KtDbDatabase *database = context ? context->database() : nullptr;
    int current = 0;
    int code = RTERROR;
    if (sysvars)
        code = sysvars->getVar(L"ORTHOMODE", current, database);
    if (code != RTNORM)
        current = 0;
    const int saved = m_SavedOrthoMode.get() ? 1 : 0;
    // Writes only when the value differs. A failed read counts as 0: with a saved value of false
    // nothing is written and the read's error code is returned, with true the write is still tried
    // if the service exists.
    if (current == saved)
        return code;
    if (!sysvars)
        return RTERROR;
    return sysvars->setVar(OrelString(L"ORTHOMODE"), saved, database, false);
}

int InvertFlagState::entryToState(ITavoBuildInCommandContext *)
{
    set(!get());
    return RTNORM;
}

int SetFlagToTrueState::entryToState(ITavoBuildInCommandContext *)
{
    set(true);
    return RTNORM;
}

int SetFlagToFalseState::entryToState(ITavoBuildInCommandContext *)
{
    set(false);
    return RTNORM;
}

ChoiceState::ChoiceState() : m_pFalseState(nullptr) {}

// Remembering the state is not enough: it also has to be a registered transition, because
// entryToState can choose only among those. When the flag is true, the default next state follows.
void ChoiceState::registerNextStateForFalse(StateInterface &state)
{
    m_pFalseState = &state;
    (void)registerCustomTransition(&state, OrelString(L"False choice"));
}

int ChoiceState::entryToState(ITavoBuildInCommandContext *)
{
    // A false state that is not reachable through the transitions is not chosen; the default
    // next state follows then.
    if (!get() && m_pFalseState)
        (void)choiceNextStateFromRegistered(m_pFalseState);
    return RTNORM;
}

SwitchState::SwitchState() : m_pFalseState(nullptr), m_pTrueState(nullptr) {}

// Deliberately empty: a switch has no default successor, since both values of the flag lead to a
// state chosen in entryToState.
void SwitchState::registerNextState(StateInterface &) {}

void SwitchState::registerPossibleNextStateForTrue(StateInterface &state)
{
    (void)registerCustomTransition(&state, OrelString(L"True choice"));
}

void SwitchState::registerPossibleNextStateForFalse(StateInterface &state)
{
    (void)registerCustomTransition(&state, OrelString(L"False choice"));
}

// Only notes the choice. The state must also have been registered with
// registerPossibleNextStateForTrue; several may be registered there, and the last one named here
// is taken.
void SwitchState::choiceTrueStateFromRegistered(StateInterface &state)
{
    m_pTrueState = &state;
}

void SwitchState::choiceFalseStateFromRegistered(StateInterface &state)
{
    m_pFalseState = &state;
}

int SwitchState::entryToState(ITavoBuildInCommandContext *)
{
    (void)choiceNextStateFromRegistered(get() ? m_pTrueState : m_pFalseState);
    return RTNORM;
}
