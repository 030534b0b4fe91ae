// Not public: for the library's folders and its tests.
// The curve entities' side of the shared intersection and closest-point functions.
#pragma once

#include "KtArray.h"
#include "KtDb.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbEntity;
class KtDbObject;
class KtGePlane;
class KtGeVector3d;

/// Registers the conversion tables of the arc, circle, ellipse, spline and point kinds with
/// the shared curve functions. Called when the library registers its classes.
PVDATABASE_EXPORT void ktdbRegisterCurveAuxiKinds();
/// Removes the tables again.
PVDATABASE_EXPORT void ktdbUnregisterCurveAuxiKinds();

/// The closest point of a simple curve entity through the shared function: seen along
/// direction unless it has zero length, the curve extended at both ends when extend is true.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbCurveAuxiClosestPoint(const KtDbObject *curve,
                                                              const KtGePoint3d &given,
                                                              const KtGeVector3d &direction,
                                                              KtGePoint3d &closest, bool extend);

/// The intersection of a curve entity made of pieces (the polylines) with other: each piece of
/// thisEntity's explosion in turn, only the end pieces of an open curve extended, each side by
/// its extension kind (from the start 0, the end 1, both ends 2, nowhere 3; anything else
/// nowhere). projPlane may be null. eOk whatever was found.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbCurveAuxiCompositeIntersect(
        const KtDbEntity *thisEntity, const KtDbEntity *other, KtDb::Intersect intType,
        int thisExtend, int otherExtend, const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
        std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool thisFirst);

/// Defines both intersectWith forms of the implementation IMP of such a curve through
/// ktdbCurveAuxiCompositeIntersect: the plane form passes its projected flag on as thisFirst.
#define PV_COMPOSITE_INTERSECT_THROUGH_AUXI(IMP)                                                   \
    Tavo::ErrorStatus IMP::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,    \
                                         KtDb::Intersect intType, int thisExtend, int otherExtend, \
                                         KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker, \
                                         std::intptr_t otherGsMarker) const                        \
    {                                                                                              \
        return ktdbCurveAuxiCompositeIntersect(thisEntity, other, intType, thisExtend,             \
                                               otherExtend, nullptr, points, thisGsMarker,         \
                                               otherGsMarker, true);                               \
    }                                                                                              \
    Tavo::ErrorStatus IMP::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,    \
                                         KtDb::Intersect intType, int thisExtend, int otherExtend, \
                                         const KtGePlane &projPlane, KtArray<KtGePoint3d> &points, \
                                         std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,  \
                                         bool projected) const                                     \
    {                                                                                              \
        return ktdbCurveAuxiCompositeIntersect(thisEntity, other, intType, thisExtend,             \
                                               otherExtend, &projPlane, points, thisGsMarker,      \
                                               otherGsMarker, projected);                          \
    }
