#include "TavoSysvarCmd.h"

int TavoSysvarCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
