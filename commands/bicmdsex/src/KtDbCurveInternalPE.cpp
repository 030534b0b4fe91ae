// The measurement extensions of the curves: the generic curve, the line, the arc, and the
// spline and helix that measure their NURBS curve.

#include "KtDbArc.h"
#include "KtDbCurve.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbHelix.h"
#include "KtDbLine.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeInterval.h"
#include "KtGeNurbCurve3d.h"

#include <cmath>

#include "IOrelServicesManager.h"
#include "OrelInterfaceGetters.h"

namespace {

constexpr double kCurvePETwoPi = 6.283185307179586476925286766559;
// The tolerance of the spline's parameter interval and of its length.
constexpr double kCurvePEIntervalTol = 1.e-12;
constexpr double kCurvePESplineLengthTol = 1.e-5;

// The services manager's angle rule; the same rule where no services are set up (a headless
// run), so that the angle never depends on whether the application is up.
double curvePENormalizeAngle(double angle)
{
    if (IOrelServicesManager *services = getServicesManagerInterface(getOrelInterfaces()))
        return services->normalizeAngle(angle);
    if (angle < 0.0)
        return std::fmod(angle, kCurvePETwoPi) + kCurvePETwoPi;
    if (angle >= kCurvePETwoPi)
        return std::fmod(angle, kCurvePETwoPi);
    return angle;
}

// The length of a spline's (or helix's) NURBS curve from the interval's upper bound to its lower
// bound; eInvalidInput, length untouched, without an implementation object or a curve.
Tavo::ErrorStatus curvePESplineLength(const KtDbEntity *entity, double &length)
{
    const KtDbSplineImp *imp =
            dynamic_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(entity));
    if (!imp)
        return Tavo::eInvalidInput;
    const KtGeNurbCurve3d *curve = imp->nurbCurve3d();
    if (!curve)
        return Tavo::eInvalidInput;
    KtGeInterval range(kCurvePEIntervalTol);
    curve->getInterval(range);
    length = std::fabs(
            curve->length(range.upperBound(), range.lowerBound(), kCurvePESplineLengthTol));
    return Tavo::eOk;
}

} // namespace

// The generic curve.

Tavo::ErrorStatus KtDbCurveInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    area = 0.0;
    const KtDbCurve *curve = KtDbCurve::cast(entity);
    if (!curve)
        return Tavo::eNotApplicable;
    return curve->getArea(area);
}

Tavo::ErrorStatus KtDbCurveInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    length = 0.0;
    const KtDbCurve *curve = KtDbCurve::cast(entity);
    if (!curve)
        return Tavo::eNotApplicable;
    double startParam = 0.0;
    double endParam = 1.0;
    if (curve->getStartParam(startParam) != Tavo::eOk || curve->getEndParam(endParam) != Tavo::eOk)
        return Tavo::eNotApplicable;
    double startDist = 0.0;
    double endDist = 0.0;
    if (curve->getDistAtParam(startParam, startDist) != Tavo::eOk
        || curve->getDistAtParam(endParam, endDist) != Tavo::eOk)
        return Tavo::eNotApplicable;
    length = std::fabs(endDist - startDist);
    return Tavo::eOk;
}

// The line.

Tavo::ErrorStatus KtDbLineInternalPE::entityArea(const KtDbEntity *, double &area) const
{
    area = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLineInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    length = 0.0;
    const KtDbLine *line = KtDbLine::cast(entity);
    if (!line)
        return Tavo::eNotApplicable;
    length = line->startPoint().distanceTo(line->endPoint());
    return Tavo::eOk;
}

// The arc.

Tavo::ErrorStatus KtDbArcInternalPE::entityAngle(const KtDbEntity *entity, double &angle) const
{
    angle = 0.0;
    const KtDbArc *arc = KtDbArc::cast(entity);
    if (!arc)
        return Tavo::eNotApplicable;
    angle = curvePENormalizeAngle(arc->endAngle() - arc->startAngle());
    return Tavo::eOk;
}

// The spline.

Tavo::ErrorStatus KtDbSplineInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    const KtDbSpline *spline = KtDbSpline::cast(entity);
    if (!spline)
        return Tavo::eInvalidInput;
    return spline->getArea(area);
}

Tavo::ErrorStatus KtDbSplineInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    return curvePESplineLength(entity, length);
}

// The helix.

Tavo::ErrorStatus KtDbHelixInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    area = 0.0;
    const KtDbSpline *helix = KtDbSpline::cast(entity);
    if (!helix)
        return Tavo::eNotApplicable;
    return helix->getArea(area);
}

Tavo::ErrorStatus KtDbHelixInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    return curvePESplineLength(entity, length);
}
