// The 2D ray (half-line).
#pragma once

#include "KtGeLinearEnt2d.h"
#include "PvGeometryExport.h"

/// Type id kRay2d. Parameter 0 at the base point, growing along the direction vector.
class PVGEOMETRY_EXPORT KtGeRay2d : public KtGeLinearEnt2d
{
public:
    KtGeRay2d();
    KtGeRay2d(const KtGeRay2d &source);
    KtGeRay2d(const KtGePoint2d &point, const KtGeVector2d &vector);
    KtGeRay2d(const KtGePoint2d &point1, const KtGePoint2d &point2);
    KtGeRay2d &operator=(const KtGeRay2d &source);

    KtGeRay2d &set(const KtGePoint2d &point, const KtGeVector2d &vector);
    KtGeRay2d &set(const KtGePoint2d &point1, const KtGePoint2d &point2);
};
