// Facade base of every 3D entity whose whole geometry is one point.
#pragma once

#include "KtGeEntity3d.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

/// A position, a point on a curve or a point on a surface, seen as its point.
class PVGEOMETRY_EXPORT KtGePointEnt3d : public KtGeEntity3d
{
public:
    KtGePointEnt3d();
    KtGePointEnt3d(const KtGePointEnt3d &source);
    KtGePointEnt3d &operator=(const KtGePointEnt3d &source);

    /// The point of the entity; needs an implementation.
    KtGePoint3d point3d() const;
    operator KtGePoint3d() const;
};
