// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of 2D and 3D NURBS curves over a SISL curve record.
#pragma once

#include "KtArray.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt3dImp.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

#include <vector>

struct SISLCurve;
class KtGeEllipArc3dImp;
class KtGeLine3dImp;
class KtGeLineSeg3dImp;
class KtGeMatrix3d;
class KtGePolyline3dImp;

namespace KtGe {

/// How the parameters of NURBS fit points are chosen when the curve is interpolated; 32 bits.
enum KnotParameterization : int {
    kChord = 0,                   ///< chord length
    kSqrtChord = 1,               ///< square root of the chord length
    kUniform = 2,                 ///< equal steps
    kCustomParameterization = 15, ///< the knots kept with the fit data are the interpolation knots
    kNotDefinedKnotParam = 16     ///< the fit points are kept but never interpolated
};

} // namespace KtGe

/// One piece of fit data of a curve cut at its triple knots. Copies are deep.
struct GeFitData
{
    KtArray<KtGePoint3d> fitPoints;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    KtGeTol fitTolerance;
    bool tangentsDefined = false; // at least one end tangent was given
    KtGeKnotVector fitKnots{1.e-9};
};

/// The curve lives in an owned SISL curve that is rebuilt on demand from the fit data (two or
/// more fit points) or from the stored definition last given to the array form of set. Const
/// readers may rebuild that curve and refresh the knot cache, so even concurrent reads of one
/// object are unsafe. Inconsistent counts throw the wide string "eDegenerateGeometry" and leave
/// the object as it was. Curves and entities returned through pointers belong to the caller.
/// A curve's definition as getDefinitionData() reads it.
struct KtGeNurbDefinition
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
};

