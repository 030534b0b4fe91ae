// The nearest point of an ellipse or spline, and segments tangent to one or two curves.

#include "KtDbCurveTangent.h"

#include "KtDbAuxiFun.h"
#include "KtDbCurve.h"
#include "KtDbEllipse.h"
#include "KtDbSpline.h"
#include "KtGeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint3d.h"
#include "KtGePointOnCurve3d.h"
#include "KtGeTol.h"

#include <memory>

namespace {

/// The entity's own geometry curve (the caller's), or null.
std::unique_ptr<KtGeCurve3d> tangentGeCurveOf(const KtDbEntity *entity)
{
    // The conversion's status is dropped because the pointer carries the outcome: curve stays null
    // for a null entity, and callers test the returned owner before using it.
    KtGeCurve3d *curve = nullptr;
    if (entity)
        (void)AUXI_DB_FUN::SimpleKtDbToKtGeImpl(entity, curve);
    return std::unique_ptr<KtGeCurve3d>(curve);
}

/// The nearest point within the curve entity's parameter range.
void tangentEntityClosest(const KtDbCurve *entity, const KtGePoint3d &point, KtGePoint3d &result,
                          double &param)
{
    // Without geometry the function returns with result and param as the caller left them, so both
    // should hold usable values beforehand.
    const std::unique_ptr<KtGeCurve3d> curve = tangentGeCurveOf(entity);
    if (!curve)
        return;
    param = 1e10;
    // The search runs on the entity's geometry curve, and its parameter can still lie outside the
    // entity's own range. That is why the range is tested again below.
    getClosestPtToCurve(curve.get(), point, result, param, false);
    double start = 0.0;
    double end = 0.0;
    // If either bound cannot be read, the point found so far stands without being limited to the
    // range.
    if (entity->getStartParam(start) != Tavo::eOk || entity->getEndParam(end) != Tavo::eOk)
        return;
    if (param >= start && param <= end)
        return;
    const KtGePoint3d startPoint = curve->evalPoint(start);
    const KtGePoint3d endPoint = curve->evalPoint(end);
    // Outside the range the answer is one of the two ends, chosen by distance in space and not by
    // parameter, since on a closed curve a parameter past the end may lie close to the start. With
    // equal distances the end point wins.
    if (point.distanceTo(startPoint) < point.distanceTo(endPoint)) {
        result = startPoint;
        param = start;
    } else {
        result = endPoint;
        param = end;
    }
}

Tavo::ErrorStatus tangentPointToParam(const KtDbCurve *entity, const KtGePoint3d &point,
                                      double &param)
{
    if (!entity)
        return Tavo::eDegenerateGeometry;
    // nearest starts as the given point because tangentEntityClosest may return without writing
    // it.
    KtGePoint3d nearest = point;
    tangentEntityClosest(entity, point, nearest, param);
    const KtGeVector3d off = point - nearest;
    // The squared distance is compared, so 1e-18 accepts points up to 1e-9 from the curve. param
    // is written before this test, so a caller that gets the failure status still finds the
    // nearest parameter in it.
    return off.dotProduct(off) > 1e-18 ? Tavo::eGeneralModelingFailure : Tavo::eOk;
}

} // namespace

// param is both input and output: on entry it places the point-on-curve object handed to the
// search, on return it is the parameter found. With a null curve neither result nor param changes.
void getClosestPtToCurve(const KtGeCurve3d *curve, const KtGePoint3d &point, KtGePoint3d &result,
                         double &param, bool normalPoint)
{
    if (!curve)
        return;
    KtGeTol tol;
    tol.setPointTol(1e-10);
    tol.setVectorTol(1e-10);
    KtGeInterval range(1e-12);
    curve->getInterval(range);
    KtGePointOnCurve3d onCurve(*curve, param);
    if (normalPoint)
        (void)curve->getNormalPoint(point, onCurve, tol);
    else
        curve->getClosestPointTo(point, onCurve, tol);
    // result is fixed here. The period shifts below change only param, because whole periods lead
    // back to the same point.
    result = onCurve.point();
    param = onCurve.parameter();
    if (range.contains(param))
        return;
    // The period is that of the unbounded curve: a copy is freed from its interval.
    const std::unique_ptr<KtGeCurve3d> unbounded(static_cast<KtGeCurve3d *>(curve->copy()));
    unbounded->setInterval();
    double period = 0.0;
    // A period of zero or less must stop here, otherwise the loops below would never end.
    if (!unbounded->isPeriodic(period) || period <= 0.0)
        return;
    // With a period of 6.28 and a range from 5 to 7, a parameter of 0.5 becomes 6.78. When the
    // range is shorter than the period, the result may still miss it: for 1 to 2, a parameter of 5
    // becomes -1.28. tangentEntityClosest handles that case by choosing an end.
    if (range.isBoundedBelow()) {
        while (param < range.lowerBound())
            param += period;
    }
    if (range.isBoundedAbove()) {
        while (param > range.upperBound())
            param -= period;
    }
}

