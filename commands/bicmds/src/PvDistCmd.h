#pragma once

#include "TavoCommandStore.h"

/// DIST: measures the distance, angles and deltas between two points.
class PvDistBuildInCommand : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
