// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the infinite plane.
#pragma once

#include "KtGePlanarEntImp.h"
#include "PvGeometryExport.h"

class KtGeBoundedPlaneImp;
class KtGeLine3dImp;
class KtGeLineSeg3dImp;

/// No fields of its own. A default plane is a copy of kXYPlane.
class PVGEOMETRY_EXPORT KtGePlaneImp : public KtGePlanarEntImp
{
public:
    KtGePlaneImp();
    KtGePlaneImp(const KtGePlaneImp &source);
    KtGePlaneImp(const KtGePoint3d &origin, const KtGeVector3d &normal);
    KtGePlaneImp(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    KtGePlaneImp(const KtGePoint3d &origin, const KtGeVector3d &uAxis, const KtGeVector3d &vAxis);
    KtGePlaneImp(double a, double b, double c, double d);
    KtGePlaneImp &operator=(const KtGePlaneImp &source);

    ~KtGePlaneImp() override;
    KtGeImpEntity3d *copy() const override;

    using KtGePlanarEntImp::intersectWith;
    // Plane operations, in slot order.
    /// False for parallel planes; otherwise the line of intersection.
    virtual bool intersectWith(const KtGePlaneImp &plane, KtGeLine3dImp &line,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePlaneImp &set(const KtGePoint3d &origin, const KtGeVector3d &normal);
    virtual KtGePlaneImp &set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    virtual KtGePlaneImp &set(double a, double b, double c, double d);
    virtual KtGePlaneImp &set(const KtGePoint3d &origin, const KtGeVector3d &uAxis,
                              const KtGeVector3d &vAxis);

    static const KtGePlaneImp kXYPlane;
    static const KtGePlaneImp kYZPlane;
    static const KtGePlaneImp kZXPlane;

private:
    struct AxesTag
    {};

    // Builds the constants without going through the default constructor, which copies one.
    KtGePlaneImp(AxesTag, const KtGeVector3d &uAxis, const KtGeVector3d &vAxis,
                 const KtGeVector3d &normal);
};
