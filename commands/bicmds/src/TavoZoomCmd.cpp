#include "TavoZoomCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "PvZoomUtil.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoSelectSet.h"

int TavoZoomCmd::execute(ITavoBuildInCommandContext *context)
{
    // The scope goes last, so the texts stay this module's until the zoom utility is gone.
    PvBiCmdsResourceScope strings(context);
    PvZoomUtil zoom(context);
    zoom.doZoomCmd();
    // The view changed around the pickfirst objects; they are not kept for the next command.
    if (TavoSelectSet *pickfirst = context ? context->getPickFirstSelectionSet() : nullptr)
        pickfirst->clear();
    return 0;
}
