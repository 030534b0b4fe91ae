// The custom controls library: include this for all of its classes.
#pragma once

#include "PvLayerUtility.h"
