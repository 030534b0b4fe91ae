// The spline: its data, planarity, the curve protocol, grips, snaps, drawing and LIST.

#include "KtDbSplineImp.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbListOutput.h"
#include "KtDbSpline.h"
#include "KtDbSplineCurvePE.h"
#include "KtDbSystemInternals.h"
#include "KtGeEllipArc3d.h"
#include "KtGeImpEntity3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGePlane.h"
#include "KtGeUtility.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr _GUID kSplineClassId = {
        0x25BF990D, 0x966B, 0x4E5F, {0xAD, 0x17, 0x39, 0x43, 0x44, 0xDB, 0x81, 0x5B}};
// Fit points nearer than this count as one, both for the grips and when they are merged in the
// spline.
constexpr double kSplinePointTol = 1e-10;
// Ends nearer than this make isClosedSpline call the spline closed. With ends 5e-7 apart it is
// closed, with ends 2e-6 apart it is open.
constexpr double kSplineClosingGap = 1e-6;
constexpr double kSplineKnotTol = 1e-9;

// The default argument is evaluated at each call, so a change of the global tolerance shows in the
// next one.
KtGeTol splineTolerance(double pointTol, double vectorTol = KtGeContext::gTol.vectorTol())
{
    KtGeTol tol;
    tol.setPointTol(pointTol);
    tol.setVectorTol(vectorTol);
    return tol;
}

bool splineIsZero(const KtGeVector3d &v)
{
    return v.isZeroLength(KtGeContext::gTol);
}

// A zero vector comes back unchanged, since it has no direction to scale. A caller that must tell
// the two cases apart asks splineIsZero as well.
KtGeVector3d splineUnit(const KtGeVector3d &v)
{
    return splineIsZero(v) ? v : v.normal(KtGeContext::gTol);
}

/// The control data of curve as a new spline of the given tolerances.
KtDbSpline *splineFromControlData(const KtGeNurbCurve3d &curve, bool closed,
                                  double controlPointTolerance)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
    // The caller owns the new spline, which belongs to no database yet.
    auto *spline = new KtDbSpline;
    (void)spline->setNurbsData(degree, rational, closed, periodic, points, knots.getArray(),
                               weights, controlPointTolerance);
    return spline;
}

/// The piece as a NURBS curve; null when it is none.
KtGeNurbCurve3d *splineNurbOf(KtGeCurve3d *piece)
{
    // The kind is asked before the static cast, which checks nothing itself. A null piece gives
    // null as well, so callers need a single test.
    return piece && piece->isKindOf(KtGe::kNurbCurve3d) ? static_cast<KtGeNurbCurve3d *>(piece)
                                                        : nullptr;
}

} // namespace

KtDbSplineImp::KtDbSplineImp(KtDbObject *facade)
    : KtDbCurveImp(facade), m_curve(new KtGeNurbCurve3d)
{
    // A new spline is the straight piece from the origin to (1,0,0), so m_curve holds a definition
    // from the start.
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0.0, 0.0, 0.0));
    points.append(KtGePoint3d(1.0, 0.0, 0.0));
    m_curve->setFitData(points, KtGeVector3d::kXAxis, KtGeVector3d::kXAxis, KtGeContext::gTol);
    m_curve->setFitData(3, points, splineTolerance(kSplinePointTol));
}

KtDbSplineImp::KtDbSplineImp(KtDbObject *facade, const KtArray<KtGePoint3d> &fitPoints, int degree,
                             double fitTolerance)
    : KtDbCurveImp(facade), m_curve(new KtGeNurbCurve3d)
{
    m_curve->setFitData(fitPoints, KtGeVector3d::kXAxis, KtGeVector3d::kXAxis, KtGeContext::gTol);
    m_curve->setFitData(degree, fitPoints, splineTolerance(kSplinePointTol, fitTolerance));
}

KtDbSplineImp::KtDbSplineImp(KtDbObject *facade, const KtArray<KtGePoint3d> &fitPoints,
                             const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                             int degree, double fitTolerance)
    : KtDbCurveImp(facade), m_curve(new KtGeNurbCurve3d)
{
    // The fit points go in first because tangents belong to fit data that exist. A zero tangent is
    // passed on with a false flag, which leaves that end free.
    m_curve->setFitData(degree, fitPoints, splineTolerance(kSplinePointTol, fitTolerance));
    (void)m_curve->setFitTangents(splineUnit(startTangent), splineUnit(endTangent),
                                  !splineIsZero(startTangent), !splineIsZero(endTangent));
}

KtDbSplineImp::KtDbSplineImp(KtDbObject *facade, int degree, bool rational, bool closed,
                             bool periodic, const KtArray<KtGePoint3d> &controlPoints,
                             const KtArray<double> &knots, const KtArray<double> &weights,
                             double controlPointTolerance)
    : KtDbCurveImp(facade), m_controlTol(controlPointTolerance), m_curve(new KtGeNurbCurve3d)
{
    // Weights are handed on for a rational curve alone. For others an empty list goes in, whatever
    // the caller passed.
    const KtGeKnotVector knotVector(knots, kSplineKnotTol);
    m_curve->setDefinitionData(degree, rational, periodic, knotVector, controlPoints,
                               rational ? weights : KtArray<double>());
    if (closed)
        m_curve->makeClosed();
    // The filing code works from this bit in m_splineFlags, so it has to be set here besides the
    // periodic argument given to the curve.
    if (periodic)
        m_splineFlags |= kPeriodic;
}

