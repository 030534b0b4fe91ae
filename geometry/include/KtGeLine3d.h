// The unbounded 3D line.
#pragma once

#include "KtGeLinearEnt3d.h"
#include "PvGeometryExport.h"

/// Type id kLine3d. Parameter 0 at the point, 1 at point + vector.
class PVGEOMETRY_EXPORT KtGeLine3d : public KtGeLinearEnt3d
{
public:
    /// Through the origin along (1, 0, 0).
    KtGeLine3d();
    KtGeLine3d(const KtGeLine3d &source);
    KtGeLine3d(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeLine3d(const KtGePoint3d &point1, const KtGePoint3d &point2);
    KtGeLine3d &operator=(const KtGeLine3d &source);

    KtGeLine3d &set(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeLine3d &set(const KtGePoint3d &point1, const KtGePoint3d &point2);

    static const KtGeLine3d kXAxis;
    static const KtGeLine3d kYAxis;
    static const KtGeLine3d kZAxis;
};
