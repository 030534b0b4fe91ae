// The spline facade, its runtime class and the tolerance comparisons.

#include "KtDbSpline.h"

#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Factory for the registration below. It uses the default constructor, so the new object already
// has its implementation attached.
KtRxObject *makeKtDbSpline()
{
    return new KtDbSpline;
}

// Gives the forwarding methods their typed implementation. The cast is not checked at run time, so
// an object of another type attached to the facade would be misread.
const KtDbSplineImp *splineImpOf(const KtDbSpline *spline)
{
    return static_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
}

// Writable counterpart, chosen by overload resolution when the facade is not const. Const methods
// therefore reach only const members of the implementation.
KtDbSplineImp *splineImpOf(KtDbSpline *spline)
{
    return static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
}
} // namespace

// Ties the class to its parent KtDbCurve, its factory and its DXF name SPLINE. The factory has to
// be declared above this point.
KTRX_DEFINE_CLASS(KtDbSpline, KtDbCurve, L"AcDbSpline", L"AcDbCurve", 19, 0, 0, makeKtDbSpline,
                  L"SPLINE", L"VuzoduDED Classes")

KtDbSpline::KtDbSpline() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base receives a null pointer first because the implementation needs this facade's
    // address, which is available only once construction is under way.
    KtDbSystemInternals::setImpObject(this, new KtDbSplineImp(this));
}

KtDbSpline::KtDbSpline(const KtArray<KtGePoint3d> &fitPoints, int degree, double fitTolerance)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The inputs go to the implementation as given. A constructor has no status to return, unlike
    // setFitData, which takes the same kind of data on an existing spline.
    KtDbSystemInternals::setImpObject(this,
                                      new KtDbSplineImp(this, fitPoints, degree, fitTolerance));
}

KtDbSpline::KtDbSpline(const KtArray<KtGePoint3d> &fitPoints, const KtGeVector3d &startTangent,
                       const KtGeVector3d &endTangent, int degree, double fitTolerance)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSplineImp(this, fitPoints, startTangent,
                                                              endTangent, degree, fitTolerance));
}

// The last double is unnamed and goes no further; of the tolerances, only the one for control
// points reaches the implementation.
KtDbSpline::KtDbSpline(int degree, bool rational, bool closed, bool periodic,
                       const KtArray<KtGePoint3d> &controlPoints, const KtArray<double> &knots,
                       const KtArray<double> &weights, double controlPointTolerance, double)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSplineImp(this, degree, rational, closed,
                                                              periodic, controlPoints, knots,
                                                              weights, controlPointTolerance));
}

// Describes the curve by an elliptical arc, with centre, axes and angles, instead of by points;
// the implementation builds the spline from these values.
KtDbSpline::KtDbSpline(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                       const KtGeVector3d &majorAxis, double radiusRatio, double startAngle,
                       double endAngle)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSplineImp(this, center, unitNormal, majorAxis,
                                                              radiusRatio, startAngle, endAngle));
}

