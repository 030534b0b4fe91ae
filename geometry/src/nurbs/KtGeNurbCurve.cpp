#include "KtGeConvert.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeIndirectExportInterface.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGePolyline2d.h"
#include "KtGePolyline3d.h"
#include "KtGePolyline3dImp.h"

namespace {

// The implementations of other facades; a facade without one converts as an empty shape.
KtGeNurbCurve3dImp *fromPolyline(const KtGeImpEntity3d *imp, int degree, bool isPeriodic)
{
    if (const auto *poly = dynamic_cast<const KtGePolyline3dImp *>(imp))
        return new KtGeNurbCurve3dImp(3, degree, *poly, isPeriodic);
    return new KtGeNurbCurve3dImp(3);
}

KtGeNurbCurve3dImp *fromArc(const KtGeImpEntity3d *imp)
{
    if (const auto *arc = dynamic_cast<const KtGeEllipArc3dImp *>(imp))
        return new KtGeNurbCurve3dImp(3, *arc, 0);
    return new KtGeNurbCurve3dImp(3);
}

KtGeNurbCurve3dImp *fromSegment(const KtGeImpEntity3d *imp)
{
    if (const auto *seg = dynamic_cast<const KtGeLineSeg3dImp *>(imp))
        return new KtGeNurbCurve3dImp(3, *seg);
    return new KtGeNurbCurve3dImp(3);
}

} // namespace

// 3D facade

KtGeNurbCurve3d::KtGeNurbCurve3d()
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d,
                                                   3);
}

KtGeNurbCurve3d::KtGeNurbCurve3d(const KtGeNurbCurve3d &source) = default;

KtGeNurbCurve3d::KtGeNurbCurve3d(int degree, const KtGeKnotVector &knots,
                                 const KtArray<KtGePoint3d> &controlPoints, bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d, 3,
                                                   degree, knots, controlPoints, isPeriodic);
}

KtGeNurbCurve3d::KtGeNurbCurve3d(int degree, const KtGeKnotVector &knots,
                                 const KtArray<KtGePoint3d> &controlPoints,
                                 const KtArray<double> &weights, bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d, 3,
                                                   degree, knots, controlPoints, weights,
                                                   isPeriodic);
}

KtGeNurbCurve3d::KtGeNurbCurve3d(int degree, const KtGePolyline3d &fitPolyline, bool isPeriodic)
{
    KtGeFacadeBinding::adopt(
            this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d,
            fromPolyline(KtGeImpEntity3d::getImpl(&fitPolyline), degree, isPeriodic));
}

KtGeNurbCurve3d::KtGeNurbCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                 const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                                 bool startTangentDefined, bool endTangentDefined,
                                 const KtGeTol &fitTolerance)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d, 3, fitPoints, startTangent, endTangent,
            startTangentDefined, endTangentDefined, fitTolerance);
}

KtGeNurbCurve3d::KtGeNurbCurve3d(const KtArray<KtGePoint3d> &fitPoints, const KtGeTol &fitTolerance)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d, 3,
                                                   fitPoints, fitTolerance);
}

KtGeNurbCurve3d::KtGeNurbCurve3d(const KtArray<KtGePoint3d> &fitPoints,
                                 const KtArray<KtGeVector3d> &fitTangents,
                                 const KtGeTol &fitTolerance, bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d, 3,
                                                   fitPoints, fitTangents, fitTolerance,
                                                   isPeriodic);
}

KtGeNurbCurve3d::KtGeNurbCurve3d(const KtGeEllipArc3d &ellipse)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d,
                             fromArc(KtGeImpEntity3d::getImpl(&ellipse)));
}

KtGeNurbCurve3d::KtGeNurbCurve3d(const KtGeLineSeg3d &linSeg)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve3d,
                             fromSegment(KtGeImpEntity3d::getImpl(&linSeg)));
}

#undef BIND3D

KtGeNurbCurve3d &KtGeNurbCurve3d::operator=(const KtGeNurbCurve3d &source)
{
    KtGeSplineEnt3d::operator=(source);
    return *this;
}