KtDbSplineImp::KtDbSplineImp(KtDbObject *facade, const KtGePoint3d &center,
                             const KtGeVector3d &unitNormal, const KtGeVector3d &majorAxis,
                             double radiusRatio, double startAngle, double endAngle)
    : KtDbCurveImp(facade)
{
    // The minor axis is the major one turned by a right angle about the normal. With major axis
    // (4,0,0), normal (0,0,1) and ratio 0.5 the minor axis is (0,1,0) and the radii are 4 and 2.
    // The normal has to be of unit length and square to the major axis.
    const double majorRadius = majorAxis.length();
    KtGeVector3d minorAxis = majorAxis;
    minorAxis.rotateBy(1.5707963267948966, unitNormal);
    minorAxis = splineUnit(minorAxis);
    const KtGeEllipArc3d arc(center, splineUnit(majorAxis), minorAxis, majorRadius,
                             radiusRatio * majorRadius, startAngle, endAngle);
    m_curve = new KtGeNurbCurve3d(arc);
}

KtDbSplineImp::~KtDbSplineImp()
{
    // The curve belongs to this object alone. Callers get copies, as in getGeCurveData.
    delete m_curve;
}

void KtDbSplineImp::invalidateFlags()
{
    // Leaves the linear bit alone in the planarity field, which marks planarity as not worked out.
    // checkPlanarAndLinearFlags then computes it at the next question, so each change of shape
    // that can alter the plane has to end here.
    m_state = static_cast<std::uint8_t>((m_state & ~kPlanarityMask) | kLinearBit);
}

void KtDbSplineImp::setPlanar(bool on)
{
    m_state = static_cast<std::uint8_t>(on ? (m_state | kPlanarBit) : (m_state & ~kPlanarBit));
}

void KtDbSplineImp::setLinear(bool on)
{
    m_state = static_cast<std::uint8_t>(on ? (m_state | kLinearBit) : (m_state & ~kLinearBit));
}

void KtDbSplineImp::setPeriodic(bool on)
{
    // This mark sits in m_state and is apart from the kPeriodic bit in m_splineFlags, which the
    // filing code reads and writes.
    m_state =
            static_cast<std::uint8_t>(on ? (m_state | kPeriodicMark) : (m_state & ~kPeriodicMark));
}

// Control data.

int KtDbSplineImp::degree() const
{
    assertReadEnabled();
    return m_curve ? m_curve->degree() : 0;
}

Tavo::ErrorStatus KtDbSplineImp::elevateDegree(int newDegree)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The curve wants the number of steps, not the target: going from 3 to 5 passes 2. A degree
    // that is equal or lower changes nothing and still answers eOk.
    if (newDegree > m_curve->degree())
        m_curve->elevateDegree(newDegree - m_curve->degree());
    return Tavo::eOk;
}

bool KtDbSplineImp::isRational() const
{
    assertReadEnabled();
    return m_curve && m_curve->isRational();
}

int KtDbSplineImp::numControlPoints() const
{
    assertReadEnabled();
    return m_curve ? m_curve->numControlPoints() : 0;
}

