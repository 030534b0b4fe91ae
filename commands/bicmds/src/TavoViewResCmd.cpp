#include "TavoViewResCmd.h"

int TavoViewResCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
