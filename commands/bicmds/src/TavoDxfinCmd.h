#pragma once

#include "TavoCommandStore.h"

/// DXFIN: opens a drawing with the open dialog set to DXF files.
class TavoDxfinCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
