#pragma once

#include "TavoCommandStore.h"

/// OSNAP: sets the running object snaps and tracking in the drafting-settings dialog.
class TavoOsnapCmd : public ITavoBuildInCommand
{
public:
    /// Shows the dialog modally; OK writes OSMODE and AUTOSNAP, Cancel nothing. Always 0.
    int execute(ITavoBuildInCommandContext *context) override;
};
