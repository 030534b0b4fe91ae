#pragma once

// The raster image loader as its callers see it: the image interface and the factory that the
// module "PvFastImage.dll" exports through getRasterImageFactory.

#include "FyilImage.h"