int KtGeNurbCurve3d::numFitPoints() const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->numFitPoints();
}

bool KtGeNurbCurve3d::getFitPointAt(int index, KtGePoint3d &point) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitPointAt(index, point);
}

bool KtGeNurbCurve3d::getFitTolerance(KtGeTol &fitTolerance) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitTolerance(fitTolerance);
}

bool KtGeNurbCurve3d::getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitTangents(startTangent,
                                                                               endTangent);
}

bool KtGeNurbCurve3d::getFitTangents(KtGeVector3d &startTangent, KtGeVector3d &endTangent,
                                     bool &startTangentDefined, bool &endTangentDefined) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitTangents(
            startTangent, endTangent, startTangentDefined, endTangentDefined);
}

bool KtGeNurbCurve3d::getFitData(KtArray<KtGePoint3d> &fitPoints, KtGeTol &fitTolerance,
                                 bool &tangentsExist, KtGeVector3d &startTangent,
                                 KtGeVector3d &endTangent) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitData(
            fitPoints, fitTolerance, tangentsExist, startTangent, endTangent);
}

void KtGeNurbCurve3d::getDefinitionData(int &degree, bool &rational, bool &periodic,
                                        KtGeKnotVector &knots, KtArray<KtGePoint3d> &controlPoints,
                                        KtArray<double> &weights) const
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getDefinitionData(
            degree, rational, periodic, knots, controlPoints, weights);
}

int KtGeNurbCurve3d::numWeights() const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->numWeights();
}

double KtGeNurbCurve3d::weightAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->weightAt(index);
}

bool KtGeNurbCurve3d::evalMode() const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->evalMode();
}

bool KtGeNurbCurve3d::getParamsOfC1Discontinuity(KtArray<double> &params, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getParamsOfC1Discontinuity(params,
                                                                                           tol);
}

bool KtGeNurbCurve3d::getParamsOfG1Discontinuity(KtArray<double> &params, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getParamsOfG1Discontinuity(params,
                                                                                           tol);
}

bool KtGeNurbCurve3d::setFitPointAt(int index, const KtGePoint3d &point)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitPointAt(index, point);
}

bool KtGeNurbCurve3d::addFitPointAt(int index, const KtGePoint3d &point)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->addFitPointAt(index, point);
}

bool KtGeNurbCurve3d::deleteFitPointAt(int index)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->deleteFitPointAt(index);
}

bool KtGeNurbCurve3d::setFitTolerance(const KtGeTol &fitTol)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitTolerance(fitTol);
}

bool KtGeNurbCurve3d::setFitTangents(const KtGeVector3d &startTangent,
                                     const KtGeVector3d &endTangent)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitTangents(startTangent,
                                                                               endTangent);
}

bool KtGeNurbCurve3d::setFitTangents(const KtGeVector3d &startTangent,
                                     const KtGeVector3d &endTangent, bool startTangentDefined,
                                     bool endTangentDefined) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitTangents(
            startTangent, endTangent, startTangentDefined, endTangentDefined);
}

KtGeNurbCurve3d &KtGeNurbCurve3d::setFitData(const KtArray<KtGePoint3d> &fitPoints,
                                             const KtGeVector3d &startTangent,
                                             const KtGeVector3d &endTangent, const KtGeTol &fitTol)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitData(fitPoints, startTangent,
                                                                    endTangent, fitTol);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::setFitData(const KtGeKnotVector &fitKnots,
                                             const KtArray<KtGePoint3d> &fitPoints,
                                             const KtGeVector3d &startTangent,
                                             const KtGeVector3d &endTangent, const KtGeTol &fitTol,
                                             bool isPeriodic)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitData(
            fitKnots, fitPoints, startTangent, endTangent, fitTol, isPeriodic);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::setFitData(int degree, const KtArray<KtGePoint3d> &fitPoints,
                                             const KtGeTol &fitTol)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitData(degree, fitPoints, fitTol);
    return *this;
}

