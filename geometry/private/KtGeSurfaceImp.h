// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation base of every surface.
#pragma once

#include "KtArray.h"
#include "KtGeImpEntity3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3dImp;
class KtGeInterval;
class KtGePointOnSurfaceImp;

/// A map from a parameter pair (u, v) to a point. Adds only the normal-reversed flag.
class PVGEOMETRY_EXPORT KtGeSurfaceImp : public KtGeImpEntity3d
{
public:
    KtGeSurfaceImp();
    KtGeSurfaceImp(const KtGeSurfaceImp &source);
    KtGeSurfaceImp &operator=(const KtGeSurfaceImp &source);

    // Virtual operations in their fixed slot order; derived surfaces append theirs.
    ~KtGeSurfaceImp() override;
    /// The own type, else the root's answer; surfaces have no level id.
    bool isKindOf(KtGe::EntityId id) const override;
    using KtGeImpEntity3d::isKindOf;
    KtGeImpEntity3d *copy() const override = 0;
    /// Same type and same normal-reversed flag; the tolerance is not used.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Does nothing here.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual KtGePoint2d paramOf(const KtGePoint3d &point,
                                const KtGeTol &tol = KtGeContext::gTol) const;
    /// False here, param untouched.
    virtual bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
                      const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d closestPointTo(const KtGePoint3d &point,
                                       const KtGeTol &tol = KtGeContext::gTol) const;
    /// Does nothing here.
    virtual void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    virtual double distanceTo(const KtGePoint3d &point,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isNormalReversed() const;
    virtual KtGeSurfaceImp &reverseNormal();
    virtual void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const = 0;
    virtual bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d evalPoint(const KtGePoint2d &param) const = 0;
    virtual KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                                  KtArray<KtGeVector3d> &derivatives) const;
    /// The origin here; derivatives and normal untouched.
    virtual KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                                  KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const;
    /// Always true.
    virtual bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                         const KtGeTol &tol = KtGeContext::gTol) const;
    /// 0 here, nothing written.
    virtual int boundary(KtArray<KtGeCurve3dImp *> &curves) const;

    /// The nearest of the closest points on up to four curves (null entries skipped); among
    /// equally near curves the earlier wins. The origin when all four are null.
    static KtGePoint3d closestPointToBoundary(const KtGePoint3d &point,
                                              KtGeCurve3dImp *const curves[4],
                                              const KtGeTol &tol = KtGeContext::gTol);

protected:
    bool m_bNormalReversed;
};