Tavo::ErrorStatus KtDbSplineImp::getControlPointAt(int index, KtGePoint3d &point) const
{
    // The index is passed on unchecked, so the caller has to keep it from 0 to numControlPoints()
    // - 1.
    assertReadEnabled();
    point = m_curve->controlPointAt(index);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::setControlPointAt(int index, const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_curve->setControlPointAt(index, point);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

double KtDbSplineImp::weightAt(int index) const
{
    assertReadEnabled();
    return m_curve->weightAt(index);
}

Tavo::ErrorStatus KtDbSplineImp::setWeightAt(int index, double weight)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_curve->setWeightAt(index, weight);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::insertKnot(double param)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_curve->insertKnot(param);
    // A new knot keeps the shape but replaces some control points and adds one, so planarity is
    // worked out anew from the new set.
    invalidateFlags();
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::reverseCurve()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The path stays the same and only its direction turns, so the planarity found before still
    // holds.
    m_curve->reverseParam();
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getNurbsData(int &degree, bool &rational, bool &closed,
                                              bool &periodic, KtArray<KtGePoint3d> &controlPoints,
                                              KtArray<double> &knots, KtArray<double> &weights,
                                              double &controlPointTolerance,
                                              double &knotTolerance) const
{
    assertReadEnabled();
    KtGeKnotVector knotVector(kSplineKnotTol);
    bool curvePeriodic = false;
    m_curve->getDefinitionData(degree, rational, curvePeriodic, knotVector, controlPoints, weights);
    knots = knotVector.getArray();
    knotTolerance = knotVector.tolerance();
    // Two tests of closing are at work. This one asks isClosedSpline, which looks at the fit
    // points first and allows 1e-6. The one for closed below compares the first and last control
    // points under the control tolerance.
    periodic = isClosedSpline();
    const int n = controlPoints.length();
    // The count is tested first, because without control points the index n - 1 would be -1.
    closed = n > 0 && controlPoints[0].distanceTo(controlPoints[n - 1]) < m_controlTol;
    controlPointTolerance = m_controlTol;
    return Tavo::eOk;
}

// The closed argument has no name because it is not used: whether the spline is closed follows
// from its points when it is asked.
Tavo::ErrorStatus KtDbSplineImp::setNurbsData(int degree, bool rational, bool, bool periodic,
                                              const KtArray<KtGePoint3d> &controlPoints,
                                              const KtArray<double> &knots,
                                              const KtArray<double> &weights,
                                              double controlPointTolerance)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtGeKnotVector knotVector(knots, kSplineKnotTol);
    m_curve->setDefinitionData(degree, rational, periodic, knotVector, controlPoints,
                               rational ? weights : KtArray<double>());
    m_controlTol = controlPointTolerance;
    // The new points may lie in another plane or in none, so the cached answer and its normal no
    // longer count.
    invalidateFlags();
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Fit data.

int KtDbSplineImp::numFitPoints() const
{
    assertReadEnabled();
    return m_curve ? m_curve->numFitPoints() : 0;
}

Tavo::ErrorStatus KtDbSplineImp::getFitPointAt(int index, KtGePoint3d &point) const
{
    assertReadEnabled();
    (void)m_curve->getFitPointAt(index, point);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::setFitPointAt(int index, const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    (void)m_curve->setFitPointAt(index, point);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::insertFitPointAt(int index, const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    (void)m_curve->addFitPointAt(index, point);
    // The new point may lie off the plane or line of the others.
    invalidateFlags();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::removeFitPointAt(int index)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    (void)m_curve->deleteFitPointAt(index);
    // Taking away the one point that stood off the plane can make the rest planar, so the old
    // answer is dropped here too.
    invalidateFlags();
    return Tavo::eOk;
}

double KtDbSplineImp::fitTolerance() const
{
    assertReadEnabled();
    KtGeTol tol;
    (void)m_curve->getFitTolerance(tol);
    // The curve keeps a pair of tolerances, and the point part is the one the spline shows as its
    // fit tolerance.
    return tol.pointTol();
}

Tavo::ErrorStatus KtDbSplineImp::setFitTol(double tolerance)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Without fit points there is nothing the tolerance applies to. The call then changes nothing
    // and still answers eOk.
    if (m_curve->numFitPoints() > 0)
        (void)m_curve->setFitTolerance(splineTolerance(tolerance));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getFitTangents(KtGeVector3d &startTangent,
                                                KtGeVector3d &endTangent) const
{
    assertReadEnabled();
    (void)m_curve->getFitTangents(startTangent, endTangent);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::setFitTangents(const KtGeVector3d &startTangent,
                                                const KtGeVector3d &endTangent)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    (void)m_curve->setFitTangents(startTangent, endTangent);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbSplineImp::hasFitData() const
{
    assertReadEnabled();
    // A single fit point does not count as fit data, so this can be false while numFitPoints() is
    // 1.
    return m_curve && m_curve->numFitPoints() > 1;
}

Tavo::ErrorStatus KtDbSplineImp::getFitData(KtArray<KtGePoint3d> &fitPoints, int &degree,
                                            double &fitTolerance, bool &tangentsExist,
                                            KtGeVector3d &startTangent,
                                            KtGeVector3d &endTangent) const
{
    assertReadEnabled();
    KtGeTol tol;
    // On failure the degree and the tolerance of the caller stay as they were.
    if (!m_curve->getFitData(fitPoints, tol, tangentsExist, startTangent, endTangent))
        return Tavo::eGeneralModelingFailure;
    // Fit data are reported as cubic whatever degree the curve has. dxfOutFields does the same in
    // group 71.
    degree = 3;
    fitTolerance = tol.pointTol();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::setFitData(const KtArray<KtGePoint3d> &fitPoints, int degree,
                                            double fitTolerance, const KtGeVector3d &startTangent,
                                            const KtGeVector3d &endTangent)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    // The points are set before the tangents, which belong to them. A zero tangent goes along with
    // a false flag, so that end is left to the interpolation.
    m_curve->setFitData(degree, fitPoints, splineTolerance(fitTolerance));
    (void)m_curve->setFitTangents(startTangent, endTangent, !splineIsZero(startTangent),
                                  !splineIsZero(endTangent));
    invalidateFlags();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::purgeFitData()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    (void)m_curve->purgeFitData();
    // With the fit points gone, checkPlanarAndLinearFlags works from the control points, so its
    // earlier answer has to go.
    invalidateFlags();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::mergeWith(const KtDbSplineImp *)
{
    return Tavo::eNotImplementedYet;
}

void KtDbSplineImp::rebuildFitData()
{
    // The work is done by the curve's implementation object, and the cast holds because m_curve is
    // a NURBS curve. Fit points are derived from the curve under m_knotParam, so callers have to
    // set that member first.
    auto *imp = static_cast<KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(m_curve));
    if (imp)
        (void)imp->buildFitData(static_cast<KtGe::KnotParameterization>(m_knotParam));
    invalidateFlags();
}

void KtDbSplineImp::interpolateFitDataBy(int param)
{
    // Works the other way from rebuildFitData: the fit points stand and the curve is interpolated
    // through them again. The parameterisation is the argument, and m_knotParam is left as it is.
    auto *imp = static_cast<KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(m_curve));
    if (imp)
        (void)imp->setFitKnotParameterization(static_cast<KtGe::KnotParameterization>(param));
    invalidateFlags();
}

// Planarity.

bool KtDbSplineImp::isClosedSpline() const
{
    if (!m_curve)
        return false;
    const int fit = m_curve->numFitPoints();
    // Fit points decide whenever there are some, and the control points are then not looked at.
    if (fit > 0) {
        KtGePoint3d first;
        KtGePoint3d last;
        (void)m_curve->getFitPointAt(0, first);
        (void)m_curve->getFitPointAt(fit - 1, last);
        return first.distanceTo(last) < kSplineClosingGap;
    }
    const int n = m_curve->numControlPoints();
    if (n == 0)
        return false;
    return m_curve->controlPointAt(0).distanceTo(m_curve->controlPointAt(n - 1))
           < kSplineClosingGap;
}

void KtDbSplineImp::checkPlanarAndLinearFlags() const
{
    // The answer is kept in m_state until invalidateFlags clears it, so the points are walked once
    // for each change of shape. The method is const and writes that cache all the same.
    if (planarity() != kUndetermined || !m_curve)
        return;
    KtArray<KtGePoint3d> points;
    const int fit = m_curve->numFitPoints();
    if (fit > 0) {
        for (int i = 0; i < fit; ++i) {
            KtGePoint3d p;
            (void)m_curve->getFitPointAt(i, p);
            points.append(p);
        }
        KtGeVector3d startTangent;
        KtGeVector3d endTangent;
        (void)m_curve->getFitTangents(startTangent, endTangent);
        // The curve leaves its ends along the tangents, so each one counts as a further point. Fit
        // points (0,0,0), (1,0,0) and (2,0,0) lie on a line, but a start tangent of (0,1,0) adds
        // the point (0,1,0) and makes the spline planar.
        if (!splineIsZero(endTangent))
            points.append(points[fit - 1] + endTangent);
        if (!splineIsZero(startTangent))
            points.append(points[0] + startTangent);
    } else {
        for (int i = 0; i < m_curve->numControlPoints(); ++i)
            points.append(m_curve->controlPointAt(i));
    }
    KtGeVector3d normal;
    // The result has three cases here: 0 is a plane with its normal, 1 is neither plane nor line,
    // and other values count as a line.
    const int code = KtGeUtility::geCalculateNormal(
            points.asArrayPtr(), static_cast<unsigned int>(points.length()), &normal);
    // The mark for undetermined uses one of these bits, so both are cleared before the result goes
    // in. Code 1 sets nothing more, and that leaves the spline non-planar.
    m_state = static_cast<std::uint8_t>(m_state & ~kPlanarityMask);
    if (code == 0) {
        // A plane parallel to the world's XY plane gets the normal (0,0,1) whichever way the
        // points turn. Other normals keep the sign they were computed with.
        if (normal.isEqualTo(-KtGeVector3d::kZAxis))
            normal = KtGeVector3d::kZAxis;
        m_normal = normal;
        m_state |= kPlanar;
    } else if (code != 1) {
        m_state |= kLinear;
    }
}

bool KtDbSplineImp::isPlanarImp() const
{
    assertReadEnabled();
    // The check has to come before the bit is read, because an undetermined state says nothing
    // about the shape.
    checkPlanarAndLinearFlags();
    return (m_state & kPlanarBit) != 0;
}

bool KtDbSplineImp::isLinear() const
{
    assertReadEnabled();
    checkPlanarAndLinearFlags();
    return planarity() == kLinear;
}

KtGeVector3d KtDbSplineImp::getNormal() const
{
    assertReadEnabled();
    checkPlanarAndLinearFlags();
    // The check updates the normal for a planar spline. For a straight or non-planar one this is
    // the value that was last set.
    return m_normal;
}

Tavo::ErrorStatus KtDbSplineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    checkPlanarAndLinearFlags();
    // The parameter has the same name as the method, so this-> is needed to reach the method.
    switch (this->planarity()) {
    case kLinear:
        // Planarity is filled in although the status is an error, and KtDbSplineCurvePE relies on
        // that. The plane argument is left as it came.
        planarity = KtDb::kLinear;
        return Tavo::eDegenerateGeometry;
    case kPlanar: {
        // The first fit point serves as the origin, or the first control point when there are no
        // fit points. Both are among the points the plane was worked out from.
        KtGePoint3d origin;
        if (m_curve->numFitPoints() > 0)
            (void)m_curve->getFitPointAt(0, origin);
        else if (m_curve->numControlPoints() > 0)
            origin = m_curve->controlPointAt(0);
        plane.set(origin, m_normal);
        planarity = KtDb::kPlanar;
        return Tavo::eOk;
    }
    default:
        planarity = KtDb::kNonPlanar;
        return Tavo::eNonCoplanarGeometry;
    }
}

// The entity protocol.

Tavo::ErrorStatus KtDbSplineImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kSplineClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    const int fit = m_curve->numFitPoints();
    // moveGripPointsAt makes the same choice between control and fit points. The two have to
    // agree, or a grip index would name a point of the other kind.
    if (fit == 0 || (m_splineFlags & kGripsAreControlPoints)) {
        const int n = m_curve->numControlPoints();
        if (n == 0)
            return Tavo::eDegenerateGeometry;
        for (int i = 0; i < n; ++i)
            gripPoints.append(m_curve->controlPointAt(i));
        return Tavo::eOk;
    }
    // Coincident neighbours give one grip; moveGripPointsAt merges them in the spline, so
    // the grip indices hold there.
    KtGePoint3d previous;
    for (int i = 0; i < fit; ++i) {
        KtGePoint3d p;
        (void)m_curve->getFitPointAt(i, p);
        // The comparison is with the last grip kept. Fit points A, A, B give two grips, A at index
        // 0 and B at index 1.
        if (i > 0 && p.distanceTo(previous) < kSplinePointTol)
            continue;
        gripPoints.append(p);
        previous = p;
    }
    return Tavo::eOk;
}

bool KtDbSplineImp::dropCoincidentFitPoints()
{
    bool dropped = false;
    KtGePoint3d previous;
    for (int i = 0; i < m_curve->numFitPoints();) {
        KtGePoint3d p;
        (void)m_curve->getFitPointAt(i, p);
        // After a deletion the next point moves down to index i, so the index is not advanced. If
        // the deletion fails, the point is treated as kept and the loop goes on, which makes sure
        // that it ends.
        if (i > 0 && p.distanceTo(previous) < kSplinePointTol && m_curve->deleteFitPointAt(i)) {
            dropped = true;
            continue;
        }
        previous = p;
        ++i;
    }
    // Planarity is dropped just once, after the last deletion, and not at all when the points were
    // already distinct.
    if (dropped)
        invalidateFlags();
    return dropped;
}

Tavo::ErrorStatus KtDbSplineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                  const KtGeVector3d &offset)
{
    // Refused before the object is opened for writing, so an empty move leaves no trace in it.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    const bool useFit = m_curve->numFitPoints() > 0 && !(m_splineFlags & kGripsAreControlPoints);
    // getGripPoints counted coincident neighbours once. Merging them first makes its index i the
    // index of fit point i.
    if (useFit)
        (void)dropCoincidentFitPoints();
    // These are the positions before the move, kept for the check on a two-point spline below.
    KtArray<KtGePoint3d> grips;
    (void)getGripPoints(grips);
    KtArray<int> moved = indices;
    const int fit = m_curve->numFitPoints();
    if (useFit && isClosed()) {
        for (int i = 0; i < moved.length(); ++i) {
            if (moved[i] == fit) {
                moved.removeAt(i);
                break;
            }
        }
    }
    for (int i = 0; i < moved.length(); ++i) {
        const int index = moved[i];
        if (!useFit) {
            if (m_curve->numControlPoints() == 0)
                return Tavo::eDegenerateGeometry;
            // An index outside the range is passed over and the other grips still move.
            if (index < 0 || index >= m_curve->numControlPoints())
                continue;
            m_curve->setControlPointAt(index, m_curve->controlPointAt(index) + offset);
            continue;
        }
        if (index < 0 || index >= m_curve->numFitPoints())
            continue;
        KtGePoint3d p;
        (void)m_curve->getFitPointAt(index, p);
        p += offset;
        // With two fit points left, putting one on the other would leave no curve. For points
        // (0,0,0) and (5,0,0), moving index 0 by (5,0,0) lands on the second grip, so the point is
        // not set and the call answers eOk.
        if (m_curve->numFitPoints() == 2) {
            for (int g = 0; g < grips.length(); ++g) {
                if (grips[g].isEqualTo(p))
                    return Tavo::eOk;
            }
        }
        (void)m_curve->setFitPointAt(index, p);
    }
    invalidateFlags();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                                const KtGePoint3d &, const KtGeMatrix3d &viewXform,
                                                KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    switch (mode) {
    case KtDb::kOsModeEnd: {
        KtGePoint3d start;
        const Tavo::ErrorStatus startStatus = getStartPoint(start);
        if (startStatus == Tavo::eOk)
            snapPoints.append(start);
        // A closed spline has one end point, so adding the end as well would give the same snap
        // twice.
        if (isClosed())
            return startStatus;
        KtGePoint3d end;
        const Tavo::ErrorStatus endStatus = getEndPoint(end);
        if (endStatus == Tavo::eOk)
            snapPoints.append(end);
        return endStatus;
    }
    case KtDb::kOsModeMid: {
        double start = 0.0;
        double end = 0.0;
        Tavo::ErrorStatus es = getStartParam(start);
        if (es == Tavo::eOk)
            es = getEndParam(end);
        if (es != Tavo::eOk)
            return es;
        // The middle is that of the parameter range and not of the length. On a range from 0 to 4
        // it is the point at parameter 2, which may lie nearer to one end along the curve.
        snapPoints.append(m_curve->evalPoint(0.5 * (start + end)));
        return Tavo::eOk;
    }
    case KtDb::kOsModePerp:
    case KtDb::kOsModeTan:
        return Tavo::eNotImplementedYet;
    case KtDb::kOsModeNear: {
        // The third row of the view matrix is the viewing axis in world coordinates: for the
        // identity that is (0,0,1). The nearest point is then judged as seen on the screen.
        const KtGeVector3d view(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
        KtGePoint3d closest;
        const Tavo::ErrorStatus es = getClosestPointTo(pickPoint, view, closest, false);
        if (es == Tavo::eOk)
            snapPoints.append(closest);
        return es;
    }
    default:
        // Modes that mean nothing to a spline add no points, and that is no error.
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus KtDbSplineImp::transformBy(const KtGeMatrix3d &xform)
{
    // Both checks come before write access is asked for, so a refused matrix leaves the spline
    // untouched.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    if (xform(3, 3) == 0.0)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    m_curve->transformBy(xform);
    // The stored normal belongs to the old position. Dropping the cached planarity has it computed
    // from the moved points.
    invalidateFlags();
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

bool KtDbSplineImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw || !m_curve)
        return true;
    if (m_curve->numControlPoints() > 0) {
        // One scratch array for every spline: drawing runs on one thread and allocates only
        // for a curve that needs more points than any before it.
        static KtArray<KtGePoint3d> samples(1024);
        static KtArray<double> params(1024);
        // The arrays outlive the call, so the samples of the spline drawn before have to be cut
        // off. Their memory stays for the next one.
        samples.setLogicalLength(0);
        params.setLogicalLength(0);
        KtGeInterval range;
        m_curve->getInterval(range);
        // The permitted deviation depends on the view, and it is asked for at the first control
        // point. One value then serves the whole curve.
        const double deviation =
                worldDraw->deviation(kKtGiMaxDevForCurve, m_curve->controlPointAt(0));
        m_curve->getSamplePoints(range.lowerBound(), range.upperBound(), deviation, samples,
                                 params);
        if (samples.length() > 0)
            (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(samples.length()),
                                                 samples.asArrayPtr(), nullptr, -1);
    }
    KtDbDatabase *db = database();
    // A spline that is not in a database yet, such as one being dragged, takes the settings of the
    // database it is drawn for.
    if (!db && worldDraw->context())
        db = worldDraw->context()->database();
    if (!db || !db->splframe())
        return true;
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KtArray<KtGePoint3d> frame;
    KtArray<double> knots;
    KtArray<double> weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    (void)getNurbsData(degree, rational, closed, periodic, frame, knots, weights, controlTol,
                       knotTol);
    // The control points of a closed spline are joined back to the first, so that the frame is
    // drawn closed.
    if (closed && frame.length() > 0)
        frame.append(frame[0]);
    if (frame.length() > 0) {
        // Set after the curve was drawn and before the frame, so it applies to the frame and not
        // to the spline.
        worldDraw->subEntityTraits().setLineType(db->continuousLinetype());
        (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(frame.length()),
                                             frame.asArrayPtr(), nullptr, -1);
    }
    return true;
}

void KtDbSplineImp::drawFrame(KtGiWorldDraw *worldDraw) const
{
    // The spline's own flag decides here, while worldDraw asks the database setting.
    if (!worldDraw || !(m_splineFlags & kFrameShown))
        return;
    for (int i = 0; i < m_curve->numControlPoints(); ++i) {
        // A polyline needs two points, so a dot is drawn as a piece of zero length from a control
        // point to itself.
        const KtGePoint3d dot[2] = {m_curve->controlPointAt(i), m_curve->controlPointAt(i)};
        (void)worldDraw->geometry().polyline(2, dot, nullptr, -1);
    }
}

void KtDbSplineImp::list() const
{
    assertReadEnabled();
    KtDbCurveImp::list();
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KtArray<KtGePoint3d> points;
    KtArray<double> knots;
    KtArray<double> weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    (void)getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol,
                       knotTol);
    try {
        KtGeInterval range;
        m_curve->getInterval(range);
        list_printfReal(m_curve->length(range.lowerBound(), range.upperBound(), 1e-10),
                        closed ? 11201 : 11123);
    } catch (...) {
        // A curve whose length cannot be had leaves the line out.
    }
    // What is listed is the order, one more than the degree: a cubic spline shows 4.
    list_printfInt(degree + 1, 11203);

    std::wstring properties;
    // Each property adds one word to a single line. The comma goes in front of the word, so the
    // first call passes false and the later ones true.
    const auto add = [&properties](unsigned id, bool comma) {
        KtString word;
        (void)word.loadString(ktdbResourceHandle(), id);
        if (comma)
            properties += L',';
        properties += word.kwszPtr();
    };
    add(closed ? 10010 : 10011, false);
    add(periodic ? 11204 : 11205, true);
    add(rational ? 11206 : 11207, true);
    KtGePlane plane;
    // A straight spline makes getPlane answer with an error status, yet planarity is set. That is
    // why the two lines below test the planarity and the status is dropped.
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    (void)getPlane(plane, planarity);
    add(planarity == KtDb::kPlanar ? 11210 : 11208, true);
    add(planarity == KtDb::kLinear ? 11209 : 11211, true);
    list_printfStr(properties.c_str(), 11212);

    list_printfInt(knots.length(), 11213);
    for (int i = 0; i < knots.length(); ++i)
        list_printfReal(knots[i], 11214);
    list_printfReal(knotTol, 11215);
    list_printfInt(points.length(), 11216);
    for (int i = 0; i < points.length(); ++i)
        list_printfWcsPt3dToUcs(points[i], 11217);
    list_printfReal(controlTol, 11218);
    const int fit = m_curve->numFitPoints();
    list_printfInt(fit, 11219);
    for (int i = 0; i < fit; ++i) {
        KtGePoint3d p;
        (void)m_curve->getFitPointAt(i, p);
        list_printfWcsPt3dToUcs(p, 11220);
    }
    const double fitTol = fitTolerance();
    // A fit tolerance of 1e-10 or less, such as that of a spline without one of its own, is left
    // out of the listing.
    if (std::fabs(fitTol) > 1e-10)
        list_printfReal(fitTol, 11221);
}

Tavo::ErrorStatus KtDbSplineImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus base = KtDbCurveImp::audit(auditInfo);
    if (base == Tavo::eUnrecoverableErrors || !auditInfo)
        return base;
    const int n = m_curve ? m_curve->numControlPoints() : 0;
    // One pair of neighbours more than 1e-8 apart is enough, and the loop stops there. With fewer
    // than two control points there is no such pair, so the spline counts as coincident.
    bool spread = false;
    for (int i = 1; i < n && !spread; ++i)
        spread = m_curve->controlPointAt(i).distanceTo(m_curve->controlPointAt(i - 1)) > 1e-8;
    const wchar_t *problem = nullptr;
    if (spread) {
        const KtGeKnotVector &knots = m_curve->knots();
        for (int i = 1; i < knots.length() && !problem; ++i) {
            // Knots may repeat but not fall: 0, 0, 1, 1 passes, and 0, 2, 1 is reported at the
            // third knot.
            if (knots[i] < knots[i - 1])
                problem = L"Knot vector of spline";
        }
        if (!problem)
            return base;
    } else {
        problem = L"Control points of spline is coincident";
    }
    auditInfo->errorsFound(1);
    KtDbObject *object = facade();
    auditInfo->printError(object, ktdbFormatErrMessage(problem).kwszPtr(),
                          ktdbFormatErrMessage(L"Invalid").kwszPtr(),
                          ktdbFormatErrMessage(L"Removed").kwszPtr());
    // Without leave to fix, the fault is reported and counted, and the spline stays in the
    // drawing.
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    // Erasing needs write access. The earlier state is remembered so that an object opened for
    // reading goes back to reading afterwards.
    const bool wasWritable = object->isWriteEnabled();
    if (wasWritable || object->upgradeOpen() == Tavo::eOk) {
        (void)object->erase(true);
        if (!wasWritable)
            (void)object->downgradeOpen();
    }
    auditInfo->errorsFixed(1);
    return Tavo::eUnrecoverableErrors;
}

// The curve protocol.

Tavo::ErrorStatus KtDbSplineImp::getStartParam(double &param) const
{
    assertReadEnabled();
    // A curve without knots has no parameter range, and the caller's value is left alone.
    if (m_curve->knots().isEmpty())
        return Tavo::eDegenerateGeometry;
    KtGeInterval range;
    m_curve->getInterval(range);
    param = range.lowerBound();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getEndParam(double &param) const
{
    assertReadEnabled();
    if (m_curve->knots().isEmpty())
        return Tavo::eDegenerateGeometry;
    KtGeInterval range;
    m_curve->getInterval(range);
    param = range.upperBound();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getStartPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    if (m_curve->numControlPoints() == 0)
        return Tavo::eDegenerateGeometry;
    point = m_curve->startPoint();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getEndPoint(KtGePoint3d &point) const
{
    assertReadEnabled();
    if (m_curve->numControlPoints() == 0)
        return Tavo::eDegenerateGeometry;
    point = m_curve->endPoint();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getPointAtParam(double param, KtGePoint3d &point) const
{
    assertReadEnabled();
    if (param < 0.0)
        return Tavo::eInvalidInput;
    point = m_curve->evalPoint(param);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    assertReadEnabled();
    param = m_curve->paramOf(point, KtGeContext::gTol);
    KtGeInterval range;
    m_curve->getInterval(range);
    // A slack of 1e-10 at both ends lets through a parameter that rounding has pushed just outside
    // the range.
    if (param < range.lowerBound() - 1e-10 || param > range.upperBound() + 1e-10)
        return Tavo::eInvalidInput;
    // The geometry finds a nearest parameter for a point off the curve as well. Evaluating it
    // again shows whether the point really lies there. The parameter is handed out even when the
    // status is an error.
    return m_curve->evalPoint(param).isEqualTo(point) ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbSplineImp::getDistAtParam(double param, double &dist) const
{
    assertReadEnabled();
    KtGeInterval range;
    m_curve->getInterval(range);
    // A parameter beyond the ends is brought back to them. On a range from 0 to 5, parameter 7
    // gives the whole length and -1 gives 0.
    const double clamped = std::min(std::max(param, range.lowerBound()), range.upperBound());
    dist = m_curve->length(range.lowerBound(), clamped, 0.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getParamAtDist(double dist, double &param) const
{
    assertReadEnabled();
    try {
        KtGeInterval range;
        m_curve->getInterval(range);
        // The length is measured from the start of the range, as in getDistAtParam. The geometry
        // throws when it finds no parameter, and that is turned into a status.
        param = m_curve->paramAtLength(range.lowerBound(), dist, true, 0.0);
    } catch (...) {
        return Tavo::eDegenerateGeometry;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    KtGeInterval range;
    m_curve->getInterval(range);
    // Outside the range the call fails instead of clamping, so a caller with a rounded parameter
    // has to bring it inside first.
    if (param < range.lowerBound() || param > range.upperBound())
        return Tavo::eInvalidInput;
    KtArray<KtGeVector3d> derivs;
    (void)m_curve->evalPoint(param, 1, derivs);
    // The list starts with the first derivative, so that is element 0. If it comes back empty, the
    // caller's vector keeps its value and the status is still eOk.
    if (derivs.length() > 0)
        deriv = derivs[0];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    assertReadEnabled();
    KtGeInterval range;
    m_curve->getInterval(range);
    if (param < range.lowerBound() || param > range.upperBound())
        return Tavo::eInvalidInput;
    KtArray<KtGeVector3d> derivs;
    (void)m_curve->evalPoint(param, 2, derivs);
    // The second derivative is element 1, and that needs a list of at least two.
    if (derivs.length() > 1)
        deriv = derivs[1];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                   bool) const
{
    assertReadEnabled();
    closest = m_curve->closestPointTo(given);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getClosestPointTo(const KtGePoint3d &given,
                                                   const KtGeVector3d &direction,
                                                   KtGePoint3d &closest, bool) const
{
    assertReadEnabled();
    // Without a direction to look along, the nearest point in space is taken. The unnamed flag is
    // not used, so the curve is not extended.
    if (direction.isZeroLength())
        closest = m_curve->closestPointTo(given);
    else
        closest = m_curve->projClosestPointTo(given, direction);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getOrthoProjectedCurve(const KtGePlane &plane,
                                                        KtDbCurve *&projected) const
{
    return getProjectedCurve(plane, plane.normal(), projected);
}

Tavo::ErrorStatus KtDbSplineImp::getProjectedCurve(const KtGePlane &plane,
                                                   const KtGeVector3d &direction,
                                                   KtDbCurve *&projected) const
{
    assertReadEnabled();
    projected = nullptr;
    // A direction that runs along the plane never meets it, so points could not be projected. For
    // the plane z = 0, direction (1,0,0) gives a dot product of 0 and is refused.
    if (std::fabs(direction.dotProduct(plane.normal())) <= 1e-10)
        return Tavo::eInvalidInput;
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KtArray<KtGePoint3d> points;
    KtArray<double> knots;
    KtArray<double> weights;
    double controlTol = 0.0;
    double knotTol = 0.0;
    (void)getNurbsData(degree, rational, closed, periodic, points, knots, weights, controlTol,
                       knotTol);
    // A parallel projection is an affine map, so projecting the control points projects the whole
    // curve. Knots and weights stay as they are.
    for (int i = 0; i < points.length(); ++i)
        points[i] = points[i].project(plane, direction);
    auto *spline = new KtDbSpline;
    (void)spline->setNurbsData(degree, rational, isClosed(), false, points, knots, weights,
                               controlTol, knotTol);
    // The new spline passes to the caller. On the failure above the pointer has already been set
    // to null.
    projected = spline;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    // The offset is not worked out here but by the protocol extension found on the facade. Without
    // a facade or a registered extension the answer is eNotApplicable.
    KtRxClass *key = KtDbSplineCurvePE::desc();
    const KtDbSplineCurvePE *extension =
            key && facade() ? KtDbSplineCurvePE::cast(facade()->queryX(key)) : nullptr;
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->getOffsetCurves(static_cast<const KtDbCurve *>(facade()), distance, curves);
}

Tavo::ErrorStatus KtDbSplineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                                 double distance,
                                                                 KtArray<void *> &curves) const
{
    assertReadEnabled();
    KtArray<void *> pieces;
    m_curve->getTrimmedOffset(-distance, planeNormal, pieces, KtGe::kExtend, KtGeContext::gTol);
    const auto *self = static_cast<const KtDbEntity *>(facade());
    for (int i = 0; i < pieces.length(); ++i) {
        auto *piece = static_cast<KtGeEntity3d *>(pieces[i]);
        if (piece && piece->isKindOf(KtGe::kNurbCurve3d)) {
            auto *nurb = static_cast<KtGeNurbCurve3d *>(piece);
            auto *spline = new KtDbSpline;
            // The new spline takes a copy of the curve, so the piece can be deleted below whether
            // it was used or not.
            spline->setNurbCurve3d(nurb);
            (void)spline->setPropertiesFrom(self);
            curves.append(spline);
        }
        delete piece;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getSpline(KtDbSpline *&spline) const
{
    assertReadEnabled();
    KtGePoint3d start;
    KtGePoint3d end;
    (void)getStartPoint(start);
    (void)getEndPoint(end);
    const KtGeNurbCurve3d segment{KtGeLineSeg3d(start, end)};
    const double tol = KtGeContext::gTol.pointTol();
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    segment.getDefinitionData(degree, rational, periodic, knots, points, weights);
    spline = new KtDbSpline;
    (void)spline->setNurbsData(degree, rational, false, false, points, knots.getArray(), weights,
                               tol, tol);
    return Tavo::eOk;
}

KtDbSpline *KtDbSplineImp::splineFromPiece(const KtGeNurbCurve3d &piece, double) const
{
    // The piece takes over this spline's control tolerance and its entity properties, such as
    // layer and colour. The unnamed number is not used.
    KtDbSpline *spline = splineFromControlData(piece, false, m_controlTol);
    (void)spline->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    return spline;
}

Tavo::ErrorStatus KtDbSplineImp::getSplitCurvesImp(const KtArray<double> &params,
                                                   KtArray<void *> &curves) const
{
    assertReadEnabled();
    const KtArray<double> given = params;
    curves.setLogicalLength(0);
    // n cuts give at most n + 1 pieces, so the array does not have to grow in the loop.
    curves.setPhysicalLength(given.length() + 1);
    KtGeNurbCurve3d work(*m_curve);
    KtGeInterval range;
    work.getInterval(range);
    const double d = work.knots().tolerance();
    for (int i = 0; i < given.length(); ++i) {
        const double p = given[i];
        // A cut within the knot tolerance of either end would leave a piece of no length. One
        // before the start is skipped, and one at or past the end stops the loop, which therefore
        // needs its parameters in rising order.
        if (p < range.lowerBound() + d)
            continue;
        if (p > range.upperBound() - d)
            break;
        // Repeated parameters are cut once. On a range from 0 to 10, the list 0, 3, 3, 7 gives the
        // pieces 0 to 3, 3 to 7 and 7 to 10.
        if (i > 0 && std::fabs(p - given[i - 1]) < 1e-10)
            continue;
        KtGeCurve3d *first = nullptr;
        KtGeCurve3d *second = nullptr;
        work.getSplitCurves(p, first, second);
        auto *firstNurb = splineNurbOf(first);
        auto *secondNurb = splineNurbOf(second);
        // If neither half is a NURBS curve the splitting stops, and what is left of the spline
        // becomes the last piece.
        if (!firstNurb && !secondNurb) {
            delete first;
            delete second;
            break;
        }
        if (firstNurb && secondNurb) {
            curves.append(splineFromPiece(*firstNurb, d));
            // The rest is copied into work before both halves are deleted below. The next
            // parameter is then cut from that rest.
            work = *secondNurb;
        } else {
            work = firstNurb ? *firstNurb : *secondNurb;
        }
        delete first;
        delete second;
    }
    // What remains after the last cut is a piece too, so a list without a usable parameter gives
    // one copy of the whole spline.
    curves.append(splineFromPiece(work, d));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getSplitCurvesImp(const KtArray<KtGePoint3d> &points,
                                                   KtArray<void *> &curves) const
{
    KtArray<double> params;
    double param = 0.0;
    for (int i = 0; i < points.length(); ++i) {
        (void)getParamAtPoint(points[i], param);
        params.append(param);
    }
    return getSplitCurvesImp(params, curves);
}

Tavo::ErrorStatus KtDbSplineImp::getAreaImp(double &area) const
{
    assertReadEnabled();
    const int n = m_curve->numControlPoints();
    double diagonal = 0.0;
    if (n > 0) {
        KtGePoint3d low = m_curve->controlPointAt(0);
        KtGePoint3d high = low;
        for (int i = 1; i < n; ++i) {
            const KtGePoint3d p = m_curve->controlPointAt(i);
            low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        diagonal = low.distanceTo(high);
    }
    // The tolerance grows with the size of the spline: a box with a diagonal of 100 gives 0.01.
    // The floor of 1e-10 keeps it above zero when all control points coincide.
    const KtGeTol tol = splineTolerance(std::max(1e-10, 1e-4 * diagonal));
    double value = 0.0;
    if (!m_curve->area(0.0, 0.0, value, tol))
        return Tavo::eNotApplicable;
    area = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &) const
{
    assertReadEnabled();
    // The caller gets a copy of its own to delete, so later changes to the spline do not reach it.
    curve = m_curve ? new KtGeNurbCurve3d(*m_curve) : nullptr;
    return m_curve ? Tavo::eOk : Tavo::eDegenerateGeometry;
}

Tavo::ErrorStatus KtDbSplineImp::getGeSplineData(KtGeNurbCurve3d &curve, const KtGeTol &) const
{
    assertReadEnabled();
    if (!m_curve)
        return Tavo::eDegenerateGeometry;
    curve = *m_curve;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSplineImp::setFromGeSplineData(const KtGeNurbCurve3d &curve,
                                                     const KtGeVector3d *, const KtGeTol &)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The copy is made before the old curve is deleted, so the call holds even when it is given
    // this spline's own curve.
    auto *copy = new KtGeNurbCurve3d(curve);
    delete m_curve;
    m_curve = copy;
    invalidateFlags();
    return Tavo::eOk;
}

void KtDbSplineImp::setNurbCurve3d(const KtGeNurbCurve3d *curve)
{
    // A null curve leaves the spline as it is. Its own curve would gain nothing from the copy, and
    // its planarity may stay.
    if (!curve || curve == m_curve)
        return;
    // Assigning into the existing object keeps its address, and the argument is copied in both
    // branches, so the caller still owns it.
    if (m_curve)
        *m_curve = *curve;
    else
        m_curve = new KtGeNurbCurve3d(*curve);
    invalidateFlags();
}
