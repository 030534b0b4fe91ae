#include "PvAreaBuildInCommand.h"

#include "PvBiCmdsExResourceScope.h"
#include "TavoRtCodes.h"

int PvAreaBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    const PvBiCmdsExResourceScope texts(context);
    return RTFAILED;
}
