#include "PvAreaBuildInCommand.h"

#include "PvBiCmdsExResourceScope.h"
#include "TavoRtCodes.h"

#include "AreaParameters.h"
#include "AreaStates.h"
#include "OrelCommonServices.h"

int PvAreaBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    // The string module is popped again however the run ends.
    const PvBiCmdsExResourceScope texts(context);
    if (!isWindowOpen(context))
        return RTFAILED; // the user was told why
    run(context);
    return RTFAILED;
}

int PvAreaBuildInCommand::run(ITavoBuildInCommandContext *context)
{
    PvAreaGUI gui;
    AreaParameters result;
    const int code = gui.Invoke(context);
    gui.GetParams(result);
    (void)areaStoreTotals(context, code, result);
    return code;
}
