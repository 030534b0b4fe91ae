#include "Tavo3dOrbitCmd.h"

int Tavo3dOrbitCommand::execute(ITavoBuildInCommandContext *)
{
    return 0;
}
