// Text output of the world-draw sink.

#include "PvGiContextImpl.h"

bool PvGiWorldDrawImpl::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                             double, double, double, const wchar_t *) const
{
    return false;
}

bool PvGiWorldDrawImpl::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                             const wchar_t *, int, bool, const KtGiTextStyle &) const
{
    return false;
}
