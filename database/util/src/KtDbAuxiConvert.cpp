// Database curves to geometry curves and back, the kind code of an entity class and the
// planarity of a point list.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbAuxiFun.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbFcf.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOle2Frame.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtDbXline.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeRay3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtRxObject.h"

#include <cmath>

namespace {

// Turns a database entity into a new geometry curve, in space or flattened into its own plane, and
// builds entities back from geometry curves. getAuxType gives a class its kind code, and the
// switches and casts rely on that code. Linear entities are handled directly, while the other
// kinds go through function tables held in one shared array, so setCurveKind must have registered
// a kind before it can be converted. A kind without a table yields no curve or entity.
// IsPlanarPtArr decides whether a spline can be flattened.
constexpr double kAuxiConvertTwoPi = 6.28318530717958647692;

/// The registered tables of the kinds whose entities keep their data elsewhere.
const KtDbAuxiCurveKind *g_auxiCurveKinds[AUXI_DB_FUN::kAuxOther + 1] = {};

/// A new geometry curve of the entity by its registered kind table, or null.
KtGeCurve3d *auxiConvertByKind(const KtDbEntity *entity, int auxType)
{
    // A missing table and a table without this function both give null, which KtDbImplToKtGe
    // treats as an entity with no curve.
    const KtDbAuxiCurveKind *kind = AUXI_DB_FUN::curveKind(auxType);
    return kind && kind->toGeCurve ? kind->toGeCurve(entity) : nullptr;
}

/// A new entity of the kind for the curve, or null.
KtDbEntity *auxiEntityByKind(const KtGeCurve3d &curve, int auxType)
{
    const KtDbAuxiCurveKind *kind = AUXI_DB_FUN::curveKind(auxType);
    return kind && kind->fromGeCurve ? kind->fromGeCurve(curve) : nullptr;
}

/// The arc (or, for a circle, the full circle) in the plane through its center.
KtGeCurve2d *auxiCircArcIn2d(const KtGeCircArc3d &arc, int auxType, KtGeVector3d &normal)
{
    // The center becomes the 2D origin and is not handed back; only the normal reaches the caller.
    // The arc's angles are passed on unchanged, with the plane's X axis as their reference.
    normal = arc.normal();
    if (auxType == AUXI_DB_FUN::kAuxCircle)
        return new KtGeCircArc2d(KtGePoint2d(0.0, 0.0), arc.radius());
    return new KtGeCircArc2d(KtGePoint2d(0.0, 0.0), arc.radius(), arc.startAng(), arc.endAng(),
                             KtGeVector2d::kXAxis, false);
}

/// The elliptical arc in the plane through its center, with its axes taken into that plane.
KtGeCurve2d *auxiEllipArcIn2d(const KtGeEllipArc3d &arc, KtGeVector3d &normal)
{
    normal = arc.normal();
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(KtGePlane(arc.center(), normal));
    // In plane coordinates the axes have no z part, so dropping z below loses nothing. The radii
    // are passed separately.
    KtGeVector3d major = arc.majorAxis();
    KtGeVector3d minor = arc.minorAxis();
    major.transformBy(toPlane);
    minor.transformBy(toPlane);
    return new KtGeEllipArc2d(KtGePoint2d(0.0, 0.0), KtGeVector2d(major.x, major.y),
                              KtGeVector2d(minor.x, minor.y), arc.majorRadius(), arc.minorRadius(),
                              arc.startAng(), arc.endAng());
}

/// The spline in the plane through its first control point, when its control points are
/// planar with a normal; null otherwise.
KtGeCurve2d *auxiNurbIn2d(const KtGeNurbCurve3d &spline, KtGeVector3d &normal)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots(1e-9);
    KtArray<KtGePoint3d> controlPoints;
    KtArray<double> weights;
    spline.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    // IsPlanarPtArr accepts fewer than three points without writing a normal, so this zero start
    // value is what makes a spline with two control points fail the length test below.
    normal = KtGeVector3d(0.0, 0.0, 0.0);
    if (controlPoints.isEmpty() || !AUXI_DB_FUN::IsPlanarPtArr(controlPoints, &normal)
        || normal.isZeroLength())
        return nullptr;
    // The first control point is the origin, so its flat position is (0, 0). The move into the
    // plane is rigid, so degree, knots and weights carry over as they are.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(KtGePlane(controlPoints[0], normal));
    KtArray<KtGePoint2d> flatPoints;
    for (int i = 0; i < controlPoints.length(); ++i) {
        KtGePoint3d p = controlPoints[i];
        p.transformBy(toPlane);
        flatPoints.append(KtGePoint2d(p.x, p.y));
    }
    if (weights.isEmpty())
        return new KtGeNurbCurve2d(degree, knots, flatPoints, periodic);
    return new KtGeNurbCurve2d(degree, knots, flatPoints, weights, periodic);
}

