#include "TavoOpenDwgCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "TavoRtCodes.h"

int TavoOpenDwgCmd::execute(ITavoBuildInCommandContext *context)
{
    // With several documents the open dialog runs after the command has ended.
    if (context != nullptr)
        (void)context->openDrawing();
    return RTNORM;
}
