// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of 2D and 3D cubic spline curves.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt3dImp.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3dImp;

/// Keeps the definition it is given (fit points, end derivatives or one first derivative per
/// fit point, knots, the periodic flag) so that it can be filed and compared; it interpolates
/// nothing, so the geometry queries of the spline base see no control points.
class PVGEOMETRY_EXPORT KtGeCubicSplineCurve3dImp : public KtGeSplineEnt3dImp
{
public:
    KtGeCubicSplineCurve3dImp();
    KtGeCubicSplineCurve3dImp(const KtArray<KtGePoint3d> &fitPoints, const KtGeTol &tol);
    KtGeCubicSplineCurve3dImp(const KtArray<KtGePoint3d> &fitPoints, const KtGeVector3d &startDeriv,
                              const KtGeVector3d &endDeriv, const KtGeTol &tol);
    /// The curve is not kept: there is no interpolation to feed it to.
    KtGeCubicSplineCurve3dImp(const KtGeCurve3dImp &curve, double epsilon);
    /// One first derivative per fit point, kept as given; firstDerivAt answers the stored ones.
    KtGeCubicSplineCurve3dImp(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &fitPoints,
                              const KtArray<KtGeVector3d> &firstDerivs, bool isPeriodic);
    KtGeCubicSplineCurve3dImp(const KtGeCubicSplineCurve3dImp &source);
    KtGeCubicSplineCurve3dImp &operator=(const KtGeCubicSplineCurve3dImp &source);

    ~KtGeCubicSplineCurve3dImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Transforms the fit points and the derivatives with the spline data.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// Also reverses and negates the derivatives at the fit points.
    KtGeCurve3dImp &reverseParam() override;
    /// Same type, fit points within tol, derivatives, knots and the periodic flag equal.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;

    // Appended in this order.
    virtual int numFitPoints() const;
    /// The origin for a bad index.
    virtual KtGePoint3d fitPointAt(int index) const;
    /// Ignored for a bad index.
    virtual KtGeCubicSplineCurve3dImp &setFitPointAt(int index, const KtGePoint3d &point);
    /// The stored derivative at fit point index (the end derivatives at the two ends when
    /// only those were given); the zero vector otherwise.
    virtual KtGeVector3d firstDerivAt(int index) const;
    /// Ignored for a bad index.
    virtual KtGeCubicSplineCurve3dImp &setFirstDerivAt(int index, const KtGeVector3d &deriv);

    bool isPeriodicFlagSet() const;

private:
    KtArray<KtGeVector3d> m_firstDerivs; // one per fit point, or empty
};
