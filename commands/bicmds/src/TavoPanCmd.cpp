#include "TavoPanCmd.h"

#include "PvPanUtil.h"
#include "TavoBuildInCmdsResUtil.h"

int TavoPanCmd::execute(ITavoBuildInCommandContext *context)
{
    // The command's texts come from its own string module until the run ends, also when an
    // exception leaves it.
    PvBiCmdsResourceScope texts(context);
    PvPanUtil pan(context);
    pan.doPanCmd();
    return 0;
}