// Creates no implementation object. What is passed in must be a KtDbSplineImp, or the casts in
// splineImpOf do not hold.
KtDbSpline::KtDbSpline(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbSpline::~KtDbSpline() = default;

// Asks about the spline's data, not about the facade: the call itself goes through the attached
// implementation, which must therefore exist.
bool KtDbSpline::isNull() const
{
    return splineImpOf(this)->isNull();
}

int KtDbSpline::degree() const
{
    return splineImpOf(this)->degree();
}

Tavo::ErrorStatus KtDbSpline::elevateDegree(int newDegree)
{
    return splineImpOf(this)->elevateDegree(newDegree);
}

bool KtDbSpline::isRational() const
{
    return splineImpOf(this)->isRational();
}

int KtDbSpline::numControlPoints() const
{
    return splineImpOf(this)->numControlPoints();
}

Tavo::ErrorStatus KtDbSpline::getControlPointAt(int index, KtGePoint3d &point) const
{
    return splineImpOf(this)->getControlPointAt(index, point);
}

Tavo::ErrorStatus KtDbSpline::setControlPointAt(int index, const KtGePoint3d &point)
{
    return splineImpOf(this)->setControlPointAt(index, point);
}

// Returns the weight directly, so there is no status to test for the index, whereas setWeightAt
// returns one.
double KtDbSpline::weightAt(int index) const
{
    return splineImpOf(this)->weightAt(index);
}

Tavo::ErrorStatus KtDbSpline::setWeightAt(int index, double weight)
{
    return splineImpOf(this)->setWeightAt(index, weight);
}

Tavo::ErrorStatus KtDbSpline::insertKnot(double param)
{
    return splineImpOf(this)->insertKnot(param);
}

Tavo::ErrorStatus KtDbSpline::reverseCurve()
{
    return splineImpOf(this)->reverseCurve();
}

// Fetches the whole control-point description in one call. The outputs come in the order that
// setNurbsData takes them, which makes read, change and write back straightforward.
Tavo::ErrorStatus KtDbSpline::getNurbsData(int &degree, bool &rational, bool &closed,
                                           bool &periodic, KtArray<KtGePoint3d> &controlPoints,
                                           KtArray<double> &knots, KtArray<double> &weights,
                                           double &controlPointTolerance,
                                           double &knotTolerance) const
{
    return splineImpOf(this)->getNurbsData(degree, rational, closed, periodic, controlPoints, knots,
                                           weights, controlPointTolerance, knotTolerance);
}

// Replaces the definition in one call. The final double, in the position of the knot tolerance in
// getNurbsData, is not forwarded, so changing it has no effect.
Tavo::ErrorStatus KtDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const KtArray<KtGePoint3d> &controlPoints,
                                           const KtArray<double> &knots,
                                           const KtArray<double> &weights,
                                           double controlPointTolerance, double)
{
    return splineImpOf(this)->setNurbsData(degree, rational, closed, periodic, controlPoints, knots,
                                           weights, controlPointTolerance);
}

int KtDbSpline::numFitPoints() const
{
    return splineImpOf(this)->numFitPoints();
}

Tavo::ErrorStatus KtDbSpline::getFitPointAt(int index, KtGePoint3d &point) const
{
    return splineImpOf(this)->getFitPointAt(index, point);
}

Tavo::ErrorStatus KtDbSpline::setFitPointAt(int index, const KtGePoint3d &point)
{
    return splineImpOf(this)->setFitPointAt(index, point);
}

Tavo::ErrorStatus KtDbSpline::insertFitPointAt(int index, const KtGePoint3d &point)
{
    return splineImpOf(this)->insertFitPointAt(index, point);
}

Tavo::ErrorStatus KtDbSpline::removeFitPointAt(int index)
{
    return splineImpOf(this)->removeFitPointAt(index);
}

double KtDbSpline::fitTolerance() const
{
    return splineImpOf(this)->fitTolerance();
}

Tavo::ErrorStatus KtDbSpline::setFitTol(double tolerance)
{
    return splineImpOf(this)->setFitTol(tolerance);
}

Tavo::ErrorStatus KtDbSpline::getFitTangents(KtGeVector3d &startTangent,
                                             KtGeVector3d &endTangent) const
{
    return splineImpOf(this)->getFitTangents(startTangent, endTangent);
}

Tavo::ErrorStatus KtDbSpline::setFitTangents(const KtGeVector3d &startTangent,
                                             const KtGeVector3d &endTangent)
{
    return splineImpOf(this)->setFitTangents(startTangent, endTangent);
}

bool KtDbSpline::hasFitData() const
{
    return splineImpOf(this)->hasFitData();
}

// tangentsExist has no counterpart in setFitData, so a caller copying fit data between splines has
// to examine the flag itself before passing the two vectors on.
Tavo::ErrorStatus KtDbSpline::getFitData(KtArray<KtGePoint3d> &fitPoints, int &degree,
                                         double &fitTolerance, bool &tangentsExist,
                                         KtGeVector3d &startTangent, KtGeVector3d &endTangent) const
{
    return splineImpOf(this)->getFitData(fitPoints, degree, fitTolerance, tangentsExist,
                                         startTangent, endTangent);
}

