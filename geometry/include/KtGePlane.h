// The infinite plane.
#pragma once

#include "KtGePlanarEnt.h"
#include "PvGeometryExport.h"

class KtGeBoundedPlane;
class KtGeLine3d;
class KtGeLineSeg3d;

/// Type id kPlane. Setters keep the envelope; a default plane is the XY plane.
class PVGEOMETRY_EXPORT KtGePlane : public KtGePlanarEnt
{
public:
    KtGePlane();
    KtGePlane(const KtGePlane &source);
    /// The unit normal is stored; the v axis has the length of the given normal.
    KtGePlane(const KtGePoint3d &origin, const KtGeVector3d &normal);
    /// Origin p2, axes p1 - p2 and p3 - p2.
    KtGePlane(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    KtGePlane(const KtGePoint3d &origin, const KtGeVector3d &uAxis, const KtGeVector3d &vAxis);
    /// a x + b y + c z + d = 0; the origin is the plane's point nearest the world origin.
    KtGePlane(double a, double b, double c, double d);
    KtGePlane &operator=(const KtGePlane &source);

    KtGePlane &set(const KtGePoint3d &origin, const KtGeVector3d &normal);
    KtGePlane &set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    KtGePlane &set(double a, double b, double c, double d);
    KtGePlane &set(const KtGePoint3d &origin, const KtGeVector3d &uAxis, const KtGeVector3d &vAxis);

    double signedDistanceTo(const KtGePoint3d &point) const;

    using KtGePlanarEnt::intersectWith;
    /// False for parallel planes.
    bool intersectWith(const KtGePlane &plane, KtGeLine3d &line,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    /// The unbounded line of intersection, not clipped to the bounded plane.
    bool intersectWith(const KtGeBoundedPlane &plane, KtGeLineSeg3d &segment,
                       const KtGeTol &tol = KtGeContext::gTol) const;

    static const KtGePlane kXYPlane;
    static const KtGePlane kYZPlane;
    static const KtGePlane kZXPlane;
};
