// 2D polyline operations that have no body yet: each answers eNotImplementedYet or a neutral
// value until it is built.

#include "KtDb2dPolylineImp.h"
#include "KtDbCurve.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"

// Curve queries.

Tavo::ErrorStatus KtDb2dPolylineImp::getEndParam(double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getStartPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getEndPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getPointAtParam(double, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getParamAtPoint(const KtGePoint3d &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getDistAtParam(double, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getParamAtDist(double, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getDistAtPoint(const KtGePoint3d &, double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getPointAtDist(double, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getFirstDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getFirstDeriv(const KtGePoint3d &, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSecondDeriv(double, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSecondDeriv(const KtGePoint3d &, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getClosestPointTo(const KtGePoint3d &, KtGePoint3d &,
                                                       bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getClosestPointTo(const KtGePoint3d &, const KtGeVector3d &,
                                                       KtGePoint3d &, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getOrthoProjectedCurve(const KtGePlane &, KtDbCurve *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getProjectedCurve(const KtGePlane &, const KtGeVector3d &,
                                                       KtDbCurve *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotImplementedYet;
}

// Split, extend and area.

Tavo::ErrorStatus KtDb2dPolylineImp::getSplitCurves(const KtArray<double> &,
                                                    KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getSplitCurves(const KtArray<KtGePoint3d> &,
                                                    KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDb2dPolylineImp::GetSignArea() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getArea(double &) const
{
    return Tavo::eNotImplementedYet;
}
