// The parallelogram patch spanned by an origin and two edges.
#pragma once

#include "KtGePlanarEnt.h"
#include "PvGeometryExport.h"

class KtGeLineSeg3d;
class KtGePlane;

/// Type id kBoundedPlane; parameters run over [0, 1] in both directions.
class PVGEOMETRY_EXPORT KtGeBoundedPlane : public KtGePlanarEnt
{
public:
    /// Zero axes and an unbounded envelope.
    KtGeBoundedPlane();
    KtGeBoundedPlane(const KtGeBoundedPlane &source);
    KtGeBoundedPlane(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                     const KtGeVector3d &vAxis);
    /// Origin p2, edges p1 - p2 and p3 - p2.
    KtGeBoundedPlane(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    KtGeBoundedPlane &operator=(const KtGeBoundedPlane &source);

    /// The envelope stays as it is.
    KtGeBoundedPlane &set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                          const KtGeVector3d &vAxis);
    KtGeBoundedPlane &set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);

    using KtGePlanarEnt::intersectWith;
    /// Neither result is clipped to the patches.
    bool intersectWith(const KtGePlane &plane, KtGeLineSeg3d &segment,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGeBoundedPlane &plane, KtGeLineSeg3d &segment,
                       const KtGeTol &tol = KtGeContext::gTol) const;
};
