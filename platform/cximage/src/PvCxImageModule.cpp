// The outside image library's stand-in as a module: its one export hands out the factory.

#include "PvCxPictureFactory.h"

extern "C" __attribute__((visibility("default"))) PvRasterImageFactory *getRasterImageFactory()
{
    static PvCxPictureFactory factory;
    return &factory;
}
