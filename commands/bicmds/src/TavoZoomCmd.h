#pragma once

#include "TavoCommandStore.h"

/// ZOOM: changes the view of the current viewport by scale, window, extents and the other options.
class TavoZoomCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
