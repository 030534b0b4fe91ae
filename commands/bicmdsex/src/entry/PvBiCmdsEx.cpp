// The extended command module's entry: what the loader asks for by name, and the application
// object it hands out, ready as soon as the library is loaded.
#include "PvBiCmdsEx.h"

#include "PvBiCmdsExCommandApp.h"

PvBiCmdsExCommandApp theStateCmdApp;

ITavoCmdApplication *GetTavoCmdApplication()
{
    return &theStateCmdApp;
}