void KtGeNurbCurve3d::setDefinitionData(int degree, bool rational, bool periodic,
                                        const KtGeKnotVector &knots,
                                        const KtArray<KtGePoint3d> &controlPoints,
                                        const KtArray<double> &weights)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setDefinitionData(
            degree, rational, periodic, knots, controlPoints, weights);
}

bool KtGeNurbCurve3d::purgeFitData()
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->purgeFitData();
}

KtGeNurbCurve3d &KtGeNurbCurve3d::addKnot(double newKnot)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->addKnot(newKnot);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::insertKnot(double newKnot)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->insertKnot(newKnot);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::setWeightAt(int index, double weight)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setWeightAt(index, weight);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::setEvalMode(bool evalMode)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setEvalMode(evalMode);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::joinWith(const KtGeNurbCurve3d &curve)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->joinWith(
            *KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(curve.m_pImpl));
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::hardTrimByParams(double newStartParam, double newEndParam)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->hardTrimByParams(newStartParam,
                                                                          newEndParam);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::makeRational(double weight)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeRational(weight);
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::makeClosed()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeClosed();
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::makePeriodic()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makePeriodic();
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::makeNonPeriodic()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeNonPeriodic();
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::makeOpen()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeOpen();
    return *this;
}

KtGeNurbCurve3d &KtGeNurbCurve3d::elevateDegree(int plusDegree)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->elevateDegree(plusDegree);
    return *this;
}

// 2D facade

KtGeNurbCurve2d::KtGeNurbCurve2d()
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d,
                                                   2);
}

KtGeNurbCurve2d::KtGeNurbCurve2d(const KtGeNurbCurve2d &source) = default;

KtGeNurbCurve2d::KtGeNurbCurve2d(int degree, const KtGeKnotVector &knots,
                                 const KtArray<KtGePoint2d> &controlPoints, bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d, 3,
                                                   degree, knots, lift(controlPoints), isPeriodic);
}

KtGeNurbCurve2d::KtGeNurbCurve2d(int degree, const KtGeKnotVector &knots,
                                 const KtArray<KtGePoint2d> &controlPoints,
                                 const KtArray<double> &weights, bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d, 3,
                                                   degree, knots, lift(controlPoints), weights,
                                                   isPeriodic);
}

KtGeNurbCurve2d::KtGeNurbCurve2d(int degree, const KtGePolyline2d &fitPolyline, bool isPeriodic)
{
    KtGeFacadeBinding::adopt(
            this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d,
            fromPolyline(KtGeImpEntity3d::getImpl(&fitPolyline), degree, isPeriodic));
}

KtGeNurbCurve2d::KtGeNurbCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                 const KtGeVector2d &startTangent, const KtGeVector2d &endTangent,
                                 bool startTangentDefined, bool endTangentDefined,
                                 const KtGeTol &fitTolerance)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d, 3, lift(fitPoints), lift(startTangent),
            lift(endTangent), startTangentDefined, endTangentDefined, fitTolerance);
}

KtGeNurbCurve2d::KtGeNurbCurve2d(const KtArray<KtGePoint2d> &fitPoints, const KtGeTol &fitTolerance)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d, 3,
                                                   lift(fitPoints), fitTolerance);
}

KtGeNurbCurve2d::KtGeNurbCurve2d(const KtArray<KtGePoint2d> &fitPoints,
                                 const KtArray<KtGeVector2d> &fitTangents,
                                 const KtGeTol &fitTolerance, bool isPeriodic)
{
    KtGeFacadeBinding::bindNew<KtGeNurbCurve3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d, 3,
                                                   lift(fitPoints), lift(fitTangents), fitTolerance,
                                                   isPeriodic);
}

KtGeNurbCurve2d::KtGeNurbCurve2d(const KtGeEllipArc2d &ellipse)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d,
                             fromArc(KtGeImpEntity3d::getImpl(&ellipse)));
}

KtGeNurbCurve2d::KtGeNurbCurve2d(const KtGeLineSeg2d &linSeg)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kNurbCurve2d,
                             fromSegment(KtGeImpEntity3d::getImpl(&linSeg)));
}

