#include "TavoOpenDwgCmd.h"

int TavoOpenDwgCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
