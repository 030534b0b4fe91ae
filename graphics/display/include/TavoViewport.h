// The application's viewport, as the graphics system asks it for world coordinates.
#pragma once

#include "KtGePoint3d.h"

/// The viewport of the application's view. Only the conversion that selections need is
/// declared here; the viewport itself belongs to the application layer.
class TavoViewport
{
public:
    virtual ~TavoViewport() = default;
    /// Converts count points from the viewport's selection coordinates to world coordinates
    /// into out (count points).
    virtual void rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const = 0;
};
