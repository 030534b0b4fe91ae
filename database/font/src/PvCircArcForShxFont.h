#pragma once

// Exact extents of a character's arc after a transform has made it elliptical.

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGeExtents3d;
class KtGeMatrix3d;

/// The arc centre + major cos t + minor sin t for t from the start parameter over the sweep.
class PvCircArcForShxFont
{
public:
    /// Normalises the start into [0, 2 pi] and the end to lie past it; swaps the axes when the
    /// minor radius is the larger.
    void set(const KtGePoint3d &center, const KtGeVector3d &majorDirection,
             const KtGeVector3d &minorDirection, double majorRadius, double minorRadius,
             double start, double end);
    void transformBy(const KtGeMatrix3d &matrix);
    /// Adds both end points and the points where a coordinate is extreme within the sweep.
    void getGeomExtents(KtGeExtents3d &extents) const;

private:
    KtGePoint3d pointAt(double parameter) const;

    KtGePoint3d m_center;
    KtGeVector3d m_major;
    KtGeVector3d m_minor;
    double m_start = 0.0;
    double m_sweep = 0.0;
};
