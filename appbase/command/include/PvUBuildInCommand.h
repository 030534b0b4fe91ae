// U: undoes the last command.
#pragma once

#include "TavoBuildInCommandApp.h"

/// Undoes the newest record of the current document, printing its name; when undo is off it
/// says so (and that UNDO turns it on). RTNORM; RTERROR when the replay fails or undo is off.
class PVAPPBASE_EXPORT PvUBuildInCommand final : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};

/// U: flag word 0.
class PVAPPBASE_EXPORT PvUCommandFactory final : public PvBuildInCommandFactory<PvUBuildInCommand>
{
public:
    PvUCommandFactory();
};
