// The LIST command object: one per run, made by its factory.
#pragma once

#include "TavoCommandStore.h"

/// LIST: prints the listing of the selected entities on the command line.
class PvListBuildInCommand : public ITavoBuildInCommand
{
public:
    ~PvListBuildInCommand() override = default;

    /// Runs with the extended commands' string module current, once a drawing is open and not
    /// inside another command; the listing itself is not there yet, so the run answers -5001.
    int execute(ITavoBuildInCommandContext *context) override;
};
