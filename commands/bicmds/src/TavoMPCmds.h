#pragma once

#include "TavoCommandStore.h"

/// OSNAP: sets the running object snaps and tracking in the drafting-settings dialog.
class TavoOsnapCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
