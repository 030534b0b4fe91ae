// The unbounded 2D line.
#pragma once

#include "KtGeLinearEnt2d.h"
#include "PvGeometryExport.h"

/// Type id kLine2d. Parameter 0 at the point, 1 at point + vector.
class PVGEOMETRY_EXPORT KtGeLine2d : public KtGeLinearEnt2d
{
public:
    /// Through the origin along (1, 0).
    KtGeLine2d();
    KtGeLine2d(const KtGeLine2d &source);
    KtGeLine2d(const KtGePoint2d &point, const KtGeVector2d &vector);
    KtGeLine2d(const KtGePoint2d &point1, const KtGePoint2d &point2);
    KtGeLine2d &operator=(const KtGeLine2d &source);

    KtGeLine2d &set(const KtGePoint2d &point, const KtGeVector2d &vector);
    KtGeLine2d &set(const KtGePoint2d &point1, const KtGePoint2d &point2);

    static const KtGeLine2d kXAxis;
    static const KtGeLine2d kYAxis;
};
