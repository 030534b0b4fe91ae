// REDO: redoes what the U or UNDO just before undid.
#pragma once

#include "TavoBuildInCommandApp.h"

/// Redoes the newest undone record, right after U or UNDO only. It says why it does nothing
/// when undo is off, when nothing is left to redo, or when the command before was another
/// one. RTNORM; RTERROR when nothing was redone.
class PVAPPBASE_EXPORT PvRedoBuildInCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// REDO: flag word 0.
class PVAPPBASE_EXPORT PvRedoCommandFactory final
    : public PvBuildInCommandFactory<PvRedoBuildInCommand>
{
public:
    PvRedoCommandFactory();
};