/// The entity of a circular or elliptical geometry arc: an ellipse unless circular, a circle
/// when closed, else an arc, handed to its kind as a geometry arc in the arc's object
/// coordinates (reference vector the object X axis, angles from it).
KtDbEntity *auxiCurvedEntity(const KtGeCurve3d &curve)
{
    KtGePoint3d center;
    KtGeVector3d normal;
    KtGeVector3d major;
    KtGeVector3d minor;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    // Both arc types are reduced to the same center, axes, radius and angles, so the rest needs
    // one path only. An ellipse that is not circular leaves at once and keeps its own geometry.
    if (curve.isKindOf(KtGe::kEllipArc3d)) {
        const auto &ellipse = static_cast<const KtGeEllipArc3d &>(curve);
        if (!ellipse.isCircular(KtGeContext::gTol))
            return auxiEntityByKind(curve, AUXI_DB_FUN::kAuxEllipse);
        center = ellipse.center();
        normal = ellipse.normal();
        major = ellipse.majorAxis();
        minor = ellipse.minorAxis();
        radius = ellipse.majorRadius();
        start = ellipse.startAng();
        end = ellipse.endAng();
    } else {
        const auto &arc = static_cast<const KtGeCircArc3d &>(curve);
        center = arc.center();
        normal = arc.normal();
        major = arc.refVec();
        // Built from the normal, this pair of axes is right-handed, so the clockwise test below
        // can hold only for an elliptical arc.
        minor = normal.crossProduct(major);
        radius = arc.radius();
        start = arc.startAng();
        end = arc.endAng();
    }
    const bool closed = curve.isClosed();
    // A full circle has no use for the angles, so it leaves before they are worked out.
    if (closed)
        return auxiEntityByKind(KtGeCircArc3d(center, normal, radius), AUXI_DB_FUN::kAuxCircle);
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    major.transformBy(toPlane);
    minor.transformBy(toPlane);
    // The angle from the object X axis to the arc's own reference axis, which is the shift between
    // the two ways of counting angles.
    const double reference = std::atan2(major.y, major.x);
    const bool clockwise = major.crossProduct(minor).z < 0.0;
    double arcStart = clockwise ? start - reference : start + reference;
    // Brings the start into the range from 0 up to 2 pi. A sum of 7.0 loses one turn and gives
    // about 0.717; for -1.0 the floor is -1, so one turn is added and gives about 5.283.
    arcStart -= std::floor(arcStart / kAuxiConvertTwoPi) * kAuxiConvertTwoPi;
    const double arcEnd = clockwise ? end - reference : end + reference;
    // The new angles are counted from the object X axis, so that axis, taken back to world
    // coordinates, must be the reference vector of the new arc.
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    xAxis.transformBy(KtGeMatrix3d::planeToWorld(normal));
    const KtGeCircArc3d inObjectAxes(center, normal, xAxis, radius, arcStart, arcEnd);
    return auxiEntityByKind(inObjectAxes, AUXI_DB_FUN::kAuxArc);
}

} // namespace

