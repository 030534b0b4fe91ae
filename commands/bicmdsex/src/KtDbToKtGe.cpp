// The module's names for the database library's curve conversions.
#include "KtDbToKtGe.h"

#include "KtDbCurveToGe.h"

namespace KtDbToKtGe {

KtGeLine3d *line3d(const KtDbXline *xline)
{
    return KtDbCurveToGe::line3d(xline);
}

KtGeRay3d *ray3d(const KtDbRay *ray)
{
    return KtDbCurveToGe::ray3d(ray);
}

KtGeLineSeg3d *lineSeg3d(const KtDbLine *line)
{
    return KtDbCurveToGe::lineSeg3d(line);
}

KtGeCircArc3d *circArc3d(const KtDbArc *arc)
{
    return KtDbCurveToGe::circArc3d(arc);
}

KtGeCircArc3d *circArc3d(const KtDbCircle *circle)
{
    return KtDbCurveToGe::circArc3d(circle);
}

KtGeEllipArc3d *ellipArc3d(const KtDbEllipse *ellipse)
{
    return KtDbCurveToGe::ellipArc3d(ellipse);
}

KtGeNurbCurve3d *nurbCurve3d(const KtDbSpline *spline)
{
    return KtDbCurveToGe::nurbCurve3d(spline);
}

KtGeNurbCurve3d *nurbCurve3d(const KtDb2dPolyline *polyline)
{
    return KtDbCurveToGe::nurbCurve3d(polyline);
}

KtGeNurbCurve3d *nurbCurve3d(const KtDb3dPolyline *polyline)
{
    return KtDbCurveToGe::nurbCurve3d(polyline);
}

KtGeCompositeCurve3d *compositeCurve3d(const KtDbPolyline *polyline)
{
    return KtDbCurveToGe::compositeCurve3d(polyline);
}

KtGeCompositeCurve3d *compositeCurve3d(const KtDb2dPolyline *polyline)
{
    return KtDbCurveToGe::compositeCurve3d(polyline);
}

KtGeCompositeCurve3d *compositeCurve3d(const KtDb3dPolyline *polyline)
{
    return KtDbCurveToGe::compositeCurve3d(polyline);
}

KtGeCurve3d *curve3d(const KtDbCurve *curve, bool splineFit)
{
    return KtDbCurveToGe::curve3d(curve, splineFit);
}

} // namespace KtDbToKtGe
