// Entities as geometry curves and geometry curves as new entities.

#include "KtDbUtil.h"

#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbAuxiFun.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbCurveToGe.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbFace.h"
#include "KtDbFcf.h"
#include "KtDbImpText.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbRay.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtDbWipeout.h"
#include "KtDbXline.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEntityId.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGePolyline3d.h"
#include "KtGeRay3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cmath>

namespace {

// A full turn in radians: an ellipse made from 0 to this is whole until its end parameters are
// narrowed.
constexpr double kUtilTwoPi = 6.28318530717958647692;

/// Whether an entity of class cls takes the row of the listed class.
bool utilMatches(const KtRxClass *cls, const KtRxClass *listed, bool exactClass)
{
    if (cls == listed)
        return true;
    // Without exactClass a derived class takes the row of its base, so the order of the rows in
    // asKtGeCurve decides which base wins.
    return !exactClass && cls && listed && cls->isDerivedFrom(listed);
}

/// The points followed by the first of them again; null without points.
KtGeCurve3d *utilClosedLoop(const KtArray<KtGePoint3d> &points)
{
    if (points.isEmpty())
        return nullptr;
    // The array is the caller's and const, so the closing point goes onto a copy: A, B, C becomes
    // A, B, C, A.
    KtArray<KtGePoint3d> loop = points;
    loop.append(points[0]);
    return new KtGePolyline3d(loop);
}

KtArray<KtGePoint3d> utilGripPoints(const KtDbEntity *entity)
{
    KtArray<KtGePoint3d> points;
    KtArray<int> osnapModes;
    // The modes and ids are there only because the call fills them. Its status is dropped, so an
    // entity that yields no grips shows up as an empty array, which the callers turn into null.
    KtArray<int> geomIds;
    (void)entity->getGripPoints(points, osnapModes, geomIds);
    return points;
}

/// The bounding points b0..b3 as the loop b0, b1, b3, b2, b0.
KtGeCurve3d *utilBoundingLoop(const KtArray<KtGePoint3d> &bounds)
{
    // The exchange below needs four corners; fewer are closed in the order they come.
    if (bounds.length() < 4)
        return utilClosedLoop(bounds);
    KtArray<KtGePoint3d> points;
    points.append(bounds[0]);
    points.append(bounds[1]);
    // The last two corners change places because the bounds come row by row. Corners (0,0), (4,0),
    // (0,1), (4,1) joined as they come would run along the diagonals; exchanged they go round the
    // box as (0,0), (4,0), (4,1), (0,1).
    points.append(bounds[3]);
    points.append(bounds[2]);
    return utilClosedLoop(points);
}

/// The measured stretch of a linear dimension, from its first to its second extension-line
/// point, or the unbounded line through them.
KtGeCurve3d *utilExtensionLineCurve(const KtGePoint3d &first, const KtGePoint3d &second,
                                    bool extend)
{
    if (extend)
        return new KtGeLine3d(first, second);
    return new KtGeLineSeg3d(first, second);
}

/// The boundary of an image or a wipeout as a closed loop. The boundary comes closed already:
/// its closing vertex is dropped so that the loop closes once.
KtGeCurve3d *utilImageLoop(const KtDbRasterImage *image)
{
    KtArray<KtGePoint3d> vertices;
    (void)image->getVertices(vertices);
    // The length test keeps last and first off an empty array and stops a single vertex from being
    // compared with itself and dropped. A boundary A, B, C, D, A is cut to A, B, C, D, and
    // utilClosedLoop puts the final A back.
    if (vertices.length() > 1 && vertices.last().isEqualTo(vertices.first()))
        vertices.removeLast();
    return utilClosedLoop(vertices);
}

KtGeCurve3d *utilArcCurve(const KtDbArc *arc, bool extend)
{
    const KtGePoint3d center = arc->center();
    const KtGeVector3d normal = arc->normal();
    // An extended arc is its whole circle, so neither the end parameters nor a reference vector
    // are needed.
    if (extend)
        return new KtGeCircArc3d(center, normal, arc->radius());
    double start = 0.0;
    double end = 0.0;
    KtGePoint3d startPoint;
    (void)arc->getStartParam(start);
    (void)arc->getEndParam(end);
    (void)arc->getStartPoint(startPoint);
    // The reference vector turned back from the start point, so that the geometry arc's
    // parameters are the entity's.
    KtGeVector3d reference = startPoint - center;
    // For a start parameter of 90 degrees about +Z, the start point lies at (0,r,0) from the
    // centre. Turning that back by 90 degrees gives (r,0,0), the direction of parameter zero, from
    // which the same start value leads to the start point again.
    reference.rotateBy(-start, normal);
    return new KtGeCircArc3d(center, normal, reference, arc->radius(), start, end);
}

KtGeCurve3d *utilEllipseCurve(const KtDbEllipse *ellipse, bool extend)
{
    const KtGeVector3d major = ellipse->majorAxis();
    const KtGeVector3d minor = ellipse->minorAxis();
    // The axis vectors carry the radii as their lengths, and the geometry arc takes both the
    // directions and the radii.
    const double majorRadius = major.length();
    const double minorRadius = minor.length();
    if (extend)
        return new KtGeEllipArc3d(ellipse->center(), major, minor, majorRadius, minorRadius);
    // The entity's angles are turned into ellipse parameters first, since the two differ off the
    // axes: with radii 2 and 1, the point seen at 45 degrees has a parameter of about 63.4
    // degrees.
    return new KtGeEllipArc3d(ellipse->center(), major, minor, majorRadius, minorRadius,
                              ellipse->paramAtAngle(ellipse->startAngle()),
                              ellipse->paramAtAngle(ellipse->endAngle()));
}

KtDbEntity *utilCircularEntity(const KtGeCircArc3d &arc)
{
    // A closed arc becomes a circle, which has no start or end angle to carry over.
    if (arc.isClosed(KtGeContext::gTol))
        return new KtDbCircle(arc.center(), arc.normal(), arc.radius());
    // Built in the arc's own frame and placed by the plane of its reference vector.
    auto *entity = new KtDbArc(KtGePoint3d(0.0, 0.0, 0.0), KtGeVector3d::kZAxis, arc.radius(),
                               arc.startAng(), arc.endAng());
    // The arc's angles count from its reference vector, and those of the flat entity from the X
    // axis. Carrying X onto the reference vector lets both angles be used unchanged. With
    // reference (0,1,0) and normal +Z the y axis becomes (-1,0,0), and angle 0 lands at the centre
    // plus (0,r,0).
    const KtGeVector3d xAxis = arc.refVec().normal(KtGeContext::gTol);
    const KtGeVector3d yAxis = arc.normal().crossProduct(xAxis).normal(KtGeContext::gTol);
    (void)entity->transformBy(KtGeMatrix3d::planeToWorld(KtGePlane(arc.center(), xAxis, yAxis)));
    return entity;
}

KtDbEntity *utilEllipticalEntity(const KtGeEllipArc3d &arc)
{
    const double majorRadius = arc.majorRadius();
    // The entity stores the minor axis as a ratio to the major one, so a major radius of zero
    // would be divided by below.
    if (majorRadius <= 0.0)
        return nullptr;
    // The major axis direction is scaled by its radius, and radii 4 and 2 give the ratio 0.5. The
    // ellipse starts out whole, which is already right for a closed arc.
    auto *entity = new KtDbEllipse(arc.center(), arc.normal(), arc.majorAxis() * majorRadius,
                                   arc.minorRadius() / majorRadius, 0.0, kUtilTwoPi);
    // An open arc hands over its ends as parameters, found by looking up its own start and end
    // points on it.
    if (!arc.isClosed(KtGeContext::gTol)) {
        KtGePoint3d start;
        KtGePoint3d end;
        arc.hasStartPoint(start);
        arc.hasEndPoint(end);
        (void)entity->setStartParam(arc.paramOf(start, KtGeContext::gTol));
        (void)entity->setEndParam(arc.paramOf(end, KtGeContext::gTol));
    }
    return entity;
}

} // namespace

