// A 3D curve together with one parameter on it.
#pragma once

#include "KtGePointEnt3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;

/// Type id kPointOnCurve3d. The curve is shared, never copied or freed: the caller keeps it
/// alive while the point refers to it.
class PVGEOMETRY_EXPORT KtGePointOnCurve3d : public KtGePointEnt3d
{
public:
    /// No curve, parameter 0.
    KtGePointOnCurve3d();
    explicit KtGePointOnCurve3d(const KtGeCurve3d &curve);
    KtGePointOnCurve3d(const KtGeCurve3d &curve, double param);
    KtGePointOnCurve3d(const KtGePointOnCurve3d &source);
    KtGePointOnCurve3d &operator=(const KtGePointOnCurve3d &source);

    /// Always null: the facade does not hand out the curve it refers to.
    const KtGeCurve3d *curve() const;
    double parameter() const;
    /// The curve's point at the parameter; the origin without a curve.
    KtGePoint3d point() const;
    /// Stores the parameter first.
    KtGePoint3d point(double param);
    /// Stores curve and parameter first.
    KtGePoint3d point(const KtGeCurve3d &curve, double param);
    /// The order-th derivative (order at least 1) at the parameter; zero without a curve.
    KtGeVector3d deriv(int order) const;
    KtGeVector3d deriv(int order, double param);
    KtGeVector3d deriv(int order, const KtGeCurve3d &curve, double param);
    /// False.
    bool isSingular(const KtGeTol &tol = KtGeContext::gTol) const;
    /// False, res untouched.
    bool curvature(double &res);
    bool curvature(double param, double &res);
    KtGePointOnCurve3d &setCurve(const KtGeCurve3d &curve);
    KtGePointOnCurve3d &setParameter(double param);
};
