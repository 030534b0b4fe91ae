// The editing operations of the measurement extensions: a new length for a line, an arc, a
// spline or an open lightweight polyline, a new included angle for an arc.

#include "KtDbArc.h"
#include "KtDbCurve.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeEntityId.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGeRay3d.h"
#include "KtGeUtility.h"
#include "KtGeVector3d.h"

#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr double kEditPETwoPi = 6.283185307179586;
// The tolerances of the spline's length and split, and of a complementary arc's interval.
constexpr double kEditPESplineTol = 1.e-5;
constexpr double kEditPEIntervalTol = 1.e-12;
// How close the reduced lengthening may come to the rest of the circle and still follow it.
constexpr double kEditPEArcReachTol = 1.e-6;

// Brings angle into [0, 2 pi); 0 for a value too large to tell whole turns apart.
double editPENormalizeAngle(double angle)
{
    if (angle - 1.0 == angle)
        return 0.0;
    const double turns = angle / kEditPETwoPi;
    double whole;
    if (turns > static_cast<double>(INT_MAX))
        whole = std::floor(turns);
    else if (turns < static_cast<double>(INT_MIN))
        whole = std::ceil(turns);
    else
        whole = static_cast<double>(static_cast<int>(turns));
    double result = (turns - whole) * kEditPETwoPi;
    if (result < 0.0)
        result += kEditPETwoPi;
    if (result >= kEditPETwoPi)
        result -= kEditPETwoPi;
    return result;
}

// Whether the end moves: the start point is strictly farther from pick than the end point.
bool editPEEndIsNearer(const KtGePoint3d &start, const KtGePoint3d &end, const KtGePoint3d &pick)
{
    return pick.distanceTo(start) > pick.distanceTo(end);
}

// Deletes the curves a split handed out.
void editPEDeletePieces(KtArray<void *> &pieces)
{
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<KtRxObject *>(pieces[i]);
    pieces.setLogicalLength(0);
}

// Cuts polyline at param and lets it take the second piece (start side) or the first one (end
// side), keeping its own id; eInvalidInput, nothing changed, unless the cut gives two pieces.
Tavo::ErrorStatus editPEKeepPolylinePiece(KtDbPolyline *polyline, double param, bool startSide)
{
    KtArray<double> params;
    params.append(param);
    KtArray<void *> pieces;
    const Tavo::ErrorStatus es = polyline->getSplitCurves(params, pieces);
    if (es != Tavo::eOk || pieces.length() != 2) {
        editPEDeletePieces(pieces);
        return Tavo::eInvalidInput;
    }
    KtDbEntity *kept = KtDbEntity::cast(static_cast<KtRxObject *>(pieces[startSide ? 1 : 0]));
    if (kept) {
        (void)kept->setPropertiesFrom(polyline, true);
        (void)polyline->copyFrom(kept);
    }
    editPEDeletePieces(pieces);
    return kept ? Tavo::eOk : Tavo::eInvalidInput;
}

// Lengthens polyline by delta along a straight continuation: a new first (start side) or last
// vertex delta beyond that end, in the direction of the ray.
Tavo::ErrorStatus editPEAddRayVertex(KtDbPolyline *polyline, const KtGeRay3d &ray, double delta,
                                     bool startSide)
{
    // The ray runs along the end segment; the new vertex lies beyond the polyline's end itself.
    KtGePoint3d from = ray.pointOnLine();
    if (startSide)
        (void)polyline->getStartPoint(from);
    else
        (void)polyline->getEndPoint(from);
    KtGePoint3d point = from + ray.direction() * delta;
    const KtGeVector3d normal = polyline->normal();
    if (!normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol))
        point.transformBy(KtGeMatrix3d::worldToPlane(normal));
    const unsigned int count = polyline->numVerts();
    double startWidth = 0.0;
    double endWidth = 0.0;
    (void)polyline->getWidthsAt(startSide ? 0 : count - 1, startWidth, endWidth);
    const KtGePoint2d vertex(point.x, point.y);
    if (startSide)
        (void)polyline->addVertexAt(0, vertex, 0.0, startWidth, startWidth);
    else
        (void)polyline->addVertexAt(polyline->numVerts(), vertex, 0.0, endWidth, endWidth);
    return Tavo::eOk;
}

