// The LIST command object: one per run, made by its factory.
#pragma once

#include "TavoCommandStore.h"

/// LIST: prints the listing of the selected entities on the command line.
class PvListBuildInCommand : public ITavoBuildInCommand
{
public:
    ~PvListBuildInCommand() override = default;

    /// Lists the ids of params (a ListParameters) in their order through each entity's own
    /// listing; entities that cannot be opened and architectural objects are skipped. 0, or 1
    /// without doing anything when mode is not 0.
    int doAction(ITavoBuildInCommandContext *context, EntityParameters &params, int mode) override;
    /// Runs the dialogue with the extended commands' string module current, once a drawing is
    /// open and not inside another command (then 5000, the user was told why). -5001 and -5002
    /// of the dialogue pass through; any other result regenerates all viewports first.
    int execute(ITavoBuildInCommandContext *context) override;
};
