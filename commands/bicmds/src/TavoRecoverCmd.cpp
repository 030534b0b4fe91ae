#include "TavoRecoverCmd.h"

#include "TavoBuildInCmdsResUtil.h"
#include "TavoCmdDemandLoader.h"
#include "TavoCommandGlobal.h"
#include "TavoPromptStatus.h"

int TavoRecoverCmd::execute(ITavoBuildInCommandContext *context)
{
    PvBiCmdsResourceScope texts(context);
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    TavoCmdDemandLoader *loader = globals->demandLoader();
    // The opening that OPEN starts reads the request and ends it when it is over, also when
    // the user chose no file or a drawing that is no DXF file; OPEN may leave that opening to
    // the main window, after this command.
    globals->setIsRecovering(1);
    int result = -1;
    const bool found = loader && loader->executeCommand(L"OPEN", context, &result);
    // No opening follows: a request left behind would recover whichever DXF file comes next.
    if (!found || result == -1)
        globals->setIsRecovering(0);
    return found ? result : Tavo::RTFAILED;
}
