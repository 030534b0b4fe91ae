// The extended command module: the state framework its commands are built of, the selection
// request, the command services and the measurement extensions of the entity classes.
#pragma once

#include "PvBiCmdsExApi.h"
#include "PvBiCmdsExServices.h"