KtGeCurve3d *KtDbUtil::asKtGeCurve(const KtDbEntity *entity, bool extend, bool exactClass)
{
    // The rows below are tried in order and the first match decides, so a new row for a derived
    // class has to stand before its base to be reached when exactClass is false. The extend flag
    // matters only to lines, arcs, ellipses, rays and the two dimensions. Curves made here with
    // new pass to the caller.
    if (!entity)
        return nullptr;
    const KtRxClass *cls = entity->isA();
    if (utilMatches(cls, KtDbLine::desc(), exactClass)) {
        const auto *line = static_cast<const KtDbLine *>(entity);
        if (extend)
            return new KtGeLine3d(line->startPoint(), line->endPoint());
        return KtDbCurveToGe::lineSeg3d(line);
    }
    if (utilMatches(cls, KtDbCircle::desc(), exactClass))
        return KtDbCurveToGe::circArc3d(static_cast<const KtDbCircle *>(entity));
    if (utilMatches(cls, KtDbArc::desc(), exactClass))
        return utilArcCurve(static_cast<const KtDbArc *>(entity), extend);
    if (utilMatches(cls, KtDbEllipse::desc(), exactClass))
        return utilEllipseCurve(static_cast<const KtDbEllipse *>(entity), extend);
    if (utilMatches(cls, KtDbSpline::desc(), exactClass))
        return KtDbCurveToGe::nurbCurve3d(static_cast<const KtDbSpline *>(entity));
    // Null here can mean that the entity is neither a 2D nor a 3D polyline, or that its conversion
    // failed. Either way the search goes on with the next rows.
    if (KtGeCurve3d *polyline = polylineAsKtGeCurve(entity, exactClass))
        return polyline;
    if (utilMatches(cls, KtDbPolyline::desc(), exactClass))
        return KtDbCurveToGe::compositeCurve3d(static_cast<const KtDbPolyline *>(entity));
    if (utilMatches(cls, KtDbRay::desc(), exactClass)) {
        const auto *ray = static_cast<const KtDbRay *>(entity);
        // Extending a ray gives up its start: the line runs through the base point both ways.
        if (extend)
            return new KtGeLine3d(ray->basePoint(), ray->unitDir());
        return KtDbCurveToGe::ray3d(ray);
    }
    if (utilMatches(cls, KtDbXline::desc(), exactClass))
        return KtDbCurveToGe::line3d(static_cast<const KtDbXline *>(entity));
    if (utilMatches(cls, KtDbLeader::desc(), exactClass)) {
        const KtArray<KtGePoint3d> points = utilGripPoints(entity);
        // A leader stays open, unlike the outlines below, and one without grip points gives null
        // and not an empty curve.
        return points.isEmpty() ? nullptr : new KtGePolyline3d(points);
    }
    if (utilMatches(cls, KtDbAlignedDimension::desc(), exactClass)) {
        const auto *dimension = static_cast<const KtDbAlignedDimension *>(entity);
        return utilExtensionLineCurve(dimension->xLine1Point(), dimension->xLine2Point(), extend);
    }
    if (utilMatches(cls, KtDbRotatedDimension::desc(), exactClass)) {
        const auto *dimension = static_cast<const KtDbRotatedDimension *>(entity);
        // The curve joins the two extension-line points directly and the dimension's rotation has
        // no part in it: points (0,0) and (3,4) give a segment 5 long.
        return utilExtensionLineCurve(dimension->xLine1Point(), dimension->xLine2Point(), extend);
    }
    if (utilMatches(cls, KtDbRasterImage::desc(), exactClass))
        return utilImageLoop(static_cast<const KtDbRasterImage *>(entity));
    if (utilMatches(cls, KtDbSolid::desc(), exactClass)
        || utilMatches(cls, KtDbTrace::desc(), exactClass)) {
        KtArray<KtGePoint3d> points = utilGripPoints(entity);
        // The third and fourth grips change places for the same reason as in utilBoundingLoop: the
        // corners come in two rows, and in that order the outline would cross itself. With fewer
        // than four points there is nothing to exchange.
        if (points.length() >= 4) {
            const KtGePoint3d third = points[2];
            points[2] = points[3];
            points[3] = third;
        }
        return utilClosedLoop(points);
    }
    // A face's grips are closed in the order they come, without the exchange that solids and
    // traces need.
    if (utilMatches(cls, KtDbFace::desc(), exactClass))
        return utilClosedLoop(utilGripPoints(entity));
    // With exactClass set a wipeout does not match the raster image row above, so it needs this
    // one. Its boundary is read through the image interface.
    if (utilMatches(cls, KtDbWipeout::desc(), exactClass))
        return utilImageLoop(static_cast<const KtDbRasterImage *>(entity));
    if (utilMatches(cls, KtDbMText::desc(), exactClass)) {
        KtArray<KtGePoint3d> bounds;
        static_cast<const KtDbMText *>(entity)->getBoundingPoints(bounds);
        return utilBoundingLoop(bounds);
    }
    if (utilMatches(cls, KtDbText::desc(), exactClass)) {
        // The bounding points of single-line text are asked of its implementation object, while
        // multiline text gives them itself.
        const auto *imp =
                static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(entity));
        KtArray<KtGePoint3d> bounds;
        imp->getBoundingPoints(bounds);
        return utilBoundingLoop(bounds);
    }
    if (utilMatches(cls, KtDbFcf::desc(), exactClass)) {
        // The frame hands its corners out already in their order around the box (top left,
        // top right, bottom right, bottom left): the text boxes' exchange would cross the loop.
        KtArray<KtGePoint3d> bounds;
        static_cast<const KtDbFcf *>(entity)->getBoundingPoints(bounds);
        return utilClosedLoop(bounds);
    }
    return nullptr;
}

