// The custom controls library: include this for all of its classes.
#pragma once

#include "PvLayerModel.h"
#include "PvLayerUtility.h"
