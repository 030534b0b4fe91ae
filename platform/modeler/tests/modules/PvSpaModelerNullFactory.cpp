// A modeler module whose entry makes no module object: the manager must unload it and keep
// the presence flag as it was.

#include "PvSpaModelerNullTestExport.h"

class TavoSpaModeler;

extern "C" PVSPAMODELERNULLTEST_EXPORT TavoSpaModeler *createTavoSpaModeler()
{
    return nullptr;
}
