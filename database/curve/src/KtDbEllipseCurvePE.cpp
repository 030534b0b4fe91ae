// The ellipse's curve protocol extension: offset and extend.

#include "KtDbEllipseCurvePE.h"

#include "KtDbDatabase.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbUtil.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEntity3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

namespace {

// One full turn in radians, used to bring a parameter back into a single turn.
constexpr double kEllipsePETwoPi = 6.28318530717958647692;

} // namespace

KtDbEllipseCurvePE::~KtDbEllipseCurvePE() = default;

Tavo::ErrorStatus KtDbEllipseCurvePE::getOffsetCurves(const KtDbCurve *curve, double distance,
                                                      KtArray<void *> &curves) const
{
    // The exact class is required, so a class derived from the ellipse is refused as well. This
    // test is also what makes the static_cast below valid.
    if (!curve || curve->isA() != KtDbEllipse::desc())
        return Tavo::eInvalidInput;
    const auto *ellipse = static_cast<const KtDbEllipse *>(curve);
    return getOffsetCurvesGivenPlaneNormal(curve, ellipse->normal(), distance, curves);
}

Tavo::ErrorStatus
KtDbEllipseCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                    const KtGeVector3d &planeNormal,
                                                    double distance, KtArray<void *> &curves) const
{
    if (!curve)
        return Tavo::eInvalidInput;
    // The pieces arrive as untyped pointers and belong to this method, which deletes each one
    // after converting it. If no geometry copy can be made, the list stays empty and the result is
    // eInvalidInput.
    KtArray<void *> offsets;
    if (KtGeCurve3d *copy = KtDbUtil::asKtGeCurve(curve, false, false)) {
        copy->getTrimmedOffset(distance, planeNormal, offsets, KtGe::kFillet, KtGeContext::gTol);
        delete copy;
    }
    bool appended = false;
    for (int i = 0; i < offsets.length(); ++i) {
        // The void pointer is read back as KtGeEntity3d first and only then narrowed to a curve;
        // the two steps must stay in this order.
        auto *offset = static_cast<KtGeCurve3d *>(static_cast<KtGeEntity3d *>(offsets[i]));
        if (KtDbEntity *entity = KtDbUtil::asDbCurve(offset)) {
            // New entities take their defaults from the source curve's database. They are stored
            // as KtDbEntity pointers and pass to the caller, who must read them back as that type.
            entity->setDatabaseDefaults(curve->database());
            curves.append(entity);
            appended = true;
        }
        delete offset;
    }
    return appended ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbEllipseCurvePE::extend(KtDbCurve *curve, double value) const
{
    KtDbEllipse *ellipse = KtDbEllipse::cast(curve);
    if (!ellipse)
        return Tavo::eInvalidInput;
    const double start = ellipse->startAngle();
    const double end = ellipse->endAngle();
    // A value strictly inside the range would shorten the arc, so it is refused. With a range of 0
    // to 1, 0.5 fails, 1.5 moves the end, and exactly 1 falls through to eOk with nothing changed.
    if (start < value && value < end)
        return Tavo::eInvalidInput;
    if (value < start)
        return ellipse->setStartAngle(value);
    if (value > end)
        return ellipse->setEndAngle(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipseCurvePE::extend(KtDbCurve *curve, bool extendStart,
                                             const KtGePoint3d &point) const
{
    KtDbEllipse *ellipse = KtDbEllipse::cast(curve);
    if (!ellipse)
        return Tavo::eInvalidInput;
    // A point off the ellipse gives the parameter of the nearer end.
    double param = 0.0;
    (void)ellipse->getParamAtPoint(point, param);
    // One turn is enough to correct a value just outside the range: -0.5 becomes 5.783 and 7.0
    // becomes 0.717. Exactly one full turn is kept as it is.
    if (param < 0.0)
        param += kEllipsePETwoPi;
    else if (param > kEllipsePETwoPi)
        param -= kEllipsePETwoPi;
    // The setters refuse what would leave the ellipse degenerate; that is the answer.
    return extendStart ? ellipse->setStartParam(param) : ellipse->setEndParam(param);
}
