#pragma once

#include "TavoCommandStore.h"

/// SYSTEMVAR: shows and changes the system variable whose name the command line typed.
class TavoSysvarCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
