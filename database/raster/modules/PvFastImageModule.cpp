// The raster image loader module: pictures of component type 0.

#include "PvDbGdalImage.h"

extern "C" __attribute__((visibility("default"))) PvDbRasterImageFactory *getRasterImageFactory()
{
    static CGDALFactory factory(0);
    return &factory;
}
