// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the parallelogram patch: a planar entity bounded to [0, 1] x [0, 1].
#pragma once

#include "KtGePlanarEntImp.h"
#include "PvGeometryExport.h"

class KtGeLine3dImp;
class KtGeLineSeg3dImp;
class KtGePlaneImp;

/// Corners origin, origin + uAxis, origin + vAxis, origin + uAxis + vAxis. The default object
/// keeps the planar defaults (zero vectors, unbounded envelope).
class PVGEOMETRY_EXPORT KtGeBoundedPlaneImp : public KtGePlanarEntImp
{
public:
    KtGeBoundedPlaneImp();
    KtGeBoundedPlaneImp(const KtGeBoundedPlaneImp &source);
    KtGeBoundedPlaneImp(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                        const KtGeVector3d &vAxis);
    /// Origin p2, edges p1 - p2 and p3 - p2.
    KtGeBoundedPlaneImp(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    KtGeBoundedPlaneImp &operator=(const KtGeBoundedPlaneImp &source);

    ~KtGeBoundedPlaneImp() override;
    KtGeImpEntity3d *copy() const override;

    /// The envelopes stay as they are.
    virtual KtGeBoundedPlaneImp &set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                                     const KtGeVector3d &vAxis);
    virtual KtGeBoundedPlaneImp &set(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                     const KtGePoint3d &p3);
};
