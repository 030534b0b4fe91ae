// Facade of 3D NURBS curves.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeEllipArc3d;
class KtGeKnotVector;
class KtGeLineSeg3d;
class KtGePolyline3d;

/// Type id kNurbCurve3d. A curve given by control points, knots and optional weights, or by fit
/// points that it interpolates. Constructors and setters given counts that do not fit throw the
/// wide string "eDegenerateGeometry"; a throwing constructor leaves no object behind.
class PVGEOMETRY_EXPORT KtGeNurbCurve3d : public KtGeSplineEnt3d
{
public:
    /// An empty curve: no definition, nothing to evaluate.
    KtGeNurbCurve3d();
    /// Owns a copy of the source's implementation.
    KtGeNurbCurve3d(const KtGeNurbCurve3d &source);
    KtGeNurbCurve3d(int degree, const KtGeKnotVector &knots,
                    const KtArray<KtGePoint3d> &controlPoints, bool isPeriodic = false);
    KtGeNurbCurve3d(int degree, const KtGeKnotVector &knots,
                    const KtArray<KtGePoint3d> &controlPoints, const KtArray<double> &weights,
                    bool isPeriodic = false);
    /// The polyline's vertices become fit points; the degree takes no part.
    KtGeNurbCurve3d(int degree, const KtGePolyline3d &fitPolyline, bool isPeriodic = false);
    KtGeNurbCurve3d(const KtArray<KtGePoint3d> &fitPoints, const KtGeVector3d &startTangent,
                    const KtGeVector3d &endTangent, bool startTangentDefined = true,
                    bool endTangentDefined = true, const KtGeTol &fitTolerance = KtGeContext::gTol);
    KtGeNurbCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                    const KtGeTol &fitTolerance = KtGeContext::gTol);
    /// A cubic through the points with the given first derivative at each.
    KtGeNurbCurve3d(const KtArray<KtGePoint3d> &fitPoints, const KtArray<KtGeVector3d> &fitTangents,
                    const KtGeTol &fitTolerance = KtGeContext::gTol, bool isPeriodic = false);
    /// The exact rational form of the arc, with as few pieces as its sweep allows.
    explicit KtGeNurbCurve3d(const KtGeEllipArc3d &ellipse);
    explicit KtGeNurbCurve3d(const KtGeLineSeg3d &linSeg);

    int numFitPoints() const;
    /// False, output untouched, for an index outside the fit points.
    bool getFitPointAt(int index, KtGePoint3d &point) const;
    bool getFitTolerance(KtGeTol &fitTolerance) const;
    bool getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent) const;
    bool getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent,
                        bool &startTangentDefined, bool &endTangentDefined) const;
    bool getFitData(KtArray<KtGePoint3d> &fitPoints, KtGeTol &fitTolerance, bool &tangentsExist,
                    KtGeVector3d &startTangent, KtGeVector3d &endTangent) const;
    /// Degree 0 and empty arrays when there is no curve to read.
    void getDefinitionData(int &degree, bool &rational, bool &periodic, KtGeKnotVector &knots,
                           KtArray<KtGePoint3d> &controlPoints, KtArray<double> &weights) const;
    int numWeights() const;
    /// -1 when the curve is not rational or the index is out of range.
    double weightAt(int index) const;
    bool evalMode() const;
    /// Always false; the array is not touched.
    bool getParamsOfC1Discontinuity(KtArray<double> &params,
                                    const KtGeTol &tol = KtGeContext::gTol) const;
    bool getParamsOfG1Discontinuity(KtArray<double> &params,
                                    const KtGeTol &tol = KtGeContext::gTol) const;

    bool setFitPointAt(int index, const KtGePoint3d &point);
    bool addFitPointAt(int index, const KtGePoint3d &point);
    bool deleteFitPointAt(int index);
    /// Throws "eDegenerateGeometry" when the curve has no fit points.
    bool setFitTolerance(const KtGeTol &fitTol = KtGeContext::gTol);
    bool setFitTangents(const KtGeVector3d &startTangent, const KtGeVector3d &endTangent);
    bool setFitTangents(const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                        bool startTangentDefined, bool endTangentDefined) const;
    KtGeNurbCurve3d &setFitData(const KtArray<KtGePoint3d> &fitPoints,
                                const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                                const KtGeTol &fitTol = KtGeContext::gTol);
    /// Throws "eDegenerateGeometry" unless there are 6 more knots than fit points.
    KtGeNurbCurve3d &setFitData(const KtGeKnotVector &fitKnots,
                                const KtArray<KtGePoint3d> &fitPoints,
                                const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                                const KtGeTol &fitTol = KtGeContext::gTol, bool isPeriodic = false);
    /// The degree takes no part: a fitted curve is cubic.
    KtGeNurbCurve3d &setFitData(int degree, const KtArray<KtGePoint3d> &fitPoints,
                                const KtGeTol &fitTol = KtGeContext::gTol);
    void setDefinitionData(int degree, bool rational, bool periodic, const KtGeKnotVector &knots,
                           const KtArray<KtGePoint3d> &controlPoints,
                           const KtArray<double> &weights);
    /// Keeps the curve's shape and forgets the fit data; false when there was none.
    bool purgeFitData();

    KtGeNurbCurve3d &addKnot(double newKnot);
    KtGeNurbCurve3d &insertKnot(double newKnot);
    KtGeNurbCurve3d &setWeightAt(int index, double weight);
    KtGeNurbCurve3d &setEvalMode(bool evalMode = false);
    KtGeNurbCurve3d &joinWith(const KtGeNurbCurve3d &curve);
    KtGeNurbCurve3d &hardTrimByParams(double newStartParam, double newEndParam);
    KtGeNurbCurve3d &makeRational(double weight = 1.0);
    KtGeNurbCurve3d &makeClosed();
    KtGeNurbCurve3d &makePeriodic();
    KtGeNurbCurve3d &makeNonPeriodic();
    KtGeNurbCurve3d &makeOpen();
    KtGeNurbCurve3d &elevateDegree(int plusDegree);

    KtGeNurbCurve3d &operator=(const KtGeNurbCurve3d &source);
};