KtDbEntity *KtDbUtil::asDbCurve(const KtGeCurve3d *curve)
{
    if (!curve)
        return nullptr;
    // The type decides the cast, so each case must name exactly the class it casts to. A type
    // without a case gives null, and a new entity belongs to the caller.
    switch (curve->type()) {
    case KtGe::kCircArc3d:
        return utilCircularEntity(*static_cast<const KtGeCircArc3d *>(curve));
    case KtGe::kEllipArc3d:
        return utilEllipticalEntity(*static_cast<const KtGeEllipArc3d *>(curve));
    case KtGe::kLine3d:
    case KtGe::kLineSeg3d:
    case KtGe::kRay3d: {
        // The same line, ray and construction line as the intersection-side conversion.
        KtDbEntity *entity = nullptr;
        (void)AUXI_DB_FUN::KtGeImplToKtDb(*curve, entity, true);
        return entity;
    }
    case KtGe::kPolyline3d:
        // This makes a 3D polyline with one vertex for each fit point.
        return polylineAsDbCurve(curve);
    case KtGe::kNurbCurve3d: {
        // The spline is made empty and then given the curve through its implementation object.
        auto *spline = new KtDbSpline;
        auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
        imp->setNurbCurve3d(static_cast<const KtGeNurbCurve3d *>(curve));
        return spline;
    }
    default:
        return nullptr;
    }
}

KtGeCurve3d *KtDbUtil::KtDbCurveToGe(const KtDbEntity *entity, bool splineAsNurbs)
{
    // Only curve entities pass here. Text, for which asKtGeCurve would give its box, comes back as
    // null.
    const KtDbCurve *curve = KtDbCurve::cast(entity);
    if (!curve)
        return nullptr;
    return ::KtDbCurveToGe::curve3d(curve, splineAsNurbs);
}
