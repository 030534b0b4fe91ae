// A 2D curve together with one parameter on it.
#pragma once

#include "KtGePointEnt2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;

/// Type id kPointOnCurve2d; runs on the 3D point-on-curve implementation with z = 0. The curve
/// is shared, never copied or freed: the caller keeps it alive while the point refers to it.
class PVGEOMETRY_EXPORT KtGePointOnCurve2d : public KtGePointEnt2d
{
public:
    /// No curve, parameter 0.
    KtGePointOnCurve2d();
    explicit KtGePointOnCurve2d(const KtGeCurve2d &curve);
    KtGePointOnCurve2d(const KtGeCurve2d &curve, double param);
    KtGePointOnCurve2d(const KtGePointOnCurve2d &source);
    KtGePointOnCurve2d &operator=(const KtGePointOnCurve2d &source);

    /// Always null: the facade does not hand out the curve it refers to.
    const KtGeCurve2d *curve() const;
    double parameter() const;
    /// The curve's point at the parameter; the origin without a curve.
    KtGePoint2d point() const;
    KtGePoint2d point(double param);
    KtGePoint2d point(const KtGeCurve2d &curve, double param);
    /// The order-th derivative (order at least 1) at the parameter; zero without a curve.
    KtGeVector2d deriv(int order) const;
    KtGeVector2d deriv(int order, double param);
    KtGeVector2d deriv(int order, const KtGeCurve2d &curve, double param);
    /// False.
    bool isSingular(const KtGeTol &tol = KtGeContext::gTol) const;
    /// False, res untouched.
    bool curvature(double &res);
    bool curvature(double param, double &res);
    KtGePointOnCurve2d &setCurve(const KtGeCurve2d &curve);
    KtGePointOnCurve2d &setParameter(double param);
};
