// Umbrella header of the colour library.
#pragma once

#include "PvBasePalette.h"
#include "PvColorBooks.h"

#include "CpvColor.h"
