#pragma once

#include "TavoCommandStore.h"

/// OPEN: opens a drawing through the open dialog.
class TavoOpenDwgCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
