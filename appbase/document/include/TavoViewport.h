// The viewport the user works in, as far as the system variables reach it.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

/// A viewport of a document with the user coordinate system it shows. The conversions here
/// keep points unchanged; a viewport that shows another coordinate system overrides them.
class PVAPPBASE_EXPORT TavoViewport
{
public:
    virtual ~TavoViewport();
    /// point, given in world coordinates, in the viewport's user coordinates.
    virtual KtGePoint3d wcs2ucs(const KtGePoint3d &point) const;
    /// point, given in the viewport's user coordinates, in world coordinates.
    virtual KtGePoint3d ucs2wcs(const KtGePoint3d &point) const;
};