Tavo::ErrorStatus KtDbSpline::setFitData(const KtArray<KtGePoint3d> &fitPoints, int degree,
                                         double fitTolerance, const KtGeVector3d &startTangent,
                                         const KtGeVector3d &endTangent)
{
    return splineImpOf(this)->setFitData(fitPoints, degree, fitTolerance, startTangent, endTangent);
}

Tavo::ErrorStatus KtDbSpline::purgeFitData()
{
    return splineImpOf(this)->purgeFitData();
}

Tavo::ErrorStatus KtDbSpline::updateFitData()
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSpline::isLinear() const
{
    return splineImpOf(this)->isLinear();
}

KtGeVector3d KtDbSpline::getNormal() const
{
    return splineImpOf(this)->getNormal();
}

Tavo::ErrorStatus KtDbSpline::getClassID(GUID *classId) const
{
    return splineImpOf(this)->getClassID(classId);
}

// Whether a spline is planar depends on its data, so the implementation is asked; the ray can
// answer with a constant.
bool KtDbSpline::isPlanar() const
{
    return splineImpOf(this)->isPlanarImp();
}

Tavo::ErrorStatus KtDbSpline::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return splineImpOf(this)->getPlane(plane, planarity);
}

// Only the points are handed on. The two unnamed integer arrays keep whatever the caller had in
// them.
Tavo::ErrorStatus KtDbSpline::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                            KtArray<int> &) const
{
    return splineImpOf(this)->getGripPoints(gripPoints);
}

// The call must stay qualified with KtDbEntity. Unqualified, it would select this same overload
// again and recurse without end. The spline implementation takes no part in this form of the
// query.
Tavo::ErrorStatus KtDbSpline::getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                            int gripSize, const KtGeVector3d &curViewDir,
                                            int bitflags) const
{
    // Grip data is the entity base's: an attached grip overrule answers it.
    return KtDbEntity::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

Tavo::ErrorStatus KtDbSpline::moveGripPointsAt(const KtArray<int> &indices,
                                               const KtGeVector3d &offset)
{
    return splineImpOf(this)->moveGripPointsAt(indices, offset);
}

// The unnamed integer argument is dropped; the implementation sees only the snap mode, the two
// points and the view matrix.
Tavo::ErrorStatus KtDbSpline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints) const
{
    return splineImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                             snapPoints);
}

Tavo::ErrorStatus KtDbSpline::transformBy(const KtGeMatrix3d &xform)
{
    return splineImpOf(this)->transformBy(xform);
}

// Hands back the implementation's own result, while the ray returns false here and leaves its
// drawing to viewportDraw.
bool KtDbSpline::worldDraw(KtGiWorldDraw *worldDraw)
{
    return splineImpOf(this)->worldDraw(worldDraw);
}

bool KtDbSpline::isClosed() const
{
    return splineImpOf(this)->isClosedSpline();
}

bool KtDbSpline::isPeriodic() const
{
    return splineImpOf(this)->isClosedSpline();
}

Tavo::ErrorStatus KtDbSpline::getStartParam(double &param) const
{
    return splineImpOf(this)->getStartParam(param);
}

// A spline is bounded, so this query is answered by the implementation, where the ray returns
// eNotApplicable.
Tavo::ErrorStatus KtDbSpline::getEndParam(double &param) const
{
    return splineImpOf(this)->getEndParam(param);
}

Tavo::ErrorStatus KtDbSpline::getStartPoint(KtGePoint3d &point) const
{
    return splineImpOf(this)->getStartPoint(point);
}

Tavo::ErrorStatus KtDbSpline::getEndPoint(KtGePoint3d &point) const
{
    return splineImpOf(this)->getEndPoint(point);
}

Tavo::ErrorStatus KtDbSpline::getPointAtParam(double param, KtGePoint3d &point) const
{
    return splineImpOf(this)->getPointAtParam(param, point);
}

Tavo::ErrorStatus KtDbSpline::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    return splineImpOf(this)->getParamAtPoint(point, param);
}

// A spline's parameter is in general not its arc length, so the conversion needs the curve itself.
// The ray's shortcut of copying the number across does not carry over.
Tavo::ErrorStatus KtDbSpline::getDistAtParam(double param, double &dist) const
{
    return splineImpOf(this)->getDistAtParam(param, dist);
}

