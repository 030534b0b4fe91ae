// Umbrella header of the colour library.
#pragma once

#include "PvAciPalette.h"
#include "PvBasePalette.h"
#include "PvColorBooks.h"

#include "CpvColor.h"
