// The states of a command's graph that hold no dialogue: the entry point, the exit points, the
// states that change a flag and the states that branch on one.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "StateInterface.h"

/// The first state of every command: it forgets the elevation of the previous command.
class PVBICMDSEX_API_CXX EntryPointToCommand : public BaseState
{
public:
    EntryPointToCommand();

    /// Empties the command's elevation (UdEdExtendedJig::entryPointHandler); RTNORM.
    int entryToState(ITavoBuildInCommandContext *context) override;
    /// Records the request to switch ortho mode off and answers the entry point's ortho-mode
    /// flag, which an exit point can be made to share (ExitPointFromCommand::restoreOrthoMode).
    ContainerBase<bool> &disableOrthoMode();

private:
    ContainerBase<bool> m_OrthoMode;
    int m_DisableOrthoRequest;
};

/// The plain exit point: it finishes the run. The manager knows its exit point by address.
class PVBICMDSEX_API_CXX BlankExitPoint : public BaseState
{
public:
    /// Sets SignalFinish; RTNORM.
    int entryToState(ITavoBuildInCommandContext *context) override;
};

/// The exit point of a command: it finishes the run and writes a saved ortho mode back to
/// ORTHOMODE.
class PVBICMDSEX_API_CXX ExitPointFromCommand : public BlankExitPoint
{
public:
    /// Makes the saved ortho-mode flag share flag, which must outlive the exit point.
    void restoreOrthoMode(ContainerBase<bool> &flag);
    /// Finishes the run. With a saved flag, sets ORTHOMODE to it unless it holds it already:
    /// the code of the read or of the write; RTNORM without a saved flag.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    ContainerBase<bool> m_SavedOrthoMode;
};

/// A state that works on a boolean flag, its own container part; the flag can share another
/// container (useSharedContainer) and reads false until it is set.
class PVBICMDSEX_API_CXX BaseFlagState : public BaseState, public ContainerBase<bool>
{};

/// Sets the flag to the negation of its value; RTNORM.
class PVBICMDSEX_API_CXX InvertFlagState : public BaseFlagState
{
public:
    int entryToState(ITavoBuildInCommandContext *context) override;
};

/// Sets the flag to true; RTNORM.
class PVBICMDSEX_API_CXX SetFlagToTrueState : public BaseFlagState
{
public:
    int entryToState(ITavoBuildInCommandContext *context) override;
};

/// Sets the flag to false; RTNORM.
class PVBICMDSEX_API_CXX SetFlagToFalseState : public BaseFlagState
{
public:
    int entryToState(ITavoBuildInCommandContext *context) override;
};

/// Goes on to the false state when the flag is false, else to the default next state.
class PVBICMDSEX_API_CXX ChoiceState : public BaseFlagState
{
public:
    ChoiceState();

    /// Remembers state as the false state and registers the route "False choice" to it.
    void registerNextStateForFalse(StateInterface &state);
    /// Chooses the false state when the flag is false; RTNORM.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    StateInterface *m_pFalseState;
};

/// Goes on to the true or the false state by the flag. It has no default next state: a branch
/// that was not selected, or not registered as possible, ends the run with RTERROR.
class PVBICMDSEX_API_CXX SwitchState : public BaseState, public ContainerBase<bool>
{
public:
    SwitchState();

    /// Does nothing: a switch has no default next state.
    void registerNextState(StateInterface &state) override;
    /// Register the route "True choice" or "False choice" to state, without selecting it.
    void registerPossibleNextStateForTrue(StateInterface &state);
    void registerPossibleNextStateForFalse(StateInterface &state);
    /// Select state as the true or the false branch.
    void choiceTrueStateFromRegistered(StateInterface &state);
    void choiceFalseStateFromRegistered(StateInterface &state);
    /// Chooses the true state when the flag is true, else the false state; RTNORM.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    StateInterface *m_pFalseState;
    StateInterface *m_pTrueState;
};