// Compares class descriptors for identity, so a derived class is not taken for its base. Callers
// static_cast entities on the strength of the code, so each code other than kAuxOther must keep
// standing for one class.
int AUXI_DB_FUN::getAuxType(const KtRxClass *cls)
{
    if (!cls)
        return kAuxOther;
    if (cls == KtDbLine::desc())
        return kAuxLine;
    if (cls == KtDbRay::desc())
        return kAuxRay;
    if (cls == KtDbXline::desc())
        return kAuxXline;
    if (cls == KtDbArc::desc())
        return kAuxArc;
    if (cls == KtDbCircle::desc())
        return kAuxCircle;
    if (cls == KtDbEllipse::desc())
        return kAuxEllipse;
    if (cls == KtDbSpline::desc())
        return kAuxSpline;
    // The exact class: a wipeout, derived from the image, stays among the others.
    if (cls == KtDbRasterImage::desc())
        return kAuxRasterImage;
    if (cls == KtDbMText::desc())
        return kAuxMText;
    if (cls == KtDbText::desc())
        return kAuxText;
    if (cls == KtDbFcf::desc())
        return kAuxFcf;
    if (cls == KtDbOle2Frame::desc())
        return kAuxOle2Frame;
    if (cls == KtDbViewport::desc())
        return kAuxViewport;
    if (cls == KtDb2dPolyline::desc())
        return kAux2dPolyline;
    if (cls == KtDb3dPolyline::desc())
        return kAux3dPolyline;
    if (cls == KtDbPolyline::desc())
        return kAuxPolyline;
    if (cls == KtDbPoint::desc())
        return kAuxPoint;
    return kAuxOther;
}

// Stores the pointer only, so the table must live as long as it is registered. A second call for a
// kind replaces the first, null removes the entry, and a code outside the array is ignored.
void AUXI_DB_FUN::setCurveKind(int auxType, const KtDbAuxiCurveKind *kind)
{
    if (auxType >= 0 && auxType <= kAuxOther)
        g_auxiCurveKinds[auxType] = kind;
}

const KtDbAuxiCurveKind *AUXI_DB_FUN::curveKind(int auxType)
{
    return auxType >= 0 && auxType <= kAuxOther ? g_auxiCurveKinds[auxType] : nullptr;
}

// The status is eOk in every case, so the outcome must be read from the arrays: one curve in
// curves2d when is3d is false, otherwise one in curves3d, or none for a null entity or a kind that
// gave no curve. The caller owns the curve. normalOut and elevationOut are written only for a flat
// result.
Tavo::ErrorStatus AUXI_DB_FUN::KtDbImplToKtGe(const KtDbEntity *entity,
                                              KtArray<KtGeCurve3d *> &curves3d,
                                              KtArray<KtGeCurve2d *> &curves2d, bool want3d,
                                              bool &is3d, KtGeVector3d *normalOut,
                                              double *elevationOut, const KtGeMatrix3d *transform)
{
    // Resetting the length does not delete curves left from an earlier call, so the caller must
    // have taken them over before reusing the arrays.
    curves3d.setLogicalLength(0);
    curves2d.setLogicalLength(0);
    is3d = true;
    if (!entity)
        return Tavo::eOk;
    const int auxType = getAuxType(entity->isA());
    KtGeCurve3d *curve = nullptr;
    switch (auxType) {
    case kAuxLine: {
        const auto *line = static_cast<const KtDbLine *>(entity);
        curve = new KtGeLineSeg3d(line->startPoint(), line->endPoint());
        break;
    }
    case kAuxRay: {
        const auto *ray = static_cast<const KtDbRay *>(entity);
        curve = new KtGeRay3d(ray->basePoint(), ray->unitDir());
        break;
    }
    case kAuxXline: {
        const auto *xline = static_cast<const KtDbXline *>(entity);
        curve = new KtGeLine3d(xline->basePoint(), xline->unitDir());
        break;
    }
    case kAuxArc:
    case kAuxCircle:
    case kAuxEllipse:
    case kAuxSpline:
    case kAux2dPolyline:
    case kAux3dPolyline:
    case kAuxPolyline:
    case kAuxPoint:
        curve = auxiConvertByKind(entity, auxType);
        break;
    default:
        break;
    }
    if (!curve)
        return Tavo::eOk;
    if (!want3d) {
        // The planar kinds give their curve in the plane through their center instead.
        KtGeCurve2d *flat = nullptr;
        KtGeVector3d normal;
        // The curve came from a registered function, so its real type is checked before the cast.
        // A mismatch, or a spline that is not planar, falls through to the 3D result even though a
        // flat one was asked for.
        if ((auxType == kAuxArc || auxType == kAuxCircle) && curve->isKindOf(KtGe::kCircArc3d))
            flat = auxiCircArcIn2d(static_cast<const KtGeCircArc3d &>(*curve), auxType, normal);
        else if (auxType == kAuxEllipse && curve->isKindOf(KtGe::kEllipArc3d))
            flat = auxiEllipArcIn2d(static_cast<const KtGeEllipArc3d &>(*curve), normal);
        else if (auxType == kAuxSpline && curve->isKindOf(KtGe::kNurbCurve3d))
            flat = auxiNurbIn2d(static_cast<const KtGeNurbCurve3d &>(*curve), normal);
        if (flat) {
            // The 3D curve served only as the source of the flat one and has no other owner.
            delete curve;
            curves2d.append(flat);
            is3d = false;
            if (normalOut)
                *normalOut = normal;
            if (elevationOut)
                *elevationOut = 0.0;
            return Tavo::eOk;
        }
    }
    // Reached only by 3D results; a flat curve has already been returned in the coordinates of its
    // own plane.
    if (transform)
        curve->transformBy(*transform);
    curves3d.append(curve);
    return Tavo::eOk;
}

