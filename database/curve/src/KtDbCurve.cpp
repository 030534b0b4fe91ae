// The curve facade: every operation but getSpline goes to the curve implementation.

#include "KtDbCurve.h"

#include "KtDbCurveImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbCurve, KtDbEntity, L"AcDbCurve", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

const KtDbCurveImp *curveImpOf(const KtDbCurve *curve)
{
    return static_cast<const KtDbCurveImp *>(KtDbSystemInternals::getImpObject(curve));
}

KtDbCurveImp *curveImpOf(KtDbCurve *curve)
{
    return static_cast<KtDbCurveImp *>(KtDbSystemInternals::getImpObject(curve));
}

} // namespace

KtDbCurve::KtDbCurve() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbCurveImp(this));
}

KtDbCurve::KtDbCurve(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbCurve::~KtDbCurve() = default;

bool KtDbCurve::isClosed() const
{
    return curveImpOf(this)->isClosed();
}

bool KtDbCurve::isPeriodic() const
{
    return curveImpOf(this)->isPeriodic();
}

Tavo::ErrorStatus KtDbCurve::getStartParam(double &param) const
{
    return curveImpOf(this)->getStartParam(param);
}

Tavo::ErrorStatus KtDbCurve::getEndParam(double &param) const
{
    return curveImpOf(this)->getEndParam(param);
}

Tavo::ErrorStatus KtDbCurve::getStartPoint(KtGePoint3d &point) const
{
    return curveImpOf(this)->getStartPoint(point);
}

Tavo::ErrorStatus KtDbCurve::getEndPoint(KtGePoint3d &point) const
{
    return curveImpOf(this)->getEndPoint(point);
}

Tavo::ErrorStatus KtDbCurve::getPointAtParam(double param, KtGePoint3d &point) const
{
    return curveImpOf(this)->getPointAtParam(param, point);
}

Tavo::ErrorStatus KtDbCurve::getParamAtPoint(const KtGePoint3d &point, double &param) const
{
    return curveImpOf(this)->getParamAtPoint(point, param);
}

Tavo::ErrorStatus KtDbCurve::getDistAtParam(double param, double &dist) const
{
    return curveImpOf(this)->getDistAtParam(param, dist);
}

Tavo::ErrorStatus KtDbCurve::getParamAtDist(double dist, double &param) const
{
    return curveImpOf(this)->getParamAtDist(dist, param);
}

Tavo::ErrorStatus KtDbCurve::getDistAtPoint(const KtGePoint3d &point, double &dist) const
{
    return curveImpOf(this)->getDistAtPoint(point, dist);
}

Tavo::ErrorStatus KtDbCurve::getPointAtDist(double dist, KtGePoint3d &point) const
{
    return curveImpOf(this)->getPointAtDist(dist, point);
}

Tavo::ErrorStatus KtDbCurve::getFirstDeriv(double param, KtGeVector3d &deriv) const
{
    return curveImpOf(this)->getFirstDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbCurve::getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    return curveImpOf(this)->getFirstDeriv(point, deriv);
}

Tavo::ErrorStatus KtDbCurve::getSecondDeriv(double param, KtGeVector3d &deriv) const
{
    return curveImpOf(this)->getSecondDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbCurve::getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    return curveImpOf(this)->getSecondDeriv(point, deriv);
}

Tavo::ErrorStatus KtDbCurve::getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                               bool extend) const
{
    return curveImpOf(this)->getClosestPointTo(given, closest, extend);
}

Tavo::ErrorStatus KtDbCurve::getClosestPointTo(const KtGePoint3d &given,
                                               const KtGeVector3d &direction, KtGePoint3d &closest,
                                               bool extend) const
{
    return curveImpOf(this)->getClosestPointTo(given, direction, closest, extend);
}

Tavo::ErrorStatus KtDbCurve::getOrthoProjectedCurve(const KtGePlane &plane,
                                                    KtDbCurve *&projected) const
{
    return curveImpOf(this)->getOrthoProjectedCurve(plane, projected);
}

Tavo::ErrorStatus KtDbCurve::getProjectedCurve(const KtGePlane &plane,
                                               const KtGeVector3d &direction,
                                               KtDbCurve *&projected) const
{
    return curveImpOf(this)->getProjectedCurve(plane, direction, projected);
}

Tavo::ErrorStatus KtDbCurve::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    return curveImpOf(this)->getOffsetCurves(distance, curves);
}

Tavo::ErrorStatus KtDbCurve::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                             double distance,
                                                             KtArray<void *> &curves) const
{
    return curveImpOf(this)->getOffsetCurvesGivenPlaneNormal(planeNormal, distance, curves);
}

Tavo::ErrorStatus KtDbCurve::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurve::getSplitCurves(const KtArray<double> &params,
                                            KtArray<void *> &curves) const
{
    return curveImpOf(this)->getSplitCurves(params, curves);
}

Tavo::ErrorStatus KtDbCurve::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                            KtArray<void *> &curves) const
{
    return curveImpOf(this)->getSplitCurves(points, curves);
}

Tavo::ErrorStatus KtDbCurve::extend(double newParam)
{
    return curveImpOf(this)->extend(newParam);
}

Tavo::ErrorStatus KtDbCurve::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    return curveImpOf(this)->extend(extendStart, toPoint);
}

Tavo::ErrorStatus KtDbCurve::getArea(double &area) const
{
    return curveImpOf(this)->getArea(area);
}