#undef BIND2D

KtGeNurbCurve2d &KtGeNurbCurve2d::operator=(const KtGeNurbCurve2d &source)
{
    KtGeSplineEnt2d::operator=(source);
    return *this;
}

int KtGeNurbCurve2d::numFitPoints() const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->numFitPoints();
}

bool KtGeNurbCurve2d::getFitPointAt(int index, KtGePoint2d &point) const
{
    KtGePoint3d p(0.0, 0.0, 0.0);
    const bool found = KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitPointAt(index, p);
    point = drop(p);
    return found;
}

bool KtGeNurbCurve2d::getFitTolerance(KtGeTol &fitTolerance) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitTolerance(fitTolerance);
}

bool KtGeNurbCurve2d::getFitTangents(KtGeVector2d &startTangent, KtGeVector2d &endTangent) const
{
    KtGeVector3d start(0.0, 0.0, 0.0);
    KtGeVector3d end(0.0, 0.0, 0.0);
    const bool defined =
            KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitTangents(start, end);
    startTangent = drop(start);
    endTangent = drop(end);
    return defined;
}

bool KtGeNurbCurve2d::getFitData(KtArray<KtGePoint2d> &fitPoints, KtGeTol &fitTolerance,
                                 bool &tangentsExist, KtGeVector2d &startTangent,
                                 KtGeVector2d &endTangent) const
{
    KtArray<KtGePoint3d> points(8);
    KtGeVector3d start(0.0, 0.0, 0.0);
    KtGeVector3d end(0.0, 0.0, 0.0);
    const bool hasData = KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getFitData(
            points, fitTolerance, tangentsExist, start, end);
    startTangent = drop(start);
    endTangent = drop(end);
    for (const KtGePoint3d &p : points)
        fitPoints.append(drop(p));
    return hasData;
}

void KtGeNurbCurve2d::getDefinitionData(int &degree, bool &rational, bool &periodic,
                                        KtGeKnotVector &knots, KtArray<KtGePoint2d> &controlPoints,
                                        KtArray<double> &weights) const
{
    KtArray<KtGePoint3d> points(8);
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getDefinitionData(
            degree, rational, periodic, knots, points, weights);
    for (const KtGePoint3d &p : points)
        controlPoints.append(drop(p));
}

int KtGeNurbCurve2d::numWeights() const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->numWeights();
}

double KtGeNurbCurve2d::weightAt(int index) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->weightAt(index);
}

bool KtGeNurbCurve2d::evalMode() const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->evalMode();
}

bool KtGeNurbCurve2d::getParamsOfC1Discontinuity(KtArray<double> &params, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getParamsOfC1Discontinuity(params,
                                                                                           tol);
}

bool KtGeNurbCurve2d::getParamsOfG1Discontinuity(KtArray<double> &params, const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->getParamsOfG1Discontinuity(params,
                                                                                           tol);
}

bool KtGeNurbCurve2d::setFitPointAt(int index, const KtGePoint2d &point)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitPointAt(index, lift(point));
}

bool KtGeNurbCurve2d::addFitPointAt(int index, const KtGePoint2d &point)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->addFitPointAt(index, lift(point));
}

bool KtGeNurbCurve2d::deleteFitPointAt(int index)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->deleteFitPointAt(index);
}

bool KtGeNurbCurve2d::setFitTolerance(const KtGeTol &fitTol)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitTolerance(fitTol);
}

bool KtGeNurbCurve2d::setFitTangents(const KtGeVector2d &startTangent,
                                     const KtGeVector2d &endTangent)
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitTangents(lift(startTangent),
                                                                               lift(endTangent));
}

