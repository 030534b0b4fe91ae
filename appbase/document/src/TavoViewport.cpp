/*
 * Answers coordinate queries as if the UCS coincided with the WCS: the origin and axes are the
 * standard ones, and the conversions hand the coordinates back unchanged.
 */
#include "TavoViewport.h"

TavoViewport::~TavoViewport() = default;

// Always null, so callers must check before using it.
PvGsViewImpl *TavoViewport::gsView() const
{
    return nullptr;
}

void TavoViewport::getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                          KtGeVector3d &zAxis) const
{
    origin = KtGePoint3d::kOrigin;
    xAxis = KtGeVector3d::kXAxis;
    yAxis = KtGeVector3d::kYAxis;
    zAxis = KtGeVector3d::kZAxis;
}

KtGePoint3d TavoViewport::wcs2ucs(const KtGePoint3d &point) const
{
    return point;
}

KtGeVector3d TavoViewport::wcs2ucs(const KtGeVector3d &vector) const
{
    return vector;
}

KtGePoint3d TavoViewport::ucs2wcs(const KtGePoint3d &point) const
{
    return point;
}

// The flat point gets z = 0: (3, 4) becomes (3, 4, 0).
void TavoViewport::dcs2ucsp(const KtGePoint2d &point, KtGePoint3d &out) const
{
    out = KtGePoint3d(point.x, point.y, 0.0);
}

KtGePoint3d TavoViewport::vscs2ucs(const KtGePoint3d &point) const
{
    return point;
}
