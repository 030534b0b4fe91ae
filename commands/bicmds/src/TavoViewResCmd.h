#pragma once

#include "TavoCommandStore.h"

/// VIEWRES: sets the circle zoom percent of the current viewport.
class TavoViewResCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
