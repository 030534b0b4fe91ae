// The file versions of solid-model data that the solid-modelling layer can write.
#include "PvSolidModelerVersion.h"

#include "PvSpaModelerMgr.h"

bool spaAcisTestAcisVer(int version)
{
    TavoSpaModeler *modeler = getSpaModelerMgr()->getTavoSpaModeler();
    return modeler && modeler->isValidSaveVersion(version);
}
