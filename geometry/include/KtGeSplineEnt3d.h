// Facade base of 3D spline-like curves.
#pragma once

#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;

/// Spline queries forwarded to the implementation. Indexed access with an index outside the
/// stored knots or control points reads 0 or the origin and writes nothing.
class PVGEOMETRY_EXPORT KtGeSplineEnt3d : public KtGeCurve3d
{
public:
    /// No implementation.
    KtGeSplineEnt3d();
    KtGeSplineEnt3d(const KtGeSplineEnt3d &source);

    bool isRational() const;
    int degree() const;
    int order() const;
    int numKnots() const;
    const KtGeKnotVector &knots() const;
    int numControlPoints() const;
    int continuityAtKnot(int index, const KtGeTol &tol = KtGeContext::gTol) const;
    double startParam() const;
    double endParam() const;
    KtGePoint3d startPoint() const;
    KtGePoint3d endPoint() const;
    bool hasFitData() const;
    double knotAt(int index) const;
    KtGeSplineEnt3d &setKnotAt(int index, double value);
    KtGePoint3d controlPointAt(int index) const;
    KtGeSplineEnt3d &setControlPointAt(int index, const KtGePoint3d &point);

    KtGeSplineEnt3d &operator=(const KtGeSplineEnt3d &source);
};
