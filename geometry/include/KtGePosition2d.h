// A 2D geometric entity that is one stored point.
#pragma once

#include "KtGePointEnt2d.h"
#include "PvGeometryExport.h"

/// Type id kPosition2d; runs on the 3D position implementation with z = 0.
class PVGEOMETRY_EXPORT KtGePosition2d : public KtGePointEnt2d
{
public:
    /// At the origin.
    KtGePosition2d();
    explicit KtGePosition2d(const KtGePoint2d &point);
    KtGePosition2d(double x, double y);
    KtGePosition2d(const KtGePosition2d &source);
    KtGePosition2d &operator=(const KtGePosition2d &source);

    KtGePosition2d &set(const KtGePoint2d &point);
    KtGePosition2d &set(double x, double y);
};