// Lengthens polyline by delta along the circle of its end arc segment; arc is the rest of that
// circle beyond the end (from the polyline's end on the end side, up to its start on the start
// side).
Tavo::ErrorStatus editPEFollowArc(KtDbPolyline *polyline, const KtGeCircArc3d &arc, double delta,
                                  bool startSide)
{
    const double radius = arc.radius();
    const double circle = kEditPETwoPi * radius;
    if (!(circle > 0.0))
        return Tavo::eOk;
    KtGeInterval range(kEditPEIntervalTol);
    arc.getInterval(range);
    const double rest =
            std::fabs(arc.length(range.upperBound(), range.lowerBound(), kEditPESplineTol));
    const double turns = delta / circle;
    const double whole =
            (turns > static_cast<double>(INT_MAX) || turns < static_cast<double>(INT_MIN))
                    ? std::trunc(turns)
                    : static_cast<double>(static_cast<int>(turns));
    const double reduced = delta - whole * circle;
    const double pointTol = KtGeContext::gTol.pointTol();

    if (rest > reduced || std::fabs(rest - reduced) <= kEditPEArcReachTol) {
        // Within the rest of the circle: walk along it away from the polyline's end.
        const double param =
                startSide ? arc.paramAtLength(range.upperBound(), reduced, false, pointTol)
                          : arc.paramAtLength(range.lowerBound(), reduced, true, pointTol);
        (void)polyline->extend(startSide, arc.evalPoint(param));
        return Tavo::eOk;
    }
    if (reduced > circle)
        return Tavo::eOk;
    // Past the rest of the circle the walk comes back onto the end segment itself: the
    // polyline is cut there.
    const KtGeCircArc3d full(arc.center(), arc.normal(), arc.refVec(), radius, 0.0, kEditPETwoPi);
    const double angle = startSide ? range.upperBound() - reduced / radius
                                   : range.lowerBound() + reduced / radius;
    const KtGePoint3d point = full.evalPoint(editPENormalizeAngle(angle));
    double param = 0.0;
    (void)polyline->getParamAtPoint(point, param);
    return editPEKeepPolylinePiece(polyline, param, startSide);
}

} // namespace

// The generic curve: only an arc takes a new angle.

Tavo::ErrorStatus KtDbCurveInternalPE::setEntityAngle(KtDbEntity *, double, const KtGePoint3d &)
{
    return Tavo::eNotApplicable;
}

// The line.

Tavo::ErrorStatus KtDbLineInternalPE::setEntityLength(KtDbEntity *entity, double length,
                                                      const KtGePoint3d &pick)
{
    KtDbLine *line = KtDbLine::cast(entity);
    if (!line)
        return Tavo::eNotApplicable;
    // A length that is no number would write an endpoint that is none.
    if (!std::isfinite(length))
        return Tavo::eInvalidInput;
    KtGePoint3d start;
    KtGePoint3d end;
    (void)line->getStartPoint(start);
    (void)line->getEndPoint(end);
    if (editPEEndIsNearer(start, end, pick)) {
        const KtGeVector3d v = end - start;
        if (v.isZeroLength(KtGeContext::gTol))
            return Tavo::eNotApplicable;
        (void)line->setEndPoint(start + v * (length / v.length()));
    } else {
        const KtGeVector3d v = start - end;
        if (v.isZeroLength(KtGeContext::gTol))
            return Tavo::eNotApplicable;
        (void)line->setStartPoint(end + v * (length / v.length()));
    }
    return Tavo::eOk;
}

// The arc.

Tavo::ErrorStatus KtDbArcInternalPE::setEntityLength(KtDbEntity *entity, double length,
                                                     const KtGePoint3d &pick)
{
    KtDbArc *arc = KtDbArc::cast(entity);
    if (!arc)
        return Tavo::eNotApplicable;
    return setEntityAngle(entity, length / arc->radius(), pick);
}

Tavo::ErrorStatus KtDbArcInternalPE::setEntityAngle(KtDbEntity *entity, double angle,
                                                    const KtGePoint3d &pick)
{
    KtDbArc *arc = KtDbArc::cast(entity);
    if (!arc)
        return Tavo::eNotApplicable;
    // Not-a-number is no angle either.
    if (!(angle < kEditPETwoPi))
        return Tavo::eInvalidInput;
    KtGePoint3d start;
    KtGePoint3d end;
    (void)arc->getStartPoint(start);
    (void)arc->getEndPoint(end);
    if (editPEEndIsNearer(start, end, pick))
        (void)arc->setEndAngle(editPENormalizeAngle(arc->startAngle() + angle));
    else
        (void)arc->setStartAngle(editPENormalizeAngle(arc->endAngle() - angle));
    return Tavo::eOk;
}

