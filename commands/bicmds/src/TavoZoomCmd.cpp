#include "TavoZoomCmd.h"

int TavoZoomCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
