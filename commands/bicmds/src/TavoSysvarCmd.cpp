#include "TavoSysvarCmd.h"

#include "ITavoBuildInCommandContext.h"

int TavoSysvarCmd::execute(ITavoBuildInCommandContext *context)
{
    // Only the command line's system-variable lifecycle names a variable; any other run has
    // nothing to set.
    const wchar_t *name = context != nullptr ? context->getInputSystemVarName() : nullptr;
    if (name == nullptr)
        return -1;
    return context->setSysvarCommand(name);
}
