// Intersection and closest points of the simple curve entities, through the shared curve
// functions.

#include "KtDbAuxiFun.h"
#include "KtDbCircleImp.h"
#include "KtDbCurve.h"
#include "KtDbCurveAuxi.h"
#include "KtDbEllipseImp.h"
#include "KtDbLineImp.h"
#include "KtDbRayImp.h"
#include "KtDbSplineImp.h"
#include "KtDbXlineImp.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

namespace {

/// An extension kind given as a number; anything out of range extends nowhere.
AUXI_DB_FUN::ExtendType curveIntersectExtendOf(int extendType)
{
    // The range is tested before the cast, so only numbers between the two named ends become an
    // ExtendType. A number below kExtendAtStart or above kExtendNowhere is not reported; the curve
    // is just not extended.
    return extendType >= AUXI_DB_FUN::kExtendAtStart && extendType <= AUXI_DB_FUN::kExtendNowhere
                   ? static_cast<AUXI_DB_FUN::ExtendType>(extendType)
                   : AUXI_DB_FUN::kExtendNowhere;
}

/// The shared simple-curve intersection with thisEntity as the curve. Its status is not
/// passed on: the entities answer eOk.
Tavo::ErrorStatus curveIntersectSimple(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                       KtDb::Intersect intType, int thisExtend, int otherExtend,
                                       const KtGePlane *plane, KtArray<KtGePoint3d> &points,
                                       std::intptr_t otherGsMarker, bool thisFirst)
{
    // An entity that is no curve yields eOk with points unchanged. The caller cannot tell this
    // from a pair of entities that do not meet.
    const KtDbCurve *curve = KtDbCurve::cast(thisEntity);
    if (!curve)
        return Tavo::eOk;
    AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(curve, other, intType,
                                             curveIntersectExtendOf(thisExtend),
                                             curveIntersectExtendOf(otherExtend), plane, points,
                                             static_cast<int>(otherGsMarker), thisFirst);
    return Tavo::eOk;
}

} // namespace

// Unlike the intersection helper above, this passes the status of the shared function on. An
// object that is not a curve gives eInvalidInput and leaves closest untouched.
Tavo::ErrorStatus ktdbCurveAuxiClosestPoint(const KtDbObject *curve, const KtGePoint3d &given,
                                            const KtGeVector3d &direction, KtGePoint3d &closest,
                                            bool extend)
{
    const KtDbCurve *simple = KtDbCurve::cast(curve);
    if (!simple)
        return Tavo::eInvalidInput;
    // A vector of zero length names no direction to look along, so it is handed over as a null
    // pointer. The extend flag works on both ends together; extending at one end only cannot be
    // asked for here.
    return AUXI_DB_FUN::getClosestPointTo_SimpleCrv(
            simple, given, direction.isZeroLength() ? nullptr : &direction, closest,
            extend ? AUXI_DB_FUN::kExtendAtBothEnds : AUXI_DB_FUN::kExtendNowhere);
}

// For curves made of several segments. The markers of both entities are passed on, each narrowed
// to int, while the simple form uses only the marker of the other entity. The status of the shared
// function is returned as it is. The extension numbers go through the same range check as for
// simple curves.
Tavo::ErrorStatus ktdbCurveAuxiCompositeIntersect(
        const KtDbEntity *thisEntity, const KtDbEntity *other, KtDb::Intersect intType,
        int thisExtend, int otherExtend, const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
        std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool thisFirst)
{
    return AUXI_DB_FUN::CompositCrv_intersetWith_Ent(
            KtDbCurve::cast(thisEntity), other, intType, curveIntersectExtendOf(thisExtend),
            curveIntersectExtendOf(otherExtend), projPlane, points, static_cast<int>(thisGsMarker),
            static_cast<int>(otherGsMarker), thisFirst, true);
}

// Defines both intersectWith overloads for one class: the first hands on a null plane, the second
// the address of its projPlane. The work is done on thisEntity and not on the implementation
// object, and the marker of this entity stays unnamed because a simple curve has no segments to
// tell apart.
#define PV_CURVE_INTERSECT_THROUGH_AUXI(IMP)                                                       \
    Tavo::ErrorStatus IMP::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,    \
                                         KtDb::Intersect intType, int thisExtend, int otherExtend, \
                                         KtArray<KtGePoint3d> &points, std::intptr_t,              \
                                         std::intptr_t otherGsMarker) const                        \
    {                                                                                              \
        return curveIntersectSimple(thisEntity, other, intType, thisExtend, otherExtend, nullptr,  \
                                    points, otherGsMarker, true);                                  \
    }                                                                                              \
    Tavo::ErrorStatus IMP::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,    \
                                         KtDb::Intersect intType, int thisExtend, int otherExtend, \
                                         const KtGePlane &projPlane, KtArray<KtGePoint3d> &points, \
                                         std::intptr_t, std::intptr_t otherGsMarker,               \
                                         bool projected) const                                     \
    {                                                                                              \
        return curveIntersectSimple(thisEntity, other, intType, thisExtend, otherExtend,           \
                                    &projPlane, points, otherGsMarker, projected);                 \
    }

// Each class in this list must declare both overloads with exactly the signatures of the macro and
// define them nowhere else, or the build fails. A further simple curve kind needs its header
// included above and one more line here.
PV_CURVE_INTERSECT_THROUGH_AUXI(KtDbCircleImp)
PV_CURVE_INTERSECT_THROUGH_AUXI(KtDbEllipseImp)
PV_CURVE_INTERSECT_THROUGH_AUXI(KtDbLineImp)
PV_CURVE_INTERSECT_THROUGH_AUXI(KtDbRayImp)
PV_CURVE_INTERSECT_THROUGH_AUXI(KtDbSplineImp)
PV_CURVE_INTERSECT_THROUGH_AUXI(KtDbXlineImp)

#undef PV_CURVE_INTERSECT_THROUGH_AUXI
