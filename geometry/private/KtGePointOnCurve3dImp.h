// Not public: shared by the geometry library, its tests and the libraries built on it.
// A curve and one parameter on it.
#pragma once

#include "KtGePointEnt3dImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3dImp;

/// Type id kPointOnCurve3d from every constructor. The curve is shared, never copied or freed:
/// the caller keeps it alive while the point refers to it. Copies refer to the same curve.
class PVGEOMETRY_EXPORT KtGePointOnCurve3dImp : public KtGePointEnt3dImp
{
public:
    /// No curve, parameter 0.
    KtGePointOnCurve3dImp();
    explicit KtGePointOnCurve3dImp(const KtGeCurve3dImp &curve);
    KtGePointOnCurve3dImp(const KtGeCurve3dImp &curve, double param);
    KtGePointOnCurve3dImp(const KtGePointOnCurve3dImp &source);
    KtGePointOnCurve3dImp &operator=(const KtGePointOnCurve3dImp &source);

    // Virtual operations in their fixed slot order, after those of the point-entity base.
    ~KtGePointOnCurve3dImp() override;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// point ().
    KtGePoint3d point3d() const override;

    virtual const KtGeCurve3dImp *curve() const;
    virtual double parameter() const;
    /// The curve's point at the parameter; the origin without a curve.
    virtual KtGePoint3d point() const;
    /// Stores the parameter first.
    virtual KtGePoint3d point(double param);
    /// Stores curve and parameter first.
    virtual KtGePoint3d point(const KtGeCurve3dImp &curve, double param);
    /// The order-th derivative of the curve at the parameter.
    virtual KtGeVector3d deriv(int order) const;
    virtual KtGeVector3d deriv(int order, double param);
    virtual KtGeVector3d deriv(int order, const KtGeCurve3dImp &curve, double param);
    /// False, without consulting the curve.
    virtual bool isSingular(const KtGeTol &tol = KtGeContext::gTol) const;
    /// False, res untouched.
    virtual bool curvature(double &res);
    virtual bool curvature(double param, double &res);
    virtual KtGePointOnCurve3dImp &setCurve(const KtGeCurve3dImp &curve);
    virtual KtGePointOnCurve3dImp &setParameter(double param);

private:
    const KtGeCurve3dImp *m_pCurve; // not owned, may be null
    double m_param;
};
