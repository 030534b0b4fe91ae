#include "TavoViewport.h"

TavoViewport::~TavoViewport() = default;

KtGePoint3d TavoViewport::wcs2ucs(const KtGePoint3d &point) const
{
    return point;
}

KtGePoint3d TavoViewport::ucs2wcs(const KtGePoint3d &point) const
{
    return point;
}
