// The AREA command object: one per run, made by its factory.
#pragma once

#include "TavoCommandStore.h"

/// AREA: measures the area and perimeter of picked points and entities. It keeps the client's
/// own doAction (5100).
class PvAreaBuildInCommand : public ITavoBuildInCommand
{
public:
    ~PvAreaBuildInCommand() override = default;

    /// Runs the measuring with the extended commands' string module current, once a drawing is
    /// open. Answers -5001 in every case; the result is in the document's AREA and PERIMETER.
    int execute(ITavoBuildInCommandContext *context) override;

    /// The measuring itself: the dialogue, then the totals into the document's AREA and
    /// PERIMETER when the run ended with 5100 or 5000 and measured something. The run's code.
    static int run(ITavoBuildInCommandContext *context);
};
