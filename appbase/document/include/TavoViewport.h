// The viewport the user works in, as far as the system variables reach it.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"

class PvGsViewImpl;

/// A viewport of a document with the user coordinate system it shows. The conversions here
/// keep points unchanged and the UCS is the world system; a viewport that shows another
/// coordinate system overrides them.
class PVAPPBASE_EXPORT TavoViewport
{
public:
    virtual ~TavoViewport();
    /// The graphics-system view of the viewport; null (the default) while it has none.
    virtual PvGsViewImpl *gsView() const;
    /// The viewport's UCS: its origin and axes in world coordinates.
    virtual void getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                        KtGeVector3d &zAxis) const;
    /// point, given in world coordinates, in the viewport's user coordinates.
    virtual KtGePoint3d wcs2ucs(const KtGePoint3d &point) const;
    /// vector, given in world coordinates, in the viewport's user coordinates.
    virtual KtGeVector3d wcs2ucs(const KtGeVector3d &vector) const;
    /// point, given in the viewport's user coordinates, in world coordinates.
    virtual KtGePoint3d ucs2wcs(const KtGePoint3d &point) const;
    /// The user point of point of the display system, into out; (x, y, 0) here.
    virtual void dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const;
    /// point, given in the view's virtual-screen coordinates, in user coordinates.
    virtual KtGePoint3d vscs2ucs(const KtGePoint3d &point) const;
};
