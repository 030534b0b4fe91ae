// The arc's curve protocol extension: offset, extend, split and conversion to a spline.

#include "KtDbArcCurvePE.h"

#include "KtDbArc.h"
#include "KtDbDatabase.h"
#include "KtDbSpline.h"
#include "KtDbUtil.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeEntity3d.h"
#include "KtGeEntityId.h"
#include "KtGeImpEntity3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

/// Parameters this close to an end of the arc do not split it.
constexpr double kArcPESplitTol = 1e-9;

// Deletes the geometry objects whose ownership came with the array. The pointers are cast to the
// same KtGeEntity3d type through which the offset loop reads them, and the length is reset so that
// no deleted pointer can be reached afterwards.
void arcPEFreeCurves(KtArray<void *> &geCurves)
{
    for (int i = 0; i < geCurves.length(); ++i)
        delete static_cast<KtGeEntity3d *>(geCurves[i]);
    geCurves.setLogicalLength(0);
}

/// A new arc with the defaults of the source's database on the source's circle, from start to
/// end.
KtDbArc *arcPEPiece(const KtDbArc *source, double start, double end)
{
    // The caller owns the piece. The angles may be given past one turn, as the setters reduce
    // them.
    auto *piece = new KtDbArc;
    piece->setDatabaseDefaults(source->database());
    (void)piece->setCenter(source->center());
    (void)piece->setRadius(source->radius());
    (void)piece->setNormal(source->normal());
    (void)piece->setStartAngle(start);
    (void)piece->setEndAngle(end);
    return piece;
}

} // namespace

KtDbArcCurvePE::~KtDbArcCurvePE() = default;

// Demands the exact class, so an object of a class derived from KtDbArc is refused here, while the
// overload with a normal accepts it through cast. The arc's own normal then serves as the plane
// normal.
Tavo::ErrorStatus KtDbArcCurvePE::getOffsetCurves(const KtDbCurve *curve, double distance,
                                                  KtArray<void *> &curves) const
{
    if (!curve || curve->isA() != KtDbArc::desc())
        return Tavo::eInvalidInput;
    const auto *arc = static_cast<const KtDbArc *>(curve);
    return getOffsetCurvesGivenPlaneNormal(curve, arc->normal(), distance, curves);
}

// Works in three steps: a geometry copy of the arc is offset, each circular arc in the result
// becomes a new database arc, and the intermediate geometry is freed. A result with no circular
// arc is reported as eInvalidInput.
Tavo::ErrorStatus KtDbArcCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                                  const KtGeVector3d &planeNormal,
                                                                  double distance,
                                                                  KtArray<void *> &curves) const
{
    const KtDbArc *arc = KtDbArc::cast(curve);
    if (!arc)
        return Tavo::eInvalidInput;
    KtArray<void *> offsets;
    // The copy belongs to this method and is deleted once the offsets exist. A null copy leaves
    // the array empty, which ends in eInvalidInput below.
    if (KtGeCurve3d *copy = KtDbUtil::asKtGeCurve(arc, false, false)) {
        copy->getTrimmedOffset(distance, planeNormal, offsets, KtGe::kFillet, KtGeContext::gTol);
        delete copy;
    }
    bool appended = false;
    for (int i = 0; i < offsets.length(); ++i) {
        const auto *offset =
                static_cast<const KtGeCurve3d *>(static_cast<KtGeEntity3d *>(offsets[i]));
        // Other kinds of curve are skipped, not converted; they stay in the array and are freed
        // with the rest.
        if (!offset || offset->type() != KtGe::kCircArc3d)
            continue;
        const auto *geArc = static_cast<const KtGeCircArc3d *>(offset);
        auto *piece = new KtDbArc;
        piece->setDatabaseDefaults(arc->database());
        (void)piece->setCenter(geArc->center());
        (void)piece->setEndAngle(geArc->endAng());
        (void)piece->setStartAngle(geArc->startAng());
        (void)piece->setRadius(geArc->radius());
        (void)piece->setNormal(arc->normal());
        (void)piece->setThickness(arc->thickness());
        // Ownership of the new arc passes to the caller with the array entry.
        curves.append(piece);
        appended = true;
    }
    arcPEFreeCurves(offsets);
    return appended ? Tavo::eOk : Tavo::eInvalidInput;
}

