#pragma once

#include "TavoCommandStore.h"

/// 3DORBIT: orbits the view around the centre of the preselected objects or of the view.
class Tavo3dOrbitCommand : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *context) override;
};
