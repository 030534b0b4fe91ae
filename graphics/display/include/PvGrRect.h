#pragma once

// Parallelograms of four corners, bounded in the plane.

#include "KtGeExtents2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"

class PvGrRect2d;

/// Four corners in the order corner, corner plus u, corner plus v, corner plus u plus v.
class PVGRAPHICS_EXPORT PvGrRect3d
{
public:
    PvGrRect3d() = default;
    PvGrRect3d(const KtGePoint3d &corner, const KtGeVector3d &u, const KtGeVector3d &v);

    /// Adds x and y of the four corners in order; empty extents take the first corner.
    void extents(KtGeExtents2d &ext) const;
    /// Transforms the four corners as points.
    void transformBy(const KtGeMatrix3d &matrix);
    /// Writes x and y of the four corners.
    void to2d(PvGrRect2d &out) const;

    KtGePoint3d corners[4];
};

/// The plane form of PvGrRect3d, with its corners in the same order.
class PVGRAPHICS_EXPORT PvGrRect2d
{
public:
    /// Adds the four corners in order; empty extents take the first corner.
    void extents(KtGeExtents2d &ext) const;
    /// Transforms the four corners as points.
    void transformBy(const KtGeMatrix2d &matrix);

    KtGePoint2d corners[4];
};
