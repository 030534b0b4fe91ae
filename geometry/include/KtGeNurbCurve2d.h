// Facade of 2D NURBS curves.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGeSplineEnt2d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeEllipArc2d;
class KtGeKnotVector;
class KtGeLine2d;
class KtGeLineSeg2d;
class KtGePolyline2d;

/// Type id kNurbCurve2d. Runs on the 3D NURBS implementation: points and vectors go in with
/// z = 0 and come out without z. Counts that do not fit throw the wide string
/// "eDegenerateGeometry", as in 3D.
class PVGEOMETRY_EXPORT KtGeNurbCurve2d : public KtGeSplineEnt2d
{
public:
    /// An empty curve whose implementation stores two coordinates per control point.
    KtGeNurbCurve2d();
    /// Owns a copy of the source's implementation.
    KtGeNurbCurve2d(const KtGeNurbCurve2d &source);
    KtGeNurbCurve2d(int degree, const KtGeKnotVector &knots,
                    const KtArray<KtGePoint2d> &controlPoints, bool isPeriodic = false);
    KtGeNurbCurve2d(int degree, const KtGeKnotVector &knots,
                    const KtArray<KtGePoint2d> &controlPoints, const KtArray<double> &weights,
                    bool isPeriodic = false);
    /// The polyline's vertices become fit points; the degree takes no part.
    KtGeNurbCurve2d(int degree, const KtGePolyline2d &fitPolyline, bool isPeriodic = false);
    KtGeNurbCurve2d(const KtArray<KtGePoint2d> &fitPoints, const KtGeVector2d &startTangent,
                    const KtGeVector2d &endTangent, bool startTangentDefined = true,
                    bool endTangentDefined = true, const KtGeTol &fitTolerance = KtGeContext::gTol);
    KtGeNurbCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                    const KtGeTol &fitTolerance = KtGeContext::gTol);
    /// A cubic through the points with the given first derivative at each.
    KtGeNurbCurve2d(const KtArray<KtGePoint2d> &fitPoints, const KtArray<KtGeVector2d> &fitTangents,
                    const KtGeTol &fitTolerance = KtGeContext::gTol, bool isPeriodic = false);
    /// The exact rational form of the arc, with as few pieces as its sweep allows.
    explicit KtGeNurbCurve2d(const KtGeEllipArc2d &ellipse);
    explicit KtGeNurbCurve2d(const KtGeLineSeg2d &linSeg);

    int numFitPoints() const;
    /// False for an index outside the fit points; the output then becomes the origin.
    bool getFitPointAt(int index, KtGePoint2d &point) const;
    bool getFitTolerance(KtGeTol &fitTolerance) const;
    bool getFitTangents(KtGeVector2d &startTangent, KtGeVector2d &endTangent) const;
    /// The fit points are appended to fitPoints, which is not emptied first.
    bool getFitData(KtArray<KtGePoint2d> &fitPoints, KtGeTol &fitTolerance, bool &tangentsExist,
                    KtGeVector2d &startTangent, KtGeVector2d &endTangent) const;
    /// The control points are appended to controlPoints; knots and weights are replaced.
    void getDefinitionData(int &degree, bool &rational, bool &periodic, KtGeKnotVector &knots,
                           KtArray<KtGePoint2d> &controlPoints, KtArray<double> &weights) const;
    int numWeights() const;
    /// -1 when the curve is not rational or the index is out of range.
    double weightAt(int index) const;
    bool evalMode() const;
    /// Always false; the array is not touched.
    bool getParamsOfC1Discontinuity(KtArray<double> &params,
                                    const KtGeTol &tol = KtGeContext::gTol) const;
    bool getParamsOfG1Discontinuity(KtArray<double> &params,
                                    const KtGeTol &tol = KtGeContext::gTol) const;

    bool setFitPointAt(int index, const KtGePoint2d &point);
    bool addFitPointAt(int index, const KtGePoint2d &point);
    bool deleteFitPointAt(int index);
    /// Throws "eDegenerateGeometry" when the curve has no fit points.
    bool setFitTolerance(const KtGeTol &fitTol = KtGeContext::gTol);
    bool setFitTangents(const KtGeVector2d &startTangent, const KtGeVector2d &endTangent);
    KtGeNurbCurve2d &setFitData(const KtArray<KtGePoint2d> &fitPoints,
                                const KtGeVector2d &startTangent, const KtGeVector2d &endTangent,
                                const KtGeTol &fitTol = KtGeContext::gTol);
    /// Throws "eDegenerateGeometry" unless there are 6 more knots than fit points.
    KtGeNurbCurve2d &setFitData(const KtGeKnotVector &fitKnots,
                                const KtArray<KtGePoint2d> &fitPoints,
                                const KtGeVector2d &startTangent, const KtGeVector2d &endTangent,
                                const KtGeTol &fitTol = KtGeContext::gTol, bool isPeriodic = false);
    /// The degree takes no part: a fitted curve is cubic.
    KtGeNurbCurve2d &setFitData(int degree, const KtArray<KtGePoint2d> &fitPoints,
                                const KtGeTol &fitTol = KtGeContext::gTol);
    void setDefinitionData(int degree, bool rational, bool periodic, const KtGeKnotVector &knots,
                           const KtArray<KtGePoint2d> &controlPoints,
                           const KtArray<double> &weights);
    /// Keeps the curve's shape and forgets the fit data; false when there was none.
    bool purgeFitData();

    KtGeNurbCurve2d &addKnot(double newKnot);
    KtGeNurbCurve2d &insertKnot(double newKnot);
    KtGeNurbCurve2d &setWeightAt(int index, double weight);
    KtGeNurbCurve2d &setEvalMode(bool evalMode = false);
    KtGeNurbCurve2d &joinWith(const KtGeNurbCurve2d &curve);
    KtGeNurbCurve2d &hardTrimByParams(double newStartParam, double newEndParam);
    KtGeNurbCurve2d &makeRational(double weight = 1.0);
    KtGeNurbCurve2d &makeClosed();
    KtGeNurbCurve2d &makePeriodic();
    KtGeNurbCurve2d &makeNonPeriodic();
    KtGeNurbCurve2d &makeOpen();
    KtGeNurbCurve2d &elevateDegree(int plusDegree);

    /// Always false with both outputs left as they were: this class does not intersect lines.
    bool intersectWith(const KtGeLine2d &line, KtArray<KtGePoint2d> &pnts,
                       const KtGeTol &tol = KtGeContext::gTol,
                       KtArray<double> *params = nullptr) const;

    KtGeNurbCurve2d &operator=(const KtGeNurbCurve2d &source);
};
