#pragma once

#include "TavoCommandStore.h"

/// RECOVER: opens a drawing in recovery mode.
class TavoRecoverCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
