#include "TavoDxfinCmd.h"

int TavoDxfinCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
