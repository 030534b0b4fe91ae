// The defaults of the curve operations.

#include "KtDbCurveImp.h"

#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

KtDbCurveImp::KtDbCurveImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbCurveImp::~KtDbCurveImp() = default;

bool KtDbCurveImp::isClosed() const
{
    KtGePoint3d start;
    KtGePoint3d end;
    (void)getStartPoint(start);
    (void)getEndPoint(end);
    return start.isEqualTo(end);
}

bool KtDbCurveImp::isPeriodic() const
{
    return false;
}

Tavo::ErrorStatus KtDbCurveImp::getStartParam(double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getEndParam(double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getStartPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getEndPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getPointAtParam(double, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getParamAtPoint(const KtGePoint3d &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getDistAtParam(double, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getParamAtDist(double, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getDistAtPoint(const KtGePoint3d &point, double &dist) const
{
    const Tavo::ErrorStatus es = getParamAtPoint(point, dist);
    if (es != Tavo::eOk)
        return es;
    return getDistAtParam(dist, dist);
}

Tavo::ErrorStatus KtDbCurveImp::getPointAtDist(double dist, KtGePoint3d &point) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtDist(dist, param);
    if (es != Tavo::eOk)
        return es;
    return getPointAtParam(param, point);
}

Tavo::ErrorStatus KtDbCurveImp::getFirstDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtPoint(point, param);
    if (es != Tavo::eOk)
        return es;
    return getFirstDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbCurveImp::getSecondDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const
{
    double param = 0.0;
    const Tavo::ErrorStatus es = getParamAtPoint(point, param);
    if (es != Tavo::eOk)
        return es;
    return getSecondDeriv(param, deriv);
}

Tavo::ErrorStatus KtDbCurveImp::getClosestPointTo(const KtGePoint3d &, KtGePoint3d &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getClosestPointTo(const KtGePoint3d &, const KtGeVector3d &,
                                                  KtGePoint3d &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getOrthoProjectedCurve(const KtGePlane &, KtDbCurve *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getProjectedCurve(const KtGePlane &, const KtGeVector3d &,
                                                  KtDbCurve *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &, double,
                                                                KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getSplitCurves(const KtArray<double> &, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getSplitCurves(const KtArray<KtGePoint3d> &,
                                               KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::extend(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbCurveImp::getArea(double &) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbCurveImp::appendNearestSnap(const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const
{
    KtGeVector3d view = KtGeVector3d::kZAxis;
    view.transformBy(viewXform.inverse());
    KtGePoint3d nearest;
    if (getClosestPointTo(pickPoint, view, nearest, false) == Tavo::eOk)
        snapPoints.append(nearest);
}

Tavo::ErrorStatus KtDbCurveImp::splitAtPointParams(const KtArray<KtGePoint3d> &points,
                                                   KtArray<void *> &curves) const
{
    KtArray<double> params;
    for (int i = 0; i < points.length(); ++i) {
        double param = 0.0;
        if (getParamAtPoint(points[i], param) != Tavo::eOk)
            return Tavo::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves);
}
