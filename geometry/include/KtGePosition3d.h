// A 3D geometric entity that is one stored point.
#pragma once

#include "KtGePointEnt3d.h"
#include "PvGeometryExport.h"

/// Type id kPosition3d. Transformations move the stored point.
class PVGEOMETRY_EXPORT KtGePosition3d : public KtGePointEnt3d
{
public:
    /// At the origin.
    KtGePosition3d();
    explicit KtGePosition3d(const KtGePoint3d &point);
    KtGePosition3d(double x, double y, double z);
    KtGePosition3d(const KtGePosition3d &source);
    KtGePosition3d &operator=(const KtGePosition3d &source);

    KtGePosition3d &set(const KtGePoint3d &point);
    KtGePosition3d &set(double x, double y, double z);
};
