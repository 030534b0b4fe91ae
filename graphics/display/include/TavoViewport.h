// The application's viewport, as the graphics system asks it for world coordinates and its UCS,
// and the application settings and helpers that the graphics glue hands to the graphics module.
#pragma once

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGraphicsExport.h"

class KtGeExtents3d;
class KtGeMatrix3d;

/// The viewport of the application's view. Only what the graphics system reads is declared
/// here; the viewport itself belongs to the application layer.
class TavoViewport
{
public:
    virtual ~TavoViewport() = default;
    /// Converts count points from the viewport's selection coordinates to world coordinates
    /// into out (count points).
    virtual void rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const = 0;

    /// The viewport's current UCS; the world system here.
    virtual void getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                        KtGeVector3d &zAxis) const
    {
        origin = KtGePoint3d::kOrigin;
        xAxis = KtGeVector3d::kXAxis;
        yAxis = KtGeVector3d::kYAxis;
        zAxis = KtGeVector3d::kZAxis;
    }
};

/// The background colour of model space (true) or of layouts (false) as 0x00BBGGRR, as the
/// application last set it; black for model space and white for layouts until then.
PVGRAPHICS_EXPORT unsigned int getBKGColor(bool modelSpace);
/// Sets what getBKGColor answers; the application calls it when its display options change.
PVGRAPHICS_EXPORT void setBKGColor(bool modelSpace, unsigned int color);

/// The box of the eight corners of extents transformed by matrix, into out. False, out
/// untouched, when extents is not a valid box or a corner does not transform to a finite point.
PVGRAPHICS_EXPORT bool transformExtents(const KtGeExtents3d &extents, const KtGeMatrix3d &matrix,
                                        KtGeExtents3d &out);
