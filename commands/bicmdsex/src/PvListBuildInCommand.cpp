#include "PvListBuildInCommand.h"

#include "PvBiCmdsExResourceScope.h"
#include "TavoRtCodes.h"

#include "OrelCommonServices.h"

int PvListBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    const PvBiCmdsExResourceScope texts(context);
    if (!isWindowOpen(context) || !isTransparent(context))
        return RTFAILED; // the user was told why
    // The listing's state machine is not built yet.
    return RTFAILED;
}
