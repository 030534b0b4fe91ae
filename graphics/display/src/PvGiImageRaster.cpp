// The reference count of a cached image raster.

#include "PvGiImageRaster.h"

PvGiImageRaster::~PvGiImageRaster() = default;

void PvGiImageRaster::addRef()
{
    ++m_references;
}

void PvGiImageRaster::release()
{
    if (m_references > 0)
        --m_references;
}