// The spline: only ever shortened, always keeping its start.

Tavo::ErrorStatus KtDbSplineInternalPE::setEntityLength(KtDbEntity *entity, double length,
                                                        const KtGePoint3d &)
{
    KtDbSpline *spline = KtDbSpline::cast(entity);
    const KtDbSplineImp *imp =
            spline ? dynamic_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline))
                   : nullptr;
    const KtGeNurbCurve3d *curve = imp ? imp->nurbCurve3d() : nullptr;
    if (!curve)
        return Tavo::eInvalidInput;
    // Shortened only, down to its start at most (a length that is no number is refused too).
    double current = 0.0;
    if (KtDbSplineInternalPE::entityLength(spline, current) != Tavo::eOk || !(length >= 0.0)
        || length > current)
        return Tavo::eInvalidInput;

    KtArray<double> params;
    params.append(curve->paramAtLength(curve->startParam(), length, true, kEditPESplineTol));
    KtArray<void *> pieces;
    (void)spline->getSplitCurves(params, pieces);
    if (pieces.isEmpty())
        return Tavo::eOk;
    KtDbCurve *first = KtDbCurve::cast(static_cast<KtRxObject *>(pieces[0]));
    Tavo::ErrorStatus result = Tavo::eOk;
    if (first) {
        const Tavo::ErrorStatus handed = spline->handOverTo(first, true, true);
        if (handed == Tavo::eObjectToBeDeleted) {
            // The piece now holds the spline's id: it is closed like any object opened for
            // write, and the spline object that left the database is ours to delete.
            pieces[0] = nullptr;
            (void)first->close();
            delete spline;
        } else {
            result = handed;
        }
    }
    editPEDeletePieces(pieces);
    return result;
}

// The lightweight polyline.

Tavo::ErrorStatus KtDbPolylineInternalPE::setEntityLength(KtDbEntity *entity, double length,
                                                          const KtGePoint3d &pick)
{
    KtDbPolyline *polyline = KtDbPolyline::cast(entity);
    if (!polyline || !std::isfinite(length) || !(length > 0.0) || polyline->isClosed())
        return Tavo::eInvalidInput;

    double endParam = 0.0;
    double total = 0.0;
    (void)polyline->getEndParam(endParam);
    (void)polyline->getDistAtParam(endParam, total);
    const double delta = length - total;

    KtGePoint3d closest;
    double pickParam = 0.0;
    double middleParam = 0.0;
    (void)polyline->getClosestPointTo(pick, closest, false);
    (void)polyline->getParamAtPoint(closest, pickParam);
    (void)polyline->getParamAtDist(total / 2.0, middleParam);
    const bool startSide = middleParam > pickParam;

    if (delta <= 0.0) {
        double cut = 0.0;
        (void)polyline->getParamAtDist(startSide ? total - length : total + delta, cut);
        return editPEKeepPolylinePiece(polyline, cut, startSide);
    }

    std::unique_ptr<KtGeCurve3d> geCurve(KtDbUtil::asKtGeCurve(polyline, false, false));
    if (!geCurve)
        return Tavo::eOk;
    KtArray<KtGeCurve3d *> complements;
    KtGeUtility::ktgeGetComplementaryCurves(*geCurve, complements,
                                            startSide ? kComplementAtStart : kComplementAtEnd);
    geCurve.reset();
    std::unique_ptr<KtGeCurve3d> complement(complements.isEmpty() ? nullptr : complements[0]);
    for (int i = 1; i < complements.length(); ++i)
        delete complements[i];
    if (!complement)
        return Tavo::eOk;

    if (complement->type() == KtGe::kRay3d)
        return editPEAddRayVertex(polyline, static_cast<const KtGeRay3d &>(*complement), delta,
                                  startSide);
    if (complement->type() == KtGe::kCircArc3d)
        return editPEFollowArc(polyline, static_cast<const KtGeCircArc3d &>(*complement), delta,
                               startSide);
    return Tavo::eOk;
}
