// Facade of 3D cubic spline curves.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGeKnotVector;

/// An interpolating spline definition: fit points with optional end derivatives, or knots with
/// one first derivative per fit point. The definition is kept and compared, not interpolated.
class PVGEOMETRY_EXPORT KtGeCubicSplineCurve3d : public KtGeSplineEnt3d
{
public:
    KtGeCubicSplineCurve3d();
    KtGeCubicSplineCurve3d(const KtGeCubicSplineCurve3d &source);
    explicit KtGeCubicSplineCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                    const KtGeTol &tol = KtGeContext::gTol);
    KtGeCubicSplineCurve3d(const KtArray<KtGePoint3d> &fitPoints, const KtGeVector3d &startDeriv,
                           const KtGeVector3d &endDeriv, const KtGeTol &tol = KtGeContext::gTol);
    KtGeCubicSplineCurve3d(const KtGeCurve3d &curve, double epsilon = KtGeContext::gTol.pointTol());
    KtGeCubicSplineCurve3d(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &fitPoints,
                           const KtArray<KtGeVector3d> &firstDerivs, bool isPeriodic = false);

    /// The periodic flag of the definition.
    bool isPeriodic() const;
    using KtGeCurve3d::isPeriodic;
    int numFitPoints() const;
    KtGePoint3d fitPointAt(int index) const;
    KtGeCubicSplineCurve3d &setFitPointAt(int index, const KtGePoint3d &point);
    KtGeVector3d firstDerivAt(int index) const;
    KtGeCubicSplineCurve3d &setFirstDerivAt(int index, const KtGeVector3d &deriv);

    KtGeCubicSplineCurve3d &operator=(const KtGeCubicSplineCurve3d &source);
};
