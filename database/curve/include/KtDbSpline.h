#pragma once

// A NURBS curve given by control or fit points.

#include "KtArray.h"
#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGeNurbCurve3d;

/// A NURBS curve given by control data (degree, knots, control points, weights) or by fit
/// data (fit points, fit tolerance, end tangents), from which the control data is computed.
/// Closed and periodic mean the same here: the first and last fit points (or, without fit
/// points, control points) lie closer than 1e-6.
class PVDATABASE_EXPORT KtDbSpline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbSpline)
public:
    /// A cubic through (0, 0, 0) and (1, 0, 0) with both tangents (1, 0, 0).
    KtDbSpline();
    KtDbSpline(const KtArray<KtGePoint3d> &fitPoints, int degree = 3, double fitTolerance = 0.0);
    /// A zero tangent is left undefined.
    KtDbSpline(const KtArray<KtGePoint3d> &fitPoints, const KtGeVector3d &startTangent,
               const KtGeVector3d &endTangent, int degree = 3, double fitTolerance = 0.0);
    /// Weights are used only when rational; closed closes the curve after it is built.
    KtDbSpline(int degree, bool rational, bool closed, bool periodic,
               const KtArray<KtGePoint3d> &controlPoints, const KtArray<double> &knots,
               const KtArray<double> &weights, double controlPointTolerance = 0.0,
               double knotTolerance = 0.0);
    /// The exact rational form of an elliptical arc.
    KtDbSpline(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
               const KtGeVector3d &majorAxis, double radiusRatio, double startAngle = 0.0,
               double endAngle = 6.283185307179586);
    ~KtDbSpline() override;

    // Control data.
    bool isNull() const;
    int degree() const;
    Tavo::ErrorStatus elevateDegree(int newDegree);
    bool isRational() const;
    int numControlPoints() const;
    Tavo::ErrorStatus getControlPointAt(int index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setControlPointAt(int index, const KtGePoint3d &point);
    double weightAt(int index) const;
    Tavo::ErrorStatus setWeightAt(int index, double weight);
    Tavo::ErrorStatus insertKnot(double param);
    Tavo::ErrorStatus reverseCurve();
    /// Closed: the end control points within the control-point tolerance; periodic: the
    /// closing test.
    Tavo::ErrorStatus getNurbsData(int &degree, bool &rational, bool &closed, bool &periodic,
                                   KtArray<KtGePoint3d> &controlPoints, KtArray<double> &knots,
                                   KtArray<double> &weights, double &controlPointTolerance,
                                   double &knotTolerance) const;
    Tavo::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const KtArray<KtGePoint3d> &controlPoints,
                                   const KtArray<double> &knots, const KtArray<double> &weights,
                                   double controlPointTolerance = 0.0, double knotTolerance = 0.0);

    // Fit data.
    int numFitPoints() const;
    Tavo::ErrorStatus getFitPointAt(int index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setFitPointAt(int index, const KtGePoint3d &point);
    Tavo::ErrorStatus insertFitPointAt(int index, const KtGePoint3d &point);
    Tavo::ErrorStatus removeFitPointAt(int index);
    double fitTolerance() const;
    Tavo::ErrorStatus setFitTol(double tolerance);
    Tavo::ErrorStatus getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent) const;
    Tavo::ErrorStatus setFitTangents(const KtGeVector3d &startTangent,
                                     const KtGeVector3d &endTangent);
    /// More than one fit point.
    bool hasFitData() const;
    /// eGeneralModelingFailure, degree and tolerance untouched, without fit data.
    Tavo::ErrorStatus getFitData(KtArray<KtGePoint3d> &fitPoints, int &degree, double &fitTolerance,
                                 bool &tangentsExist, KtGeVector3d &startTangent,
                                 KtGeVector3d &endTangent) const;
    Tavo::ErrorStatus setFitData(const KtArray<KtGePoint3d> &fitPoints, int degree,
                                 double fitTolerance, const KtGeVector3d &startTangent,
                                 const KtGeVector3d &endTangent);
    Tavo::ErrorStatus purgeFitData();
    /// eNotImplementedYet.
    Tavo::ErrorStatus updateFitData();

    /// Collinear or coincident points.
    bool isLinear() const;
    /// The plane normal, valid while the spline is planar and not linear.
    KtGeVector3d getNormal() const;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool isPlanar() const override;
    /// Linear: eDegenerateGeometry; not planar: eNonCoplanarGeometry.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// The fit points, or the control points when there are none. A read: the spline is
    /// left as it is, coincident neighbours included.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: callers use the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// Moves fit points (or control points without them); coincident neighbouring fit
    /// points are merged first, so the indices address the grips getGripPoints gives then.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbEntity::moveGripPointsAt;
    /// End, middle and nearest points; perpendicular and tangent answer eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;

    // The curve protocol.
    bool isClosed() const override;
    bool isPeriodic() const override;
    Tavo::ErrorStatus getStartParam(double &param) const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurve::getFirstDeriv;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurve::getSecondDeriv;
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    /// eNotApplicable until a spline curve extension answers it.
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;
    /// The straight spline from the start point to the end point.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getArea(double &area) const override;

    // The geometry.
    /// The held curve itself.
    const KtGeNurbCurve3d *nurbCurve3d() const;
    void setNurbCurve3d(const KtGeNurbCurve3d *curve);

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbSpline(KtDbSystemInternals *internals);
};

// Tolerance comparisons: x is the value, t the tolerance, taken as given.
PVDATABASE_EXPORT bool PvPositive(double x, double t);
PVDATABASE_EXPORT bool PvNegative(double x, double t);
PVDATABASE_EXPORT bool PvZero(double x, double t);
PVDATABASE_EXPORT bool PvNonZero(double x, double t);
PVDATABASE_EXPORT bool PvEqual(double a, double b, double t);
PVDATABASE_EXPORT bool PvLessOrEqual(double a, double b, double t);
PVDATABASE_EXPORT bool PvGreater(double a, double b, double t);
PVDATABASE_EXPORT bool PvGreaterOrEqual(double a, double b, double t);