// Passes no transform, so a 3D curve stays in the coordinates its kind produced.
Tavo::ErrorStatus AUXI_DB_FUN::KtDbToKtGe(const KtDbEntity *entity,
                                          KtArray<KtGeCurve3d *> &curves3d,
                                          KtArray<KtGeCurve2d *> &curves2d, bool want3d, bool &is3d,
                                          KtGeVector3d *normalOut, double *elevationOut)
{
    return KtDbImplToKtGe(entity, curves3d, curves2d, want3d, is3d, normalOut, elevationOut,
                          nullptr);
}

Tavo::ErrorStatus AUXI_DB_FUN::KtDbToKtGe2(const KtDbEntity *entity,
                                           KtArray<KtGeCurve3d *> &curves3d,
                                           KtArray<KtGeCurve2d *> &curves2d, bool want3d,
                                           bool &is3d, KtGeVector3d *normalOut,
                                           double *elevationOut, const KtGeMatrix3d *transform)
{
    return KtDbImplToKtGe(entity, curves3d, curves2d, want3d, is3d, normalOut, elevationOut,
                          transform);
}

// A true answer does not promise a curve: a null entity, a spline that gave none and the kinds not
// listed, polylines and points among them, return true with out null. The caller owns the curve it
// gets.
bool AUXI_DB_FUN::SimpleKtDbToKtGeImpl(const KtDbEntity *entity, KtGeCurve3d *&out)
{
    out = nullptr;
    if (!entity)
        return true;
    const int auxType = getAuxType(entity->isA());
    switch (auxType) {
    case kAuxLine:
    case kAuxRay:
    case kAuxXline: {
        KtArray<KtGeCurve3d *> curves3d;
        KtArray<KtGeCurve2d *> curves2d;
        bool is3d = true;
        (void)KtDbImplToKtGe(entity, curves3d, curves2d, true, is3d, nullptr, nullptr, nullptr);
        // With want3d set, the result can only be in curves3d, and the curve outlives the local
        // array that held its pointer.
        out = curves3d.isEmpty() ? nullptr : curves3d[0];
        return true;
    }
    case kAuxArc:
    case kAuxCircle:
    case kAuxEllipse:
        // A degenerate one (zero radius) has no curve: the only false answer.
        out = auxiConvertByKind(entity, auxType);
        return out != nullptr;
    case kAuxSpline:
        out = auxiConvertByKind(entity, auxType);
        return true;
    default:
        return true;
    }
}

