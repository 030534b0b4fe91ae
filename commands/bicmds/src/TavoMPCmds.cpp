#include "TavoMPCmds.h"

#include "TavoBuildInCmdsResUtil.h"
#include "TavoOsnapCmd_mp.h"

int TavoOsnapCmd::execute(ITavoBuildInCommandContext *context)
{
    // The dialog's labels are its own; the switch keeps the text protocol every command follows.
    const PvBiCmdsResourceScope strings(context);
    PvDSettingsDialog dialog(nullptr);
    (void)dialog.exec();
    return 0;
}
