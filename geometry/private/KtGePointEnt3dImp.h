// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation base of the point entities.
#pragma once

#include "KtGeImpEntity3d.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

/// Adds the point query; concrete point entities supply copy, isEqualTo and point3d.
class PVGEOMETRY_EXPORT KtGePointEnt3dImp : public KtGeImpEntity3d
{
public:
    KtGePointEnt3dImp();
    KtGePointEnt3dImp(const KtGePointEnt3dImp &source);
    KtGePointEnt3dImp &operator=(const KtGePointEnt3dImp &source);

    ~KtGePointEnt3dImp() override;
    /// Own type, then the point level of this object's dimension, then the root's answer.
    bool isKindOf(KtGe::EntityId id) const override;
    using KtGeImpEntity3d::isKindOf;
    KtGeImpEntity3d *copy() const override = 0;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override = 0;
    /// Does nothing here; entities that hold their point override it.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// point3d() equals the point under the point tolerance.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual KtGePoint3d point3d() const = 0;
    virtual operator KtGePoint3d() const;
};