Tavo::ErrorStatus KtDbSpline::getParamAtDist(double dist, double &param) const
{
    return splineImpOf(this)->getParamAtDist(dist, param);
}

Tavo::ErrorStatus KtDbSpline::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    return splineImpOf(this)->getFirstDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbSpline::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    return splineImpOf(this)->getSecondDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbSpline::getProjectedCurve(const KtGePlane &plane,
                                                const KtGeVector3d &direction,
                                                KtDbCurve *&projected) const
{
    return splineImpOf(this)->getProjectedCurve(plane, direction, projected);
}

Tavo::ErrorStatus KtDbSpline::getOrthoProjectedCurve(const KtGePlane &plane,
                                                     KtDbCurve *&projected) const
{
    return splineImpOf(this)->getOrthoProjectedCurve(plane, projected);
}

// The array holds void pointers, which carry no type, so the caller has to know which class to
// cast the results to.
Tavo::ErrorStatus KtDbSpline::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    return splineImpOf(this)->getOffsetCurves(distance, curves);
}

Tavo::ErrorStatus KtDbSpline::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const
{
    return splineImpOf(this)->getOffsetCurvesGivenPlaneNormal(planeNormal, distance, curves);
}

Tavo::ErrorStatus KtDbSpline::getSpline(KtDbSpline *&spline) const
{
    return splineImpOf(this)->getSpline(spline);
}

// Takes cut positions as parameters; the overload below takes points. Both forward to
// getSplitCurvesImp, where the element type of the array selects the version.
Tavo::ErrorStatus KtDbSpline::getSplitCurves(const KtArray<double> &params,
                                             KtArray<void *> &curves) const
{
    return splineImpOf(this)->getSplitCurvesImp(params, curves);
}

Tavo::ErrorStatus KtDbSpline::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                             KtArray<void *> &curves) const
{
    return splineImpOf(this)->getSplitCurvesImp(points, curves);
}

Tavo::ErrorStatus KtDbSpline::getArea(double &area) const
{
    return splineImpOf(this)->getAreaImp(area);
}

// The pointer is to a const curve, so it serves for reading; a changed curve goes back through
// setNurbCurve3d.
const KtGeNurbCurve3d *KtDbSpline::nurbCurve3d() const
{
    return splineImpOf(this)->nurbCurve3d();
}

void KtDbSpline::setNurbCurve3d(const KtGeNurbCurve3d *curve)
{
    splineImpOf(this)->setNurbCurve3d(curve);
}

// The limit itself does not count as positive: with t = 0.5, 0.5 gives false and 0.75 gives true.
bool PvPositive(double x, double t)
{
    return x > t;
}

// Mirror image of PvPositive. With t = 0.5, -0.5 gives false and -0.75 gives true.
bool PvNegative(double x, double t)
{
    return x < -t;
}

// Both limits are included, so for t of zero or more each ordinary number is exactly one of
// positive, negative or zero. A negative t makes this false for every x.
bool PvZero(double x, double t)
{
    return -t <= x && x <= t;
}

// Opposite of PvZero for ordinary numbers. A NaN makes both false, since comparisons with it fail,
// so one cannot always be replaced by the negation of the other.
bool PvNonZero(double x, double t)
{
    return x > t || x < -t;
}

// Not transitive: with t = 0.5, 1.0 equals 1.5 and 1.5 equals 2.0, but 1.0 does not equal 2.0.
// Sorting or grouping by it can therefore depend on the order of the values.
bool PvEqual(double a, double b, double t)
{
    return -t <= a - b && a - b <= t;
}

// The tolerance widens the test: a may exceed b by up to t. With b = 2 and t = 0.5, 2.5 passes and
// 2.75 does not.
bool PvLessOrEqual(double a, double b, double t)
{
    return a <= b + t;
}

bool PvGreater(double a, double b, double t)
{
    return a > b + t;
}

// Lets a fall short of b by up to t, so 1.5 passes against 2 with t = 0.5. Values within the
// tolerance satisfy both this and PvLessOrEqual, so the order of such tests in a chain matters.
bool PvGreaterOrEqual(double a, double b, double t)
{
    return a >= b - t;
}
