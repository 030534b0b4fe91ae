#include "PvAreaBuildInCommand.h"

#include "PvBiCmdsExResourceScope.h"
#include "TavoRtCodes.h"

#include "OrelCommonServices.h"

int PvAreaBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    const PvBiCmdsExResourceScope texts(context);
    if (!isWindowOpen(context))
        return RTFAILED; // the user was told why
    // The measuring's state machine is not built yet.
    return RTFAILED;
}
