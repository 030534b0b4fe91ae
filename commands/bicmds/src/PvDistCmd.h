#pragma once

#include "TavoCommandStore.h"

/// DIST: measures the distance, angles and deltas between two points.
class PvDistBuildInCommand : public ITavoBuildInCommand
{
public:
    /// Asks for two points, or a typed distance at the first prompt, and reports on the command
    /// line; a measured distance becomes the document's last distance. RTNORMAL after a report,
    /// else the status that ended a prompt (RTCANCEL for Escape).
    int execute(ITavoBuildInCommandContext *context) override;
};