KtGeNurbCurve2d &KtGeNurbCurve2d::setFitData(const KtArray<KtGePoint2d> &fitPoints,
                                             const KtGeVector2d &startTangent,
                                             const KtGeVector2d &endTangent, const KtGeTol &fitTol)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitData(
            lift(fitPoints), lift(startTangent), lift(endTangent), fitTol);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::setFitData(const KtGeKnotVector &fitKnots,
                                             const KtArray<KtGePoint2d> &fitPoints,
                                             const KtGeVector2d &startTangent,
                                             const KtGeVector2d &endTangent, const KtGeTol &fitTol,
                                             bool isPeriodic)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitData(
            fitKnots, lift(fitPoints), lift(startTangent), lift(endTangent), fitTol, isPeriodic);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::setFitData(int degree, const KtArray<KtGePoint2d> &fitPoints,
                                             const KtGeTol &fitTol)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setFitData(degree, lift(fitPoints),
                                                                    fitTol);
    return *this;
}

void KtGeNurbCurve2d::setDefinitionData(int degree, bool rational, bool periodic,
                                        const KtGeKnotVector &knots,
                                        const KtArray<KtGePoint2d> &controlPoints,
                                        const KtArray<double> &weights)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setDefinitionData(
            degree, rational, periodic, knots, lift(controlPoints), weights);
}

bool KtGeNurbCurve2d::purgeFitData()
{
    return KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->purgeFitData();
}

KtGeNurbCurve2d &KtGeNurbCurve2d::addKnot(double newKnot)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->addKnot(newKnot);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::insertKnot(double newKnot)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->insertKnot(newKnot);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::setWeightAt(int index, double weight)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setWeightAt(index, weight);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::setEvalMode(bool evalMode)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->setEvalMode(evalMode);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::joinWith(const KtGeNurbCurve2d &curve)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->joinWith(
            *KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(curve.m_pImpl));
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::hardTrimByParams(double newStartParam, double newEndParam)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->hardTrimByParams(newStartParam,
                                                                          newEndParam);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::makeRational(double weight)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeRational(weight);
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::makeClosed()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeClosed();
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::makePeriodic()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makePeriodic();
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::makeNonPeriodic()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeNonPeriodic();
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::makeOpen()
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->makeOpen();
    return *this;
}

KtGeNurbCurve2d &KtGeNurbCurve2d::elevateDegree(int plusDegree)
{
    KtGeFacadeBinding::imp<KtGeNurbCurve3dImp>(m_pImpl)->elevateDegree(plusDegree);
    return *this;
}

bool KtGeNurbCurve2d::intersectWith(const KtGeLine2d &, KtArray<KtGePoint2d> &, const KtGeTol &,
                                    KtArray<double> *) const
{
    return false;
}

// Direct data export

void KtGeIndirectExportInterface::setData(
        KtGeNurbCurve3d *curve, const int &degree, const KtArray<KtGePoint3d> &controlPoints,
        const KtGeKnotVector &knots, const KtArray<double> &weights,
        const KtArray<KtGePoint3d> &fitPoints, const KtGeVector3d &startTangent,
        const KtGeVector3d &endTangent, const bool &startTangentDefined,
        const bool &endTangentDefined, const bool &isPeriodic, const KtGeTol &fitTolerance)
{
    if (curve == nullptr)
        return;
    auto *imp = static_cast<KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(curve));
    imp->setData(degree, controlPoints, knots, weights, fitPoints, startTangent, endTangent,
                 startTangentDefined, endTangentDefined, isPeriodic, fitTolerance);
}

void KtGeIndirectExportInterface::setData(
        KtGeNurbCurve2d *curve, const int &degree, const KtArray<KtGePoint2d> &controlPoints,
        const KtGeKnotVector &knots, const KtArray<double> &weights,
        const KtArray<KtGePoint2d> &fitPoints, const KtGeVector2d &startTangent,
        const KtGeVector2d &endTangent, const bool &startTangentDefined,
        const bool &endTangentDefined, const bool &isPeriodic, const KtGeTol &fitTolerance)
{
    if (curve == nullptr)
        return;
    auto *imp = static_cast<KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(curve));
    imp->setData(degree, lift(controlPoints), knots, weights, lift(fitPoints), lift(startTangent),
                 lift(endTangent), startTangentDefined, endTangentDefined, isPeriodic,
                 fitTolerance);
}