// Moves whichever end the value lies beyond, comparing it with the angles as stored, without
// adding whole turns. For an arc from π/4 to π/2, the value 0 moves the start, π moves the end,
// and π/3 is refused as lying inside. A value equal to an end changes nothing and gives eOk.
Tavo::ErrorStatus KtDbArcCurvePE::extend(KtDbCurve *curve, double value) const
{
    KtDbArc *arc = KtDbArc::cast(curve);
    if (!arc)
        return Tavo::eInvalidInput;
    const double start = arc->startAngle();
    const double end = arc->endAngle();
    if (start < value && value < end)
        return Tavo::eInvalidInput;
    if (value < start)
        return arc->setStartAngle(value);
    if (value > end)
        return arc->setEndAngle(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcCurvePE::extend(KtDbCurve *curve, bool extendStart,
                                         const KtGePoint3d &point) const
{
    KtDbArc *arc = KtDbArc::cast(curve);
    if (!arc)
        return Tavo::eInvalidInput;
    const KtGePoint3d center = arc->center();
    const KtGeVector3d normal = arc->normal();
    KtGePoint3d end;
    Tavo::ErrorStatus es = extendStart ? arc->getStartPoint(end) : arc->getEndPoint(end);
    if (es != Tavo::eOk)
        return es;
    // The turn is measured about the normal from the old end to the point, so the point's
    // direction from the center counts and not its distance. With the end at π/2 and a point in
    // the direction π, the turn is π/2 and the new end is π.
    const double turn = (end - center).angleTo(point - center, normal);
    if (extendStart)
        return arc->setStartAngle(arc->startAngle() + turn);
    return arc->setEndAngle(arc->endAngle() + turn);
}

// Cuts the arc at each distinct parameter inside it, so two such parameters give three pieces.
// Parameters outside the arc or at its ends are passed over, unlike in KtDbArcImp::getSplitCurves,
// which refuses the ones outside.
Tavo::ErrorStatus KtDbArcCurvePE::getSplitCurves(const KtDbCurve *curve,
                                                 const KtArray<double> &params,
                                                 KtArray<void *> &curves) const
{
    if (!curve || curve->isA() != KtDbArc::desc())
        return Tavo::eInvalidInput;
    const auto *arc = static_cast<const KtDbArc *>(curve);
    double start = 0.0;
    double end = 0.0;
    Tavo::ErrorStatus es = arc->getStartParam(start);
    if (es != Tavo::eOk)
        return es;
    // The end parameter is at or above the start even when the arc crosses angle 0, so the plain
    // comparisons below hold.
    es = arc->getEndParam(end);
    if (es != Tavo::eOk)
        return es;
    std::vector<double> inside;
    for (int i = 0; i < params.length(); ++i) {
        const double p = params[i];
        if (p < start || p > end || std::fabs(p - start) <= kArcPESplitTol
            || std::fabs(p - end) <= kArcPESplitTol)
            continue;
        inside.push_back(p);
    }
    // With no parameter left inside there is nothing to cut, and the caller's array stays as it
    // was.
    if (inside.empty())
        return Tavo::eInvalidInput;
    std::sort(inside.begin(), inside.end());
    double from = start;
    for (double p : inside) {
        // Sorted ascending: a repeated parameter makes no empty piece.
        if (!(p > from))
            continue;
        // For an arc from 3π/2 to 5π/2 cut at 2π, this piece runs from 3π/2 to 2π, stored as 0,
        // and the closing one from there to 5π/2, stored as π/2.
        curves.append(arcPEPiece(arc, from, p));
        from = p;
    }
    curves.append(arcPEPiece(arc, from, end));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbArcCurvePE::getSpline(const KtDbCurve *curve, KtDbSpline *&spline) const
{
    const KtDbArc *arc = KtDbArc::cast(curve);
    if (!arc)
        return Tavo::eInvalidInput;
    // Has to outlive the call that fills the spline, because arcImp points into this copy.
    std::unique_ptr<KtGeCurve3d> copy(KtDbUtil::asKtGeCurve(arc, false, false));
    const auto *arcImp =
            copy ? dynamic_cast<const KtGeEllipArc3dImp *>(KtGeImpEntity3d::getImpl(copy.get()))
                 : nullptr;
    if (!arcImp)
        return Tavo::eInvalidInput;
    // The exact rational form, in at least three spans.
    KtGeNurbCurve3d nurb;
    static_cast<KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(&nurb))->set(*arcImp, 3);
    KtDbSpline *made = KtDbSpline::cast(KtDbUtil::asDbCurve(&nurb));
    if (!made)
        return Tavo::eInvalidInput;
    // The caller's pointer is assigned after the last check, so a failed conversion leaves it
    // untouched.
    made->setDatabaseDefaults(arc->database());
    spline = made;
    return Tavo::eOk;
}
