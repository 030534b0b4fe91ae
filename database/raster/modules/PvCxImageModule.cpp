// The common image library module: pictures of component type 1.

#include "PvDbGdalImage.h"

extern "C" __attribute__((visibility("default"))) PvDbRasterImageFactory *getRasterImageFactory()
{
    static CGDALFactory factory(1);
    return &factory;
}
