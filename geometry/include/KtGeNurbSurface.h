// Facade of NURBS surfaces.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeSurface.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;
class KtGeNurbCurve3d;

/// Type id kNurbSurface. A tensor-product B-spline surface, rational when weights are given, of
/// independent degrees in u and v. Control points and weights are listed with the v index running
/// fastest: loc(i, j) is the position of the point with u index i and v index j.
///
/// Each direction has a property word: 1 open, 2 closed, 4 periodic, 8 rational (the weights vary
/// along it), 16 no pole, 32 pole at the lower end only, 64 at the upper end only, 128 at both.
///
/// A surface without a definition answers 0, false, empty arrays, unbounded envelopes and the
/// origin. Nothing reports errors or throws. Queries update caches inside the object, so one
/// surface must not be used from two threads at once.
class PVGEOMETRY_EXPORT KtGeNurbSurface : public KtGeSurface
{
public:
    /// No definition.
    KtGeNurbSurface();
    /// Runs set with the arguments.
    KtGeNurbSurface(int degreeInU, int degreeInV, int propsInU, int propsInV,
                    int numControlPointsInU, int numControlPointsInV,
                    const KtGePoint3d controlPoints[], const double weights[],
                    const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                    const KtGeTol &tol = KtGeContext::gTol);
    /// Owns a deep copy of the source's implementation.
    KtGeNurbSurface(const KtGeNurbSurface &source);
    KtGeNurbSurface &operator=(const KtGeNurbSurface &source);

    /// True for a weighted surface, in both directions alike.
    bool isRationalInU() const;
    /// Bit 4 of the u property word; period receives the length of the first knot span whenever
    /// there is a definition.
    bool isPeriodicInU(double &period) const;
    bool isRationalInV() const;
    bool isPeriodicInV(double &period) const;
    /// The whole property word of the direction.
    int singularityInU() const;
    int singularityInV() const;
    int degreeInU() const;
    int numControlPointsInU() const;
    int degreeInV() const;
    int numControlPointsInV() const;
    /// Unweighted control points, v index fastest; empty when there are none to read.
    void getControlPoints(KtArray<KtGePoint3d> &controlPoints) const;
    /// One weight per control point for a rational surface; emptied otherwise.
    void getWeights(KtArray<double> &weights) const;
    int numKnotsInU() const;
    /// The vector's tolerance is kept.
    void getUKnots(KtGeKnotVector &uKnots) const;
    int numKnotsInV() const;
    void getVKnots(KtGeKnotVector &vKnots) const;
    void getDefinition(int &degreeInU, int &degreeInV, int &propsInU, int &propsInV,
                       int &numControlPointsInU, int &numControlPointsInV,
                       KtArray<KtGePoint3d> &controlPoints, KtArray<double> &weights,
                       KtGeKnotVector &uKnots, KtGeKnotVector &vKnots) const;

    /// Replaces the definition. controlPoints holds numControlPointsInU × numControlPointsInV
    /// points, weights as many values or null for a non-rational surface; each knot vector holds
    /// at least count + degree + 1 knots of that direction. Counts that do not fit, a missing
    /// array or an empty parameter range leave the surface without a definition. The property
    /// words are then recomputed from the shape.
    KtGeNurbSurface &set(int degreeInU, int degreeInV, int propsInU, int propsInV,
                         int numControlPointsInU, int numControlPointsInV,
                         const KtGePoint3d controlPoints[], const double weights[],
                         const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                         const KtGeTol &tol = KtGeContext::gTol);

    // Raw edits of an existing definition: nothing happens without one, and the property words
    // stay as they are. A surface whose degrees, counts, knots and points no longer fit one
    // another evaluates nothing (origin, unbounded envelope) until further edits make them fit.
    void setsingularityInU(int props);
    void setsingularityInV(int props);
    void setdegreeInU(int degree);
    void setdegreeInV(int degree);
    void setnumControlPointsInU(int count);
    void setnumControlPointsInV(int count);
    /// Needs exactly count in u × count in v points; a rational surface keeps its weights.
    void setControlPoints(const KtArray<KtGePoint3d> &controlPoints);
    /// Rational surfaces only; needs exactly one weight per control point.
    void setWeights(const KtArray<double> &weights);
    /// Takes the first order + count knots of that direction; a shorter vector is ignored.
    void setUknots(const KtGeKnotVector &uKnots);
    void setVknots(const KtGeKnotVector &vKnots);

    /// i × numControlPointsInV + j.
    int loc(int i, int j) const;
    /// Recomputes both property words by sampling the surface.
    void calculateNURBSProperties();
    /// The curve of constant u (running in v); the curve is left alone when there is none.
    void computeUIsoLine(double u, KtGeNurbCurve3d &curve) const;
    /// The curve of constant v (running in u).
    void computeVIsoLine(double v, KtGeNurbCurve3d &curve) const;
};
