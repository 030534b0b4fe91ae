// Facade base of every 2D entity whose whole geometry is one point.
#pragma once

#include "KtGeEntity2d.h"
#include "KtGePoint2d.h"
#include "PvGeometryExport.h"

/// A position or a point on a curve in the plane z = 0, seen as its point.
class PVGEOMETRY_EXPORT KtGePointEnt2d : public KtGeEntity2d
{
public:
    KtGePointEnt2d();
    KtGePointEnt2d(const KtGePointEnt2d &source);
    KtGePointEnt2d &operator=(const KtGePointEnt2d &source);

    /// x and y of the implementation's point; needs an implementation.
    KtGePoint2d point2d() const;
    operator KtGePoint2d() const;
};
