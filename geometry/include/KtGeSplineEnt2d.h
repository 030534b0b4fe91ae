// Facade base of 2D spline-like curves.
#pragma once

#include "KtGeContext.h"
#include "KtGeCurve2d.h"
#include "KtGePoint2d.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;

/// Spline queries forwarded to the 3D implementation; points go in with z = 0 and come out
/// without z. Indexed access with a bad index reads 0 or the origin and writes nothing.
class PVGEOMETRY_EXPORT KtGeSplineEnt2d : public KtGeCurve2d
{
public:
    /// No implementation.
    KtGeSplineEnt2d();
    KtGeSplineEnt2d(const KtGeSplineEnt2d &source);

    bool isRational() const;
    int degree() const;
    int order() const;
    int numKnots() const;
    const KtGeKnotVector &knots() const;
    int numControlPoints() const;
    int continuityAtKnot(int index, const KtGeTol &tol = KtGeContext::gTol) const;
    double startParam() const;
    double endParam() const;
    KtGePoint2d startPoint() const;
    KtGePoint2d endPoint() const;
    bool hasFitData() const;
    double knotAt(int index) const;
    KtGeSplineEnt2d &setKnotAt(int index, double value);
    KtGePoint2d controlPointAt(int index) const;
    KtGeSplineEnt2d &setControlPointAt(int index, const KtGePoint2d &point);

    KtGeSplineEnt2d &operator=(const KtGeSplineEnt2d &source);
};
