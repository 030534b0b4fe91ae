// The display coordinate system of a view and the conversion of world extents into it.

#include "PvCsConverter.h"

#include "KtGeContext.h"
#include "KtGeExtents3d.h"

#include <algorithm>

PvCsParam::PvCsParam(const KtGePoint3d &point, const KtGeVector3d &direction, double angle)
    : origin(point)
{
    xAxis = direction.perpVector();
    xAxis.rotateBy(angle, direction);
    xAxis.normalize(KtGeContext::gTol);
    yAxis = direction.crossProduct(xAxis);
    yAxis.normalize(KtGeContext::gTol);
    zAxis = direction.normal(KtGeContext::gTol);
    zAxis.negate();
}

PvCsConverter::PvCsConverter(const PvCsParam &param)
{
    setup(param);
}

void PvCsConverter::setup(const PvCsParam &param)
{
    m_matrix.setCoordSystem(param.origin, param.xAxis, param.yAxis, param.zAxis);
    m_matrix.invert();
}

void PvCsConverter::wcs2dcs(KtGeExtents3d &extents) const
{
    if (!extents.isValidExtents())
        return;
    const KtGePoint3d &low = extents.minPoint();
    const KtGePoint3d &high = extents.maxPoint();
    // The box starts empty with these bounds, so a corner beyond them leaves the bound there.
    KtGePoint3d boxMin(1e20, 1e20, 1e20);
    KtGePoint3d boxMax(-1e20, -1e20, -1e20);
    for (int corner = 0; corner < 8; ++corner) {
        KtGePoint3d point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                          (corner & 4) ? high.z : low.z);
        point.transformBy(m_matrix);
        point.z = 0.0;
        boxMin.set(std::min(boxMin.x, point.x), std::min(boxMin.y, point.y),
                   std::min(boxMin.z, point.z));
        boxMax.set(std::max(boxMax.x, point.x), std::max(boxMax.y, point.y),
                   std::max(boxMax.z, point.z));
    }
    extents = KtGeExtents3d(boxMin, boxMax);
}
