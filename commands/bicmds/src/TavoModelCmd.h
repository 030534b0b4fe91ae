#pragma once

#include "TavoCommandStore.h"

/// MODEL: makes the model tab current.
class TavoModelCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
