// Facade of 2D cubic spline curves.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGeSplineEnt2d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;
class KtGeKnotVector;

/// An interpolating spline definition: fit points with optional end derivatives, or knots with
/// one first derivative per fit point. The definition is kept and compared, not interpolated.
class PVGEOMETRY_EXPORT KtGeCubicSplineCurve2d : public KtGeSplineEnt2d
{
public:
    KtGeCubicSplineCurve2d();
    KtGeCubicSplineCurve2d(const KtGeCubicSplineCurve2d &source);
    explicit KtGeCubicSplineCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                    const KtGeTol &tol = KtGeContext::gTol);
    KtGeCubicSplineCurve2d(const KtArray<KtGePoint2d> &fitPoints, const KtGeVector2d &startDeriv,
                           const KtGeVector2d &endDeriv, const KtGeTol &tol = KtGeContext::gTol);
    KtGeCubicSplineCurve2d(const KtGeCurve2d &curve, double epsilon = KtGeContext::gTol.pointTol());
    KtGeCubicSplineCurve2d(const KtGeKnotVector &knots, const KtArray<KtGePoint2d> &fitPoints,
                           const KtArray<KtGeVector2d> &firstDerivs, bool isPeriodic = false);

    /// The periodic flag of the definition.
    bool isPeriodic() const;
    using KtGeCurve2d::isPeriodic;
    int numFitPoints() const;
    KtGePoint2d fitPointAt(int index) const;
    KtGeCubicSplineCurve2d &setFitPointAt(int index, const KtGePoint2d &point);
    KtGeVector2d firstDerivAt(int index) const;
    KtGeCubicSplineCurve2d &setFirstDerivAt(int index, const KtGeVector2d &deriv);

    KtGeCubicSplineCurve2d &operator=(const KtGeCubicSplineCurve2d &source);
};
