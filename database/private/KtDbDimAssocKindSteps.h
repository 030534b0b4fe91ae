#pragma once

// Not public: what the associative updates of the dimension kinds share.

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

#include <cmath>

namespace KtDbDimAssocKindSteps {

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

} // namespace KtDbDimAssocKindSteps
