// Curve entities as geometry curves: lines, rays, construction lines, circles, arcs, ellipses,
// splines, and the dispatch over every curve kind.

#include "KtDbCurveToGe.h"

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc3d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint3d.h"
#include "KtGeRay3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cmath>

namespace {

/// The X axis of the object coordinates of a normal (the arbitrary-axis rule).
KtGeVector3d curveToGeObjectXAxis(const KtGeVector3d &normal)
{
    // Works on a unit copy, because the limit below compares single components and means nothing
    // for a vector of another length.
    KtGeVector3d n = normal;
    n.normalize(KtGeContext::gTol);
    if (n.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol))
        return KtGeVector3d::kXAxis;
    constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
    // Close to the Z axis the world Y axis is crossed with the normal, elsewhere the world Z axis.
    // A normal of (1, 0, 0) gives (0, 1, 0), and (0, 0, -1) gives (-1, 0, 0). Using Z near the
    // pole would cross two almost parallel vectors.
    KtGeVector3d axis =
            std::fabs(n.x) <= kArbitraryAxisLimit && std::fabs(n.y) <= kArbitraryAxisLimit
                    ? KtGeVector3d(n.z, 0.0, -n.x)
                    : KtGeVector3d(-n.y, n.x, 0.0);
    // A normal of zero length leads to a zero axis, which is returned without normalizing.
    if (!axis.isZeroLength(KtGeContext::gTol))
        axis.normalize(KtGeContext::gTol);
    return axis;
}

} // namespace

// As in the other conversions here, the result is a new object that the caller has to delete, and
// a null entity gives null.
KtGeLine3d *KtDbCurveToGe::line3d(const KtDbXline *xline)
{
    if (!xline)
        return nullptr;
    return new KtGeLine3d(xline->basePoint(), xline->unitDir());
}

KtGeRay3d *KtDbCurveToGe::ray3d(const KtDbRay *ray)
{
    if (!ray)
        return nullptr;
    return new KtGeRay3d(ray->basePoint(), ray->unitDir());
}

KtGeLineSeg3d *KtDbCurveToGe::lineSeg3d(const KtDbLine *line)
{
    if (!line)
        return nullptr;
    return new KtGeLineSeg3d(line->startPoint(), line->endPoint());
}

KtGeCircArc3d *KtDbCurveToGe::circArc3d(const KtDbArc *arc)
{
    if (!arc)
        return nullptr;
    const KtGeVector3d normal = arc->normal();
    // The angles of an arc entity are counted from the X axis of its object coordinates. Passing
    // that axis as the reference lets them be used unchanged; another reference would turn the arc
    // about its center.
    return new KtGeCircArc3d(arc->center(), normal, curveToGeObjectXAxis(normal), arc->radius(),
                             arc->startAngle(), arc->endAngle());
}

KtGeCircArc3d *KtDbCurveToGe::circArc3d(const KtDbCircle *circle)
{
    if (!circle)
        return nullptr;
    return new KtGeCircArc3d(circle->center(), circle->normal(), circle->radius());
}

KtGeEllipArc3d *KtDbCurveToGe::ellipArc3d(const KtDbEllipse *ellipse)
{
    if (!ellipse)
        return nullptr;
    double start = 0.0;
    double end = 0.0;
    (void)ellipse->getStartParam(start);
    (void)ellipse->getEndParam(end);
    // The length of this vector is the major radius, and the minor one follows from the ratio. A
    // major axis of (4, 0, 0) with a ratio of 0.5 gives radii of 4 and 2.
    const KtGeVector3d major = ellipse->majorAxis();
    const double majorRadius = major.length();
    auto *arc = new KtGeEllipArc3d;
    arc->setCenter(ellipse->center());
    arc->setAxes(major, ellipse->minorAxis());
    arc->setMajorRadius(majorRadius);
    arc->setMinorRadius(ellipse->radiusRatio() * majorRadius);
    arc->setAngles(start, end);
    return arc;
}

KtGeNurbCurve3d *KtDbCurveToGe::nurbCurve3d(const KtDbSpline *spline)
{
    if (!spline)
        return nullptr;
    const auto *imp = static_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
    const KtGeNurbCurve3d *curve = imp ? imp->nurbCurve3d() : nullptr;
    // A copy is returned, so the caller may change or delete it while the spline keeps its own
    // curve. A spline without a NURBS curve gives null.
    return curve ? new KtGeNurbCurve3d(*curve) : nullptr;
}

// Picks the conversion by the class of the entity. The splineFit flag matters only for 2D and 3D
// polylines, where it chooses the smooth curve over the drawn segments.
KtGeCurve3d *KtDbCurveToGe::curve3d(const KtDbCurve *curve, bool splineFit)
{
    if (!curve)
        return nullptr;
    // The classes are compared for identity, which is what makes the static casts below valid. An
    // entity of a class derived from one of these matches none of them and gives null.
    const KtRxClass *cls = curve->isA();
    if (cls == KtDbLine::desc())
        return lineSeg3d(static_cast<const KtDbLine *>(curve));
    if (cls == KtDbRay::desc())
        return ray3d(static_cast<const KtDbRay *>(curve));
    if (cls == KtDbXline::desc())
        return line3d(static_cast<const KtDbXline *>(curve));
    if (cls == KtDbCircle::desc())
        return circArc3d(static_cast<const KtDbCircle *>(curve));
    if (cls == KtDbArc::desc())
        return circArc3d(static_cast<const KtDbArc *>(curve));
    if (cls == KtDbEllipse::desc())
        return ellipArc3d(static_cast<const KtDbEllipse *>(curve));
    if (cls == KtDbSpline::desc())
        return nurbCurve3d(static_cast<const KtDbSpline *>(curve));
    if (cls == KtDbPolyline::desc())
        return compositeCurve3d(static_cast<const KtDbPolyline *>(curve));
    if (cls == KtDb2dPolyline::desc() || cls == KtDb3dPolyline::desc())
        return polylineCurve3d(curve, splineFit);
    return nullptr;
}
