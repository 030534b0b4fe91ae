// The world draw that collects the outline of a viewport's clip entity.

#include "PvGiClipBoundaryBuilder.h"

PvGiClipBoundaryBuilder::~PvGiClipBoundaryBuilder() = default;

bool PvGiClipBoundaryBuilder::buildClipBoundary(KtGiDrawable *drawable)
{
    if (!drawable)
        return false;
    return loopCount != 0;
}
