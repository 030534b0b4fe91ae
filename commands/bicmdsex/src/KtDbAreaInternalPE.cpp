// The measurement extensions of the area entities: the hatch, the 2D solid and the
// modeler-backed region, surfaces and 3D solid.

#include "KtDb3dSolid.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbHatch.h"
#include "KtDbRegion.h"
#include "KtDbSolid.h"
#include "KtDbSurface.h"

#include <cmath>

namespace {

// The area of a modeler-backed entity: what its own getArea writes (0 when it writes nothing),
// whatever that call answers.
template <class ENTITY> Tavo::ErrorStatus areaPEModelerArea(const KtDbEntity *entity, double &area)
{
    area = 0.0;
    if (const ENTITY *body = ENTITY::cast(entity))
        (void)body->getArea(area);
    return Tavo::eOk;
}

} // namespace

// Hatch.

Tavo::ErrorStatus KtDbHatchInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    area = 0.0;
    const KtDbHatch *hatch = KtDbHatch::cast(entity);
    if (!hatch)
        return Tavo::eNotApplicable;
    return hatch->getArea(area) == Tavo::eOk ? Tavo::eOk : Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbHatchInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    length = 0.0;
    const KtDbHatch *hatch = KtDbHatch::cast(entity);
    KtDbRegion *region = hatch ? static_cast<KtDbRegion *>(hatch->getRegionArea()) : nullptr;
    if (!region)
        return Tavo::eNotApplicable;
    const Tavo::ErrorStatus status = region->getPerimeter(length);
    delete region;
    return status;
}

// 2D solid: its corners are stored crosswise, so the outline runs p0, p1, p3, p2.

Tavo::ErrorStatus KtDbSolidInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    area = 0.0;
    const KtDbSolid *solid = KtDbSolid::cast(entity);
    if (!solid)
        return Tavo::eNotApplicable;
    KtGePoint3d p[4];
    for (unsigned short i = 0; i < 4; ++i)
        (void)solid->getPointAt(i, p[i]);
    // Half the cross product of the two diagonals, in x and y.
    area = 0.5
           * std::fabs((p[3].x - p[0].x) * (p[2].y - p[1].y)
                       - (p[3].y - p[0].y) * (p[2].x - p[1].x));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSolidInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    length = 0.0;
    const KtDbSolid *solid = KtDbSolid::cast(entity);
    if (!solid)
        return Tavo::eNotApplicable;
    KtGePoint3d p[4];
    for (unsigned short i = 0; i < 4; ++i)
        (void)solid->getPointAt(i, p[i]);
    length = p[1].distanceTo(p[0]) + p[3].distanceTo(p[1]) + p[2].distanceTo(p[3])
             + p[0].distanceTo(p[2]);
    return Tavo::eOk;
}

// Region: the perimeter starts from 0 as well, so that a failed call never leaves what the
// caller passed in.

Tavo::ErrorStatus KtDbRegionInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    return areaPEModelerArea<KtDbRegion>(entity, area);
}

Tavo::ErrorStatus KtDbRegionInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    length = 0.0;
    if (const KtDbRegion *region = KtDbRegion::cast(entity))
        (void)region->getPerimeter(length);
    return Tavo::eOk;
}

// Surfaces and the 3D solid: an area, no length.

Tavo::ErrorStatus KtDbPlaneSurfaceInternalPE::entityArea(const KtDbEntity *entity,
                                                         double &area) const
{
    return areaPEModelerArea<KtDbSurface>(entity, area);
}

Tavo::ErrorStatus KtDbPlaneSurfaceInternalPE::entityLength(const KtDbEntity *, double &length) const
{
    length = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSurfaceInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    return areaPEModelerArea<KtDbSurface>(entity, area);
}

Tavo::ErrorStatus KtDbSurfaceInternalPE::entityLength(const KtDbEntity *, double &length) const
{
    length = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSweptSurfaceInternalPE::entityArea(const KtDbEntity *entity,
                                                         double &area) const
{
    return areaPEModelerArea<KtDbSurface>(entity, area);
}

Tavo::ErrorStatus KtDbSweptSurfaceInternalPE::entityLength(const KtDbEntity *, double &length) const
{
    length = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dSolidInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    return areaPEModelerArea<KtDb3dSolid>(entity, area);
}

Tavo::ErrorStatus KtDb3dSolidInternalPE::entityLength(const KtDbEntity *, double &length) const
{
    length = 0.0;
    return Tavo::eOk;
}
