#pragma once

// Not public: what the associative updates of the dimension kinds share.

#include "KtDbDimAssocImp.h"
#include "KtDbDimensionImp.h"
#include "KtDbEntity.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

#include <cmath>

namespace KtDbDimAssocKindSteps {

constexpr double kQuarterTurn = 1.5707963267948966;

/// Measured points that moved by one vector within this move the whole dimension; a looser
/// test than the global one, so that rounding in a moved drawing does not split a plain move
/// into point-by-point updates.
inline KtGeTol translationTol()
{
    KtGeTol tol;
    tol.setVectorTol(1e-6);
    return tol;
}

/// Whether every referenced point of slots 0 to count - 1 moved by the displacement of slot 0
/// under the translation tolerance; displacement receives that of slot 0.
inline bool movedByOneVector(const KtGePoint3d *current, const KtGePoint3d *referenced, int count,
                             KtGeVector3d &displacement)
{
    const KtGeTol tol = translationTol();
    displacement = referenced[0] - current[0];
    for (int i = 1; i < count; ++i) {
        if (!(referenced[i] - current[i]).isEqualTo(displacement, tol))
            return false;
    }
    return true;
}

/// The angle of vector in the plane of normal, counter-clockwise from the plane's X axis.
inline double planeAngle(const KtGeVector3d &vector, const KtGeVector3d &normal)
{
    KtGeVector3d inPlane = vector;
    inPlane.transformBy(KtGeMatrix3d::worldToPlane(normal));
    return std::atan2(inPlane.y, inPlane.x);
}

/// When every referenced point of slots 0 to count - 1 moved by one vector, moves the whole
/// entity by it and sets handled; otherwise leaves the entity and handled alone.
inline Tavo::ErrorStatus translateWhenMovedTogether(KtDbEntity *entity, const KtGePoint3d *current,
                                                    const KtGePoint3d *referenced, int count,
                                                    bool &handled)
{
    KtGeVector3d d0;
    if (!movedByOneVector(current, referenced, count, d0))
        return Tavo::eOk;
    handled = true;
    if (d0.length() == 0.0)
        return Tavo::eOk;
    return entity->transformBy(KtGeMatrix3d::translation(d0));
}

/// The update of a kind measured between its first measuredCount slots (rotated, aligned and
/// the angular kinds): a move of the whole dimension, else the per-point steps of the kind, then,
/// when anything is referenced, the dimension line and text from the new points, unreferenced
/// slots standing where the dimension has them now.
template <class Dim, class PointSteps>
Tavo::ErrorStatus updateMeasuredKind(KtDbDimAssocImp &assoc, Dim *dim, KtGePoint3d *points,
                                     bool update, bool flattenTransSpatial, int measuredCount,
                                     PointSteps pointSteps)
{
    if (!dim || !points)
        return Tavo::eInvalidInput;
    KtGePoint3d current[KtDbDimAssocImp::kSlotCount];
    assoc.calcDimFeaturePnts(dim, current);
    if (flattenTransSpatial)
        assoc.initZValForTransSpatial(current);
    bool handled = false;
    const Tavo::ErrorStatus es = assoc.updateDimForTransform(dim, current, points, update, handled);
    if (handled)
        return es;
    pointSteps(current);
    if (!update)
        return Tavo::eOk;
    bool referenced = false;
    for (int i = 0; i < measuredCount; ++i)
        referenced = referenced || assoc.pointRef(i);
    if (!referenced)
        return Tavo::eOk;
    for (int i = 0; i < KtDbDimAssocImp::kSlotCount; ++i) {
        if (!assoc.pointRef(i))
            points[i] = current[i];
    }
    return assoc.updateDimLineAndTextLocation(dim, current, points);
}

/// Follows the rotation line of slots 2 and 3 (turned a quarter for a perpendicular tie): the
/// angle is sign times the line's angle in the plane of normal, normalized; when it differs from
/// currentAngle, an update hands it to apply and a check drops both references.
template <class Apply>
void followRotationLine(KtDbDimAssocImp &assoc, const KtGePoint3d *referenced,
                        const KtGeVector3d &normal, double sign, double currentAngle, bool update,
                        Apply apply)
{
    if (!referenced || !assoc.pointRef(2) || !assoc.pointRef(3))
        return;
    const KtGeVector3d v = referenced[3] - referenced[2];
    if (v.isZeroLength())
        return;
    double b = planeAngle(v, normal);
    if (assoc.rotatedDimType() == KtDbDimAssoc::kPerpendicular)
        b += kQuarterTurn;
    const double angle = KtDbDimensionImp::normalizeAngle(sign * b);
    // Exact: an angle that differs in its last bit is rewritten.
    if (currentAngle == angle)
        return;
    if (update) {
        apply(angle);
        return;
    }
    (void)assoc.removePointRef(2);
    (void)assoc.removePointRef(3);
}

} // namespace KtDbDimAssocKindSteps
