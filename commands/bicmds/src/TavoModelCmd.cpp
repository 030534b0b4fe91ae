#include "TavoModelCmd.h"

int TavoModelCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
