// The AREA command object: one per run, made by its factory.
#pragma once

#include "TavoCommandStore.h"

/// AREA: measures the area and perimeter of picked points and entities. It keeps the client's
/// own doAction (5100).
class PvAreaBuildInCommand : public ITavoBuildInCommand
{
public:
    ~PvAreaBuildInCommand() override = default;

    /// Runs with the extended commands' string module current, once a drawing is open; the
    /// measuring itself is not there yet, so the run answers -5001.
    int execute(ITavoBuildInCommandContext *context) override;
};