void getEllipseClosestPt(const KtDbEllipse *ellipse, const KtGePoint3d &point, KtGePoint3d &result,
                         double &param)
{
    tangentEntityClosest(ellipse, point, result, param);
}

void getSplineClosestPt(const KtDbSpline *spline, const KtGePoint3d &point, KtGePoint3d &result,
                        double &param)
{
    tangentEntityClosest(spline, point, result, param);
}

Tavo::ErrorStatus pointToParamByEllipse(const KtDbEllipse *ellipse, const KtGePoint3d &point,
                                        double &param)
{
    return tangentPointToParam(ellipse, point, param);
}

Tavo::ErrorStatus pointToParamBySpline(const KtDbSpline *spline, const KtGePoint3d &point,
                                       double &param)
{
    return tangentPointToParam(spline, point, param);
}

Tavo::ErrorStatus getTangentPntsFromTwoCurves(KtGeCurve3d *curve1, double param1, double *point1,
                                              KtGeCurve3d *curve2, double param2, double *point2)
{
    // With no curve at all there is nothing to solve: both points stay as given and the call
    // succeeds.
    if (!curve1 && !curve2)
        return Tavo::eOk;
    KtGeLineSeg3d segment;
    bool success = false;
    // A null curve means that side is a fixed point, read from its array. The parameters are
    // starting values for the solver, which reports through success whether it found a tangent.
    if (!curve1)
        segment.set(*curve2, KtGePoint3d(point1[0], point1[1], point1[2]), param2, success);
    else if (!curve2)
        segment.set(*curve1, KtGePoint3d(point2[0], point2[1], point2[2]), param1, success);
    else
        segment.set(*curve1, *curve2, param1, param2, success);
    if (!success)
        return Tavo::eGeneralModelingFailure;
    // Both arrays are overwritten only after success, so a failed call leaves the input points
    // intact.
    const KtGePoint3d start = segment.startPoint();
    const KtGePoint3d end = segment.endPoint();
    point1[0] = start.x;
    point1[1] = start.y;
    point1[2] = start.z;
    point2[0] = end.x;
    point2[1] = end.y;
    point2[2] = end.z;
    return Tavo::eOk;
}

Tavo::ErrorStatus getTangentPntsFromTwoCurves(KtDbCurve *curves[2], double points[2][3],
                                              double *tangent1, double *tangent2)
{
    std::unique_ptr<KtGeCurve3d> geometry[2];
    double params[2] = {0.0, 0.0};
    // The solver overwrites its point arrays, so it works on this copy and the caller's points
    // stay unchanged.
    double seeds[2][3] = {};
    for (int i = 0; i < 2; ++i) {
        for (int axis = 0; axis < 3; ++axis)
            seeds[i][axis] = points[i][axis];
        // A null entry is a fixed point: its seed remains the given point and its geometry stays
        // null, which selects the point-and-curve form in the overload above.
        if (!curves[i])
            continue;
        if (!KtDbEllipse::cast(curves[i]) && !KtDbSpline::cast(curves[i]))
            return Tavo::eGeneralModelingFailure;
        const KtGePoint3d given(points[i][0], points[i][1], points[i][2]);
        // The seed starts as the given point, so it keeps a valid value if the entity yields no
        // geometry.
        KtGePoint3d seed = given;
        tangentEntityClosest(curves[i], given, seed, params[i]);
        geometry[i] = tangentGeCurveOf(curves[i]);
        if (geometry[i]) {
            // A second search from the seed refines the starting parameter.
            KtGePoint3d refined;
            getClosestPtToCurve(geometry[i].get(), seed, refined, params[i], false);
        }
        seeds[i][0] = seed.x;
        seeds[i][1] = seed.y;
        seeds[i][2] = seed.z;
    }
    // The geometry array keeps ownership of both curves; the overload only borrows them for the
    // call.
    const Tavo::ErrorStatus es = getTangentPntsFromTwoCurves(
            geometry[0].get(), params[0], seeds[0], geometry[1].get(), params[1], seeds[1]);
    if (es != Tavo::eOk)
        return es;
    for (int axis = 0; axis < 3; ++axis) {
        tangent1[axis] = seeds[0][axis];
        tangent2[axis] = seeds[1][axis];
    }
    return Tavo::eOk;
}
