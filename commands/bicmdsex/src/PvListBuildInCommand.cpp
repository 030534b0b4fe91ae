#include "PvListBuildInCommand.h"

#include "PvBiCmdsExResourceScope.h"
#include "TavoRtCodes.h"

int PvListBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    const PvBiCmdsExResourceScope texts(context);
    return RTFAILED;
}
