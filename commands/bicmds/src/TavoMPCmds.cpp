#include "TavoMPCmds.h"

int TavoOsnapCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
