// UNDO: undoes a number of commands, or sets the undo options.
#pragma once

#include "TavoBuildInCommandApp.h"

/// Asks for the number of commands to undo or an option: Auto (undo a menu item as one step),
/// Control (All, None, One, Combine zoom and pan), BEgin and End of a group (Group is BEgin),
/// Mark, and Back to the last mark (asking first when there is no mark). With undo off only
/// Control is offered, and with one-command undo a number or Control. RTNORM; RTCAN when the
/// question was cancelled; RTERROR without an undo controller or when the controller refused.
class PVAPPBASE_EXPORT PvUndoBuildInCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// UNDO: flag word 0.
class PVAPPBASE_EXPORT PvUndoCommandFactory final
    : public PvBuildInCommandFactory<PvUndoBuildInCommand>
{
public:
    PvUndoCommandFactory();
};