// Returns eOk in every case and writes out only when an entity was made, so a caller needs to set
// out to null first and test it afterwards. Without withLinesAndArcs only splines are converted.
Tavo::ErrorStatus AUXI_DB_FUN::KtGeImplToKtDb(const KtGeCurve3d &curve, KtDbEntity *&out,
                                              bool withLinesAndArcs)
{
    if (curve.isKindOf(KtGe::kLinearEnt3d)) {
        if (!withLinesAndArcs)
            return Tavo::eOk;
        KtGeInterval range;
        curve.getInterval(range);
        range.setTolerance(1e-12);
        const auto &linear = static_cast<const KtGeLinearEnt3d &>(curve);
        // The parameter range picks the entity: bounded at both ends it is a line, at one end a
        // ray, at neither an xline.
        if (range.isBoundedAbove() && range.isBoundedBelow()) {
            KtGePoint3d start;
            KtGePoint3d end;
            curve.hasStartPoint(start);
            curve.hasEndPoint(end);
            auto *line = static_cast<KtDbLine *>(KtDbLine::desc()->create());
            (void)line->setStartPoint(start);
            (void)line->setEndPoint(end);
            out = line;
        } else if (range.isBoundedAbove() || range.isBoundedBelow()) {
            auto *ray = static_cast<KtDbRay *>(KtDbRay::desc()->create());
            (void)ray->setBasePoint(linear.pointOnLine());
            (void)ray->setUnitDir(linear.direction());
            out = ray;
        } else {
            auto *xline = static_cast<KtDbXline *>(KtDbXline::desc()->create());
            (void)xline->setBasePoint(linear.pointOnLine());
            (void)xline->setUnitDir(linear.direction());
            out = xline;
        }
        return Tavo::eOk;
    }
    KtDbEntity *made = nullptr;
    if (curve.isKindOf(KtGe::kCircArc3d) || curve.isKindOf(KtGe::kEllipArc3d)) {
        if (!withLinesAndArcs)
            return Tavo::eOk;
        made = auxiCurvedEntity(curve);
    } else if (curve.isKindOf(KtGe::kNurbCurve3d)) {
        made = auxiEntityByKind(curve, kAuxSpline);
    }
    if (made)
        out = made;
    return Tavo::eOk;
}

// Compares the normals at neighboring corners of the closed outline. Fewer than three points count
// as planar, with normalOut left unwritten. In a unit square in the XY plane the normals all lie
// along z. Raise its fourth point by 1 and the first corner gives (0, -1, 1), which is not
// parallel to the (0, 0, -1) of the second, so the answer is false.
bool AUXI_DB_FUN::IsPlanarPtArr(const KtArray<KtGePoint3d> &points, KtGeVector3d *normalOut)
{
    const int n = points.length();
    if (n < 3)
        return true;
    if (n == 3) {
        if (normalOut)
            *normalOut = (points[1] - points[0]).crossProduct(points[2] - points[0]).normal();
        return true;
    }
    // This is the corner at the first point, with the last point as its other neighbor, so the
    // loop can start at the second.
    KtGeVector3d previous = (points[1] - points[0]).crossProduct(points[n - 1] - points[0]);
    for (int i = 1; i < n; ++i) {
        const KtGePoint3d &next = points[i + 1 < n ? i + 1 : 0];
        const KtGeVector3d corner = (points[i - 1] - points[i]).crossProduct(next - points[i]);
        // Parallel includes the opposite direction, so a reflex corner, whose normal flips, still
        // counts as planar.
        if (!corner.isParallelTo(previous, KtGeContext::gTol))
            return false;
        previous = corner;
    }
    // The last corner can stand for the whole outline, since each normal was parallel to the one
    // before it.
    if (normalOut)
        *normalOut = previous.normal();
    return true;
}

// Drops z without projecting into a plane, and appends, so points already in points2d stay in
// front.
void KtGePoint3dArrToKtGePoint2dArr(const KtArray<KtGePoint3d> &points3d,
                                    KtArray<KtGePoint2d> &points2d)
{
    for (int i = 0; i < points3d.length(); ++i)
        points2d.append(KtGePoint2d(points3d[i].x, points3d[i].y));
}
