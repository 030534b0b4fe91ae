// The 3D ray (half-line).
#pragma once

#include "KtGeLinearEnt3d.h"
#include "PvGeometryExport.h"

/// Type id kRay3d. Parameter 0 at the base point, growing along the direction vector.
class PVGEOMETRY_EXPORT KtGeRay3d : public KtGeLinearEnt3d
{
public:
    KtGeRay3d();
    KtGeRay3d(const KtGeRay3d &source);
    KtGeRay3d(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeRay3d(const KtGePoint3d &point1, const KtGePoint3d &point2);
    KtGeRay3d &operator=(const KtGeRay3d &source);

    KtGeRay3d &set(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeRay3d &set(const KtGePoint3d &point1, const KtGePoint3d &point2);
};
