// MREDO: redoes several undone commands.
#pragma once

#include "TavoBuildInCommandApp.h"

/// Asks for the number of undone records to redo, All of them, or the Last one. It says why
/// it does nothing when undo is off or everything is redone already. RTNORM; RTCAN when the
/// question was cancelled; RTERROR when nothing could be redone.
class PVAPPBASE_EXPORT PvMRedoBuildInCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// MREDO: flag word 0.
class PVAPPBASE_EXPORT PvMRedoCommandFactory final
    : public PvBuildInCommandFactory<PvMRedoBuildInCommand>
{
public:
    PvMRedoCommandFactory();
};
