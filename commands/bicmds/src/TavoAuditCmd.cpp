#include "TavoAuditCmd.h"

int TavoAuditCmd::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
