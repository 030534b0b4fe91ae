#pragma once

#include "TavoCommandStore.h"

/// AUDIT: checks the current drawing, fixing what it finds when the user asks, with a log.
class TavoAuditCmd : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
