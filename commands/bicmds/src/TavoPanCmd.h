#pragma once

#include "TavoCommandStore.h"

/// PAN: moves the view of the current viewport, in real time or by two points.
class TavoPanCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
