#include "PvDistCmd.h"

int PvDistBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
