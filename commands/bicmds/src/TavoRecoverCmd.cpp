#include "TavoRecoverCmd.h"

int TavoRecoverCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
