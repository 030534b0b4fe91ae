// The spline's curve protocol extension: offsets in its plane.

#include "KtDbSplineCurvePE.h"

#include "KtDb.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbSpline.h"
#include "KtDbUtil.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEntity3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

namespace {

/// The unit tangent at the spline's start; false when it has none.
bool splinePEStartTangent(const KtDbSpline *spline, KtGeVector3d &tangent)
{
    // The parameter range of a spline need not begin at zero, so the lower end is asked for
    // instead of being assumed.
    double start = 0.0;
    if (spline->getStartParam(start) != Tavo::eOk)
        return false;
    // Where the first control points coincide the first derivative can vanish, and such a vector
    // has no direction. It is refused here, before normalize would have to scale it.
    if (spline->getFirstDeriv(start, tangent) != Tavo::eOk
        || tangent.isZeroLength(KtGeContext::gTol))
        return false;
    tangent.normalize(KtGeContext::gTol);
    return true;
}

} // namespace

KtDbSplineCurvePE::~KtDbSplineCurvePE() = default;

Tavo::ErrorStatus KtDbSplineCurvePE::getOffsetCurves(const KtDbCurve *curve, double distance,
                                                     KtArray<void *> &curves) const
{
    const KtDbSpline *spline = KtDbSpline::cast(curve);
    if (!spline)
        return Tavo::eInvalidInput;
    // This comes before any plane is asked for: a curve that leaves every plane has no normal that
    // an offset could use, and it gets a status of its own.
    if (!spline->isPlanar())
        return Tavo::eNonPlanarEntity;
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    // A straight spline answers eDegenerateGeometry with its planarity; the planarity decides.
    (void)spline->getPlane(plane, planarity);
    if (planarity == KtDb::kLinear) {
        // A straight spline has no plane of its own: take one that holds its start tangent.
        KtGePoint3d start;
        KtGeVector3d tangent;
        if (spline->getStartPoint(start) != Tavo::eOk || !splinePEStartTangent(spline, tangent))
            return Tavo::eInvalidInput;
        // The tangent and one vector square to it span the plane, so its normal is square to the
        // line. With tangent (1,0,0) and perpendicular (0,1,0) the normal lies along z, and that
        // choice decides the side the offset falls on.
        plane = KtGePlane(start, tangent, tangent.perpVector());
    }
    return getOffsetCurves(curve, plane.normal(), distance, curves);
}

Tavo::ErrorStatus
KtDbSplineCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                   const KtGeVector3d &planeNormal, double distance,
                                                   KtArray<void *> &curves) const
{
    const KtDbSpline *spline = KtDbSpline::cast(curve);
    if (!spline || planeNormal.isZeroLength(KtGeContext::gTol))
        return Tavo::eInvalidInput;
    if (!spline->isPlanar())
        return Tavo::eNonPlanarEntity;
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    // A straight spline answers eDegenerateGeometry with its planarity; the planarity decides.
    (void)spline->getPlane(plane, planarity);
    switch (planarity) {
    case KtDb::kPlanar:
        // An edge-on normal is refused. One tilted by 30 degrees from the spline's own normal
        // still passes, since the test looks for a right angle and not for parallel directions.
        if (planeNormal.isPerpendicularTo(plane.normal(), KtGeContext::gTol))
            return Tavo::eInvalidInput;
        break;
    case KtDb::kLinear: {
        // For a line, a normal at right angles to it will do: with tangent (1,0,0), (0,0,1) passes
        // and (1,0,1) does not.
        KtGeVector3d tangent;
        if (!splinePEStartTangent(spline, tangent)
            || !planeNormal.isPerpendicularTo(tangent, KtGeContext::gTol))
            return Tavo::eInvalidInput;
        break;
    }
    default:
        return Tavo::eInvalidInput;
    }
    return getOffsetCurves(curve, planeNormal, distance, curves);
}

Tavo::ErrorStatus KtDbSplineCurvePE::getOffsetCurves(const KtDbCurve *curve,
                                                     const KtGeVector3d &planeNormal,
                                                     double distance, KtArray<void *> &curves) const
{
    const auto extension = static_cast<KtGe::OffsetCrvExtType>(offsetGapExtensionType());
    KtGeCurve3d *copy = KtDbUtil::asKtGeCurve(curve, false, false);
    if (!copy)
        return Tavo::eInvalidInput;
    KtArray<void *> offsets;
    copy->getTrimmedOffset(distance, planeNormal, offsets, extension, KtGeContext::gTol);
    delete copy;
    bool appended = false;
    for (int i = 0; i < offsets.length(); ++i) {
        // The array holds untyped pointers, so each goes back to the base type first and then down
        // to the curve type.
        auto *offset = static_cast<KtGeCurve3d *>(static_cast<KtGeEntity3d *>(offsets[i]));
        // An offset that has no database form is left out and the others stand. The caller takes
        // over the new entities, while the geometric offset is deleted either way.
        if (KtDbEntity *entity = KtDbUtil::asDbCurve(offset)) {
            entity->setDatabaseDefaults(curve->database());
            curves.append(entity);
            appended = true;
        }
        delete offset;
    }
    // One usable piece is enough: of three offsets with two converted, the caller gets those two
    // and eOk.
    return appended ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbSplineCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSplineCurvePE::extend(KtDbCurve *, bool, const KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}
