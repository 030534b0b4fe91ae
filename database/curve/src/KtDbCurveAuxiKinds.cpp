// The conversion tables through which the shared curve functions reach the arc, circle,
// ellipse, spline and point entities.

#include "KtDbArc.h"
#include "KtDbArcImp.h"
#include "KtDbAuxiFun.h"
#include "KtDbCircle.h"
#include "KtDbCircleImp.h"
#include "KtDbCurveAuxi.h"
#include "KtDbEllipse.h"
#include "KtDbEllipseImp.h"
#include "KtDbPoint.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeTol.h"

namespace {

constexpr double kCurveAuxiTwoPi = 6.28318530717958647692;
constexpr double kCurveAuxiZero = 1e-10;

template <class Imp> const Imp *curveAuxiImpOf(const KtDbEntity *entity)
{
    return entity ? static_cast<const Imp *>(KtDbSystemInternals::getImpObject(entity)) : nullptr;
}

// Arc: its geometry arc measured from the X axis of its object coordinates; the full circle
// when extended.
KtGeCurve3d *curveAuxiArcToGe(const KtDbEntity *entity)
{
    const auto *arc = KtDbArc::cast(entity);
    if (!arc || arc->radius() <= kCurveAuxiZero)
        return nullptr;
    KtGeCircArc3d *curve = nullptr;
    (void)curveAuxiImpOf<KtDbArcImp>(arc)->getGeCurveData(curve);
    return curve;
}

KtDbEntity *curveAuxiArcExtended(const KtDbEntity *entity, int extendType)
{
    const auto *arc = KtDbArc::cast(entity);
    if (!arc || extendType == AUXI_DB_FUN::kExtendNowhere)
        return nullptr;
    return new KtDbCircle(arc->center(), arc->normal(), arc->radius());
}

KtDbEntity *curveAuxiArcFromGe(const KtGeCurve3d &curve)
{
    if (!curve.isKindOf(KtGe::kCircArc3d))
        return nullptr;
    const auto &arc = static_cast<const KtGeCircArc3d &>(curve);
    // The angles arrive measured from the object X axis of the normal.
    return new KtDbArc(arc.center(), arc.normal(), arc.radius(), arc.startAng(), arc.endAng());
}

// Circle.
KtGeCurve3d *curveAuxiCircleToGe(const KtDbEntity *entity)
{
    const auto *circle = KtDbCircle::cast(entity);
    if (!circle || circle->radius() <= kCurveAuxiZero)
        return nullptr;
    KtGeCircArc3d *curve = nullptr;
    (void)curveAuxiImpOf<KtDbCircleImp>(circle)->getGeCurveData(curve);
    return curve;
}

KtDbEntity *curveAuxiCircleFromGe(const KtGeCurve3d &curve)
{
    if (!curve.isKindOf(KtGe::kCircArc3d))
        return nullptr;
    const auto &arc = static_cast<const KtGeCircArc3d &>(curve);
    return new KtDbCircle(arc.center(), arc.normal(), arc.radius());
}

// Ellipse: its own geometry ellipse; the full ellipse when extended.
KtGeCurve3d *curveAuxiEllipseToGe(const KtDbEntity *entity)
{
    const auto *ellipse = KtDbEllipse::cast(entity);
    if (!ellipse || ellipse->majorAxis().length() <= kCurveAuxiZero)
        return nullptr;
    KtGeCurve3d *curve = nullptr;
    (void)curveAuxiImpOf<KtDbEllipseImp>(ellipse)->getGeCurveData(curve);
    return curve;
}

KtDbEntity *curveAuxiEllipseExtended(const KtDbEntity *entity, int extendType)
{
    const auto *ellipse = KtDbEllipse::cast(entity);
    if (!ellipse || extendType == AUXI_DB_FUN::kExtendNowhere)
        return nullptr;
    return new KtDbEllipse(ellipse->center(), ellipse->normal(), ellipse->majorAxis(),
                           ellipse->radiusRatio(), 0.0, kCurveAuxiTwoPi);
}

KtDbEntity *curveAuxiEllipseFromGe(const KtGeCurve3d &curve)
{
    if (!curve.isKindOf(KtGe::kEllipArc3d))
        return nullptr;
    const auto &arc = static_cast<const KtGeEllipArc3d &>(curve);
    if (arc.majorRadius() <= kCurveAuxiZero)
        return nullptr;
    return new KtDbEllipse(arc.center(), arc.normal(), arc.majorAxis() * arc.majorRadius(),
                           arc.minorRadius() / arc.majorRadius(), arc.startAng(), arc.endAng());
}

// Spline: a copy of its NURBS curve, and a spline of a NURBS curve's definition data.
KtGeCurve3d *curveAuxiSplineToGe(const KtDbEntity *entity)
{
    const auto *spline = KtDbSpline::cast(entity);
    if (!spline)
        return nullptr;
    const KtGeNurbCurve3d *curve = curveAuxiImpOf<KtDbSplineImp>(spline)->nurbCurve3d();
    return curve ? new KtGeNurbCurve3d(*curve) : nullptr;
}

KtDbEntity *curveAuxiSplineFromGe(const KtGeCurve3d &curve)
{
    if (!curve.isKindOf(KtGe::kNurbCurve3d))
        return nullptr;
    const auto &nurb = static_cast<const KtGeNurbCurve3d &>(curve);
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots(1e-9);
    KtArray<KtGePoint3d> controlPoints;
    KtArray<double> weights;
    nurb.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    KtArray<double> knotValues;
    for (int i = 0; i < knots.length(); ++i)
        knotValues.append(knots[i]);
    KtGeTol fitTolerance = KtGeContext::gTol;
    (void)nurb.getFitTolerance(fitTolerance);
    auto *spline = new KtDbSpline;
    if (spline->setNurbsData(degree, rational, false, periodic, controlPoints, knotValues, weights,
                             fitTolerance.pointTol(), knots.tolerance())
        != Tavo::eOk) {
        delete spline;
        return nullptr;
    }
    return spline;
}

// Point: the zero-length segment at its position.
KtGeCurve3d *curveAuxiPointToGe(const KtDbEntity *entity)
{
    const auto *point = KtDbPoint::cast(entity);
    if (!point)
        return nullptr;
    const KtGePoint3d position = point->position();
    return new KtGeLineSeg3d(position, position);
}

const KtDbAuxiCurveKind kCurveAuxiArcKind = {curveAuxiArcToGe, curveAuxiArcExtended,
                                             curveAuxiArcFromGe};
const KtDbAuxiCurveKind kCurveAuxiCircleKind = {curveAuxiCircleToGe, nullptr,
                                                curveAuxiCircleFromGe};
const KtDbAuxiCurveKind kCurveAuxiEllipseKind = {curveAuxiEllipseToGe, curveAuxiEllipseExtended,
                                                 curveAuxiEllipseFromGe};
const KtDbAuxiCurveKind kCurveAuxiSplineKind = {curveAuxiSplineToGe, nullptr,
                                                curveAuxiSplineFromGe};
const KtDbAuxiCurveKind kCurveAuxiPointKind = {curveAuxiPointToGe, nullptr, nullptr};

} // namespace

void ktdbRegisterCurveAuxiKinds()
{
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxArc, &kCurveAuxiArcKind);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxCircle, &kCurveAuxiCircleKind);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxEllipse, &kCurveAuxiEllipseKind);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxSpline, &kCurveAuxiSplineKind);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxPoint, &kCurveAuxiPointKind);
}

void ktdbUnregisterCurveAuxiKinds()
{
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxArc, nullptr);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxCircle, nullptr);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxEllipse, nullptr);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxSpline, nullptr);
    AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxPoint, nullptr);
}
