// The entry of the raster image loader.

#include "PvFastImageModule.h"
