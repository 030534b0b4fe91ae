// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of positions.
#pragma once

#include "KtGePointEnt3dImp.h"
#include "PvGeometryExport.h"

/// One stored point, the origin by default; serves KtGePosition3d and KtGePosition2d.
class PVGEOMETRY_EXPORT KtGePosition3dImp : public KtGePointEnt3dImp
{
public:
    KtGePosition3dImp();
    explicit KtGePosition3dImp(const KtGePoint3d &point);
    KtGePosition3dImp(double x, double y, double z);
    KtGePosition3dImp(const KtGePosition3dImp &source);
    KtGePosition3dImp &operator=(const KtGePosition3dImp &source);

    ~KtGePosition3dImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type and points equal under tol.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Moves the stored point.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    KtGePoint3d point3d() const override;

    virtual KtGePosition3dImp &set(const KtGePoint3d &point);
    virtual KtGePosition3dImp &set(double x, double y, double z);

private:
    KtGePoint3d m_point;
};
