// Common operations of 3D lines, rays and line segments.
#pragma once

#include "KtGeCurve3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLine3d;
class KtGePlanarEnt;
class KtGePlane;

/// Facade base of KtGeLine3d, KtGeLineSeg3d and KtGeRay3d; no data of its own.
class PVGEOMETRY_EXPORT KtGeLinearEnt3d : public KtGeCurve3d
{
public:
    KtGeLinearEnt3d();
    KtGeLinearEnt3d(const KtGeLinearEnt3d &source);
    KtGeLinearEnt3d &operator=(const KtGeLinearEnt3d &source);

    /// Parallel and coincident entities never yield a point.
    bool intersectWith(const KtGeLinearEnt3d &other, KtGePoint3d &result,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGePlanarEnt &plane, KtGePoint3d &result,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    /// The two points, one on each entity, that coincide when seen along projDir.
    bool projIntersectWith(const KtGeLinearEnt3d &other, const KtGeVector3d &projDir,
                           KtGePoint3d &pntOnThis, KtGePoint3d &pntOnOther,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    /// Answers whether the entities share a stretch; overlapLine is set to null.
    bool overlap(const KtGeLinearEnt3d &other, KtGeLinearEnt3d *&overlapLine,
                 const KtGeTol &tol = KtGeContext::gTol) const;

    using KtGeCurve3d::isOn;
    /// True when the whole carrier line lies in the plane.
    bool isOn(const KtGePlane &plane, const KtGeTol &tol = KtGeContext::gTol) const;

    bool isParallelTo(const KtGeLinearEnt3d &other, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isParallelTo(const KtGePlanarEnt &plane, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPerpendicularTo(const KtGeLinearEnt3d &other,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPerpendicularTo(const KtGePlanarEnt &plane,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool isColinearTo(const KtGeLinearEnt3d &other, const KtGeTol &tol = KtGeContext::gTol) const;

    /// The plane through point with this entity's direction as normal.
    void getPerpPlane(const KtGePoint3d &point, KtGePlane &plane) const;

    KtGePoint3d pointOnLine() const;
    /// Unit direction; the zero vector for a degenerate entity.
    KtGeVector3d direction() const;
    /// The direction vector as stored (its length is the parameter scale).
    KtGeVector3d velocity() const;
    void getLine(KtGeLine3d &line) const;

protected:
    /// Binds and owns imp.
    explicit KtGeLinearEnt3d(KtGeImpEntity3d *imp);
};
