// Facade of the operations common to planes and bounded planes.
#pragma once

#include "KtGeSurface.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3d;

/// Forwards to the planar implementation; facade arguments are passed as their implementations.
class PVGEOMETRY_EXPORT KtGePlanarEnt : public KtGeSurface
{
public:
    KtGePlanarEnt();
    KtGePlanarEnt(const KtGePlanarEnt &source);
    KtGePlanarEnt &operator=(const KtGePlanarEnt &source);

    /// The point is written even when the entity does not reach the plane (false).
    bool intersectWith(const KtGeLinearEnt3d &line, KtGePoint3d &point,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d closestPointToLinearEnt(const KtGeLinearEnt3d &line, KtGePoint3d &pointOnLine,
                                        const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d closestPointToPlanarEnt(const KtGePlanarEnt &other, KtGePoint3d &pointOnOther,
                                        const KtGeTol &tol = KtGeContext::gTol) const;
    bool isParallelTo(const KtGeLinearEnt3d &line, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isParallelTo(const KtGePlanarEnt &other, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPerpendicularTo(const KtGeLinearEnt3d &line,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPerpendicularTo(const KtGePlanarEnt &other,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool isCoplanarTo(const KtGePlanarEnt &other, const KtGeTol &tol = KtGeContext::gTol) const;
    void get(KtGePoint3d &origin, KtGeVector3d &uAxis, KtGeVector3d &vAxis) const;
    /// (origin + uAxis, origin, origin + vAxis).
    void get(KtGePoint3d &p1, KtGePoint3d &p2, KtGePoint3d &p3) const;
    KtGePoint3d pointOnPlane() const;
    /// Unit normal.
    KtGeVector3d normal() const;
    void getCoefficients(double &a, double &b, double &c, double &d) const;
    void getCoordSystem(KtGePoint3d &origin, KtGeVector3d &axis1, KtGeVector3d &axis2) const;
};
