// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the ray.
#pragma once

#include "KtGeLinearEnt3dImp.h"
#include "PvGeometryExport.h"

/// A half-line from P along V: parameter 0 at P, the interval [0, +inf) whatever is stored.
class PVGEOMETRY_EXPORT KtGeRay3dImp : public KtGeLinearEnt3dImp
{
public:
    KtGeRay3dImp();
    KtGeRay3dImp(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeRay3dImp(const KtGePoint3d &p0, const KtGePoint3d &p1);
    KtGeRay3dImp(const KtGeRay3dImp &source);
    KtGeRay3dImp &operator=(const KtGeRay3dImp &source);

    ~KtGeRay3dImp() override;
    KtGeImpEntity3d *copy() const override;
    using KtGeLinearEnt3dImp::isOn;
    /// On the carrier and not behind P.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeLinearEnt3dImp::getInterval;
    void getInterval(KtGeInterval &range) const override;
    /// A new KtGeRay3d facade (caller owns it), or null for a direction parallel to the plane.
    KtGeEntity3d *project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;

    // Appended operations, in slot order.
    virtual KtGeRay3dImp &set(const KtGePoint3d &point, const KtGeVector3d &vector);
    virtual KtGeRay3dImp &set(const KtGePoint3d &p0, const KtGePoint3d &p1);
};
