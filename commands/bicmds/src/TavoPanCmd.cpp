#include "TavoPanCmd.h"

int TavoPanCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