class PVGEOMETRY_EXPORT KtGeNurbCurve3dImp : public KtGeSplineEnt3dImp
{
public:
    /// Empty curve; dimension is 2 only for the default 2D facade, else 3.
    explicit KtGeNurbCurve3dImp(int dimension = 3);
    KtGeNurbCurve3dImp(int dimension, int degree, const KtGeKnotVector &knots,
                       const KtArray<KtGePoint3d> &controlPoints, bool isPeriodic);
    KtGeNurbCurve3dImp(int dimension, int degree, const KtGeKnotVector &knots,
                       const KtArray<KtGePoint3d> &controlPoints, const KtArray<double> &weights,
                       bool isPeriodic);
    /// A weight count other than 0 or numControlPoints throws "eDegenerateGeometry".
    KtGeNurbCurve3dImp(int dimension, int degree, const KtGeKnotVector &knots,
                       const KtGePoint3d *controlPoints, unsigned int numControlPoints,
                       const double *weights, unsigned int numWeights, bool isPeriodic);
    /// The polyline's vertices become fit points; degree takes no part.
    KtGeNurbCurve3dImp(int dimension, int degree, const KtGePolyline3dImp &fitPolyline,
                       bool isPeriodic);
    KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                       const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                       bool startTangentDefined, bool endTangentDefined,
                       const KtGeTol &fitTolerance);
    KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                       const KtGeTol &fitTolerance);
    /// A C1 piecewise cubic through the points with the given (unnormalised) derivatives.
    KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                       const KtArray<KtGeVector3d> &fitTangents, const KtGeTol &fitTolerance,
                       bool isPeriodic);
    KtGeNurbCurve3dImp(int dimension, const KtArray<KtGePoint3d> &fitPoints,
                       const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                       bool startTangentDefined, bool endTangentDefined,
                       KtGe::KnotParameterization knotParam, const KtGeTol &fitTolerance);
    /// Rational quadratic arc whose parameter is the arc's angle at every joint.
    KtGeNurbCurve3dImp(int dimension, const KtGeEllipArc3dImp &ellipse, int numSpans);
    KtGeNurbCurve3dImp(int dimension, const KtGeLineSeg3dImp &lineSeg);
    KtGeNurbCurve3dImp(const KtGeNurbCurve3dImp &source);
    KtGeNurbCurve3dImp &operator=(const KtGeNurbCurve3dImp &source);

    // Overrides of inherited slots, in slot order.
    ~KtGeNurbCurve3dImp() override;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    using KtGeSplineEnt3dImp::isOn;
    void getInterval(KtGeInterval &range) const override;
    void getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                     KtGePoint3d &endPoint) const override;
    using KtGeSplineEnt3dImp::intersectWith;
    bool intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                       KtGeCurveIntData &data,
                       const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeCurve3dImp &reverseParam() override;
    using KtGeSplineEnt3dImp::setInterval;
    bool setInterval(const KtGeInterval &range) override;
    using KtGeSplineEnt3dImp::closestPointTo;
    /// The nearest point of the curve: SISL's extremal points, refined, the least distance kept.
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSplineEnt3dImp::getClosestPointTo;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSplineEnt3dImp::orthoBoundBlock;
    KtGeBoundBlock3dImp *orthoBoundBlock() const override;
    KtGeEntity3d *project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isOn(double param, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// True when the nearest point of the curve is within tol scaled to the point's magnitude.
    bool isOn(const KtGePoint3d &point, double &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPlanar(KtGePlaneImp &plane, const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSplineEnt3dImp::isLinear;
    /// Decided from the control points, which hold the curve in their convex hull.
    bool isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPeriodic(double &period) const override;
    using KtGeSplineEnt3dImp::length;
    double length(double fromParam, double toParam, double tol = 1.e-10) const override;
    bool isDegenerate(KtGe::EntityId &degenerateType,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    void getSplitCurves(double param, KtGeCurve3dImp *&piece1,
                        KtGeCurve3dImp *&piece2) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    KtGePoint3d evalPoint(double param) const override;
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivArray) const override;
    using KtGeSplineEnt3dImp::appendSamplePoints;
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;
    bool UnitPlt(KtHULLBOX &hull, KtHULLBOX &half1, KtHULLBOX &half2,
                 HULLTYPE hullType) const override;
    bool UnitPlt(KtHULLBOX3d &hull, KtHULLBOX3d &half1, KtHULLBOX3d &half2,
                 HULLTYPE hullType) const override;
    void SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType,
                        double tol) const override;
    void SetupHullGroup(std::vector<KtHULLBOX3d> &hulls, HULLTYPE hullType,
                        double tol) const override;

    // The spline vocabulary of the base.
    bool isRational() const override;
    int degree() const override;
    int order() const override;
    int numKnots() const override;
    /// The knot cache, refreshed from the SISL curve.
    const KtGeKnotVector &knots() const override;
    int numControlPoints() const override;
    double startParam() const override;
    double endParam() const override;
    KtGePoint3d startPoint() const override;
    KtGePoint3d endPoint() const override;
    bool hasFitData() const override;
    double knotAt(int index) const override;
    KtGeSplineEnt3dImp &setKnotAt(int index, double value) override;
    KtGePoint3d controlPointAt(int index) const override;
    KtGeSplineEnt3dImp &setControlPointAt(int index, const KtGePoint3d &point) override;
    /// Rebuilds a missing SISL curve from the fit data or the stored definition.
    void updateNurbsData() const override;

    // Appended in this order.
    virtual int numFitPoints() const;
    virtual bool getFitKnotParameterization(KtGe::KnotParameterization &knotParam) const;
    virtual bool getFitPointAt(int index, KtGePoint3d &point) const;
    virtual bool getFitTolerance(KtGeTol &fitTolerance) const;
    virtual bool getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent) const;
    virtual bool getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent,
                                bool &startTangentDefined, bool &endTangentDefined) const;
    virtual bool getFitData(KtArray<KtGePoint3d> &fitPoints, KtGeTol &fitTolerance,
                            bool &tangentsExist, KtGeVector3d &startTangent,
                            KtGeVector3d &endTangent) const;
    virtual bool getFitData(KtArray<KtGePoint3d> &fitPoints, KtGeTol &fitTolerance,
                            bool &tangentsExist, KtGeVector3d &startTangent,
                            KtGeVector3d &endTangent, KtGe::KnotParameterization &knotParam) const;
    /// Degree 0, not rational and empty arrays when no curve can be built.
    virtual void getDefinitionData(int &degree, bool &rational, bool &periodic,
                                   KtGeKnotVector &knots, KtArray<KtGePoint3d> &controlPoints,
                                   KtArray<double> &weights) const;
    /// getDefinitionData() into one value.
    KtGeNurbDefinition definitionData() const;
    virtual int numWeights() const;
    /// -1 for a non-rational curve or a bad index.
    virtual double weightAt(int index) const;
    virtual bool evalMode() const;
    virtual bool getParamsOfC1Discontinuity(KtArray<double> &params,
                                            const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool getParamsOfG1Discontinuity(KtArray<double> &params,
                                            const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool setFitPointAt(int index, const KtGePoint3d &point);
    virtual bool addFitPointAt(int index, const KtGePoint3d &point);
    virtual bool addControlPointAt(double newKnot, const KtGePoint3d &point, double weight);
    virtual bool deleteControlPointAt(int index);
    virtual bool deleteFitPointAt(int index);
    virtual bool setFitTolerance(const KtGeTol &fitTolerance);
    virtual bool setFitKnotParameterization(KtGe::KnotParameterization knotParam);
    virtual bool setFitTangents(const KtGeVector3d &startTangent, const KtGeVector3d &endTangent);
    virtual bool setFitTangents(const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                                bool startTangentDefined, bool endTangentDefined);
    virtual KtGeNurbCurve3dImp &setFitData(const KtGeKnotVector &fitKnots,
                                           const KtArray<KtGePoint3d> &fitPoints,
                                           const KtGeVector3d &startTangent,
                                           const KtGeVector3d &endTangent,
                                           const KtGeTol &fitTolerance, bool isPeriodic);
    virtual KtGeNurbCurve3dImp &setFitData(int degree, const KtArray<KtGePoint3d> &fitPoints,
                                           const KtGeTol &fitTolerance);
    virtual KtGeNurbCurve3dImp &setFitData(const KtArray<KtGePoint3d> &fitPoints,
                                           const KtGeVector3d &startTangent,
                                           const KtGeVector3d &endTangent,
                                           KtGe::KnotParameterization knotParam,
                                           const KtGeTol &fitTolerance);
    virtual bool purgeFitData();
    virtual KtGeNurbCurve3dImp &addKnot(double newKnot);
    virtual KtGeNurbCurve3dImp &insertKnot(double newKnot);
    virtual KtGeNurbCurve3dImp &setWeightAt(int index, double weight);
    virtual KtGeNurbCurve3dImp &setEvalMode(bool evalMode);
    virtual KtGeNurbCurve3dImp &joinWith(const KtGeNurbCurve3dImp &curve);
    virtual KtGeNurbCurve3dImp &hardTrimByParams(double newStartParam, double newEndParam);
    virtual KtGeNurbCurve3dImp &makeRational(double weight = 1.0);
    virtual KtGeNurbCurve3dImp &makeClosed();
    virtual KtGeNurbCurve3dImp &makePeriodic();
    virtual KtGeNurbCurve3dImp &makeNonPeriodic();
    virtual KtGeNurbCurve3dImp &makeOpen();
    virtual KtGeNurbCurve3dImp &elevateDegree(int plusDegree);
    virtual bool isLinear(KtGeLine3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const;

    // Construction, copying and the definition.
    void constructorInit(int dimension);
    KtGeNurbCurve3dImp &copyFrom(const KtGeNurbCurve3dImp &source, bool withFitData);
    /// Frees the SISL curve; with custom fit knots the current knots are kept for the rebuild.
    void purgeNurbsData();
    /// Throws "eDegenerateGeometry" when the counts do not fit; the object is then unchanged.
    void set(int degree, const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &controlPoints,
             const KtArray<double> &weights, bool isPeriodic);
    KtGeNurbCurve3dImp &set(const KtGeEllipArc3dImp &ellipse, int numSpans);
    /// Builds the SISL curve; inconsistent input leaves the previous curve. weights may be null.
    void set(int degree, const double *knots, int numKnots, const KtGePoint3d *controlPoints,
             int numControlPoints, const double *weights, bool isPeriodic, bool purgeFit);
    /// The rational flag is not used: the weights decide.
    void setDefinitionData(int degree, bool rational, bool periodic, const KtGeKnotVector &knots,
                           const KtArray<KtGePoint3d> &controlPoints,
                           const KtArray<double> &weights);

    // Evaluation and parameters.
    KtGePoint3d evalPoint(double param, int knotIndexHint) const;
    /// Wraps a parameter of a periodic or closed curve into its range, then clamps.
    double putParamInBounds(double param) const;
    /// The parameter of the point of the curve nearest to point (the start without a curve).
    double closestParamTo(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    double startKnotParam() const;
    double endKnotParam() const;
    /// Without rebuilding: the cached knots when there is no SISL curve.
    void getKnots(KtGeKnotVector &knots) const;
    bool basisFuns(int span, double param, int degree, KtArray<double> &basis) const;
    void compute_Aders_wders(double param, int numDeriv, KtArray<KtGeVector3d> &aders,
                             KtArray<double> &wders) const;

    // Fit data.
    KtGeNurbCurve3dImp &setFitData(const KtArray<KtGePoint3d> &fitPoints,
                                   const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                                   const KtGeTol &fitTolerance);
    bool buildFitData(KtGe::KnotParameterization knotParam);
    void makeClosedFit();
    void makeClosed2013();

    // Control-point editing and the direct data entry.
    void setData(int degree, const KtArray<KtGePoint3d> &controlPoints, const KtGeKnotVector &knots,
                 const KtArray<double> &weights, const KtArray<KtGePoint3d> &fitPoints,
                 const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                 bool startTangentDefined, bool endTangentDefined, bool isPeriodic,
                 const KtGeTol &fitTolerance);
    void setKnotTolerance(double tol);
    bool modifyPositionAndTangent(double param, const KtGePoint3d &point,
                                  const KtGeVector3d *tangent);

    // Queries.
    double getExtentsSize() const;
    void getCtrlPntsExtents(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const;
    bool isClosedInGeneral(const KtGeTol &tol) const;

    // Editing.
    void transformControlPointsInternaly(const KtGeMatrix3d &xform);
    void transformControlPointsInternalyWeigth(const KtGeMatrix3d &xform);
    /// General insertion; with output arrays it only accumulates the new knots and points.
    KtGeNurbCurve3dImp &insertKnot(double newKnot, int times, int span, int multiplicity,
                                   KtGeKnotVector *outKnots, int *outKnotCount,
                                   KtArray<KtGePoint3d> *outPoints, int *outPointOffset);
    /// A new curve with every interior knot at full multiplicity, or null.
    void Bezier(KtGeNurbCurve3dImp *&bezier) const;

    // Intersection.
    /// The intersection by plane analysis and hull subdivision, for what SISL is not asked.
    bool intersectGeneral(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                          KtGeCurveIntData &data, const KtGeTol &tol) const;
    /// Samples [fromParam, toParam] span by span to the chord deviation eps; false (nothing
    /// added) when the range leaves the knots.
    bool appendSpanSamples(double fromParam, double toParam, double eps,
                           KtArray<KtGePoint3d> &pointArray, KtArray<double> *paramArray) const;
    /// The crossings with a 3D line straight from SISL, added to data; false (data untouched)
    /// when that way does not apply or SISL reports an overlap.
    bool intersectDirect(const KtGeCurve3dImp &curve, KtGeCurveIntData &data, const KtGeTol &tol,
                         bool &found) const;
    bool intersectWith(const KtGeCurve3dImp &curve, KtArray<KtGePoint3d> &points,
                       KtArray<KtGeInterval> &overlaps,
                       const KtGeTol &tol = KtGeContext::gTol) const;

protected:
    /// Builds a missing SISL curve (exceptions of the rebuild are dropped); true when there is
    /// a curve afterwards.
    bool ensureSislCurve() const;
    /// The fit branch of updateNurbsData: interpolates two or more fit points into the SISL
    /// curve (nothing for an undefined parameterization).
    void rebuildFromFitData();
    /// Takes fitPoints (which may be m_fitPoints itself) as the fit data; with two or more the
    /// stored definition gives way to them. The fit segments of the old data are dropped.
    void adoptFitPoints(const KtArray<KtGePoint3d> &fitPoints);

    mutable SISLCurve *m_pSislCurve = nullptr; // null: not built (rebuilt on demand)
    int m_dimension = 3;                       // coordinates per SISL vertex, 2 or 3
    KtGeInterval m_interval{1.e-12};           // user interval; bounded sides override
    mutable KtGeKnotVector m_knots{1.e-9};     // knot cache; custom fit or knots-only knots
    KtArray<KtGePoint3d> m_fitPoints;
    KtGeVector3d m_startTangent;
    KtGeVector3d m_endTangent;
    KtGeTol m_fitTolerance;
    bool m_isPeriodic = false;
    bool m_startTangentDefined = false;
    bool m_endTangentDefined = false;
    KtGe::KnotParameterization m_knotParam = KtGe::kChord;    // used by the rebuild
    KtGe::KnotParameterization m_fitKnotParam = KtGe::kChord; // reported back
    bool m_evalMode = false;
    bool m_isKnotsOnly = false; // knots without control points; no SISL curve then
    int m_knotsOnlyDegree = 0;
    KtArray<GeFitData> m_fitSegments;
    // The definition last given to the array form of set, the source of a rebuild.
    KtArray<KtGePoint3d> m_defControlPoints;
    KtArray<double> m_defWeights;
    KtGeKnotVector m_defKnots{1.e-9};
    bool m_defPeriodic = false;
    int m_defDegree = 1;
};

/// Bisection over the knots: the first knot greater than u (upper) or not less than u; the
/// result lies in [0, number of knots].
PVGEOMETRY_EXPORT int findKnot(const KtGeKnotVector &knots, double u, bool upper);

/// One point d(i, r) of the de Boor triangle at u, with optional weights, lower-level points
/// and override knots (V, bound nV, shift sV) and points (Q, bound nQ, shift sQ). Returns the
/// point's weight (1 without weights).
PVGEOMETRY_EXPORT double GetDJS(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points,
                                const KtArray<double> *weights, double u, int i, int r, int degree,
                                const KtGePoint3d *dLeft, const KtGePoint3d *dRight,
                                const double *wLeft, const double *wRight, KtGePoint3d &out,
                                double *wOut, const KtGeKnotVector *overrideKnots, int nV, int sV,
                                const KtArray<KtGePoint3d> *overridePoints, int nQ, int sQ);

/// First derivative of the curve read as non-rational (weights ignored).
PVGEOMETRY_EXPORT KtGeVector3d KtGeNurbCurve3dImp_der(const KtGeNurbCurve3dImp &curve,
                                                      double param);
