// Circles and arcs of the world-draw sink.

#include "PvGiContextImpl.h"

bool PvGiWorldDrawImpl::circle(const KtGePoint3d &, double, const KtGeVector3d &) const
{
    return false;
}

bool PvGiWorldDrawImpl::circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool PvGiWorldDrawImpl::circularArc(const KtGePoint3d &, double, const KtGeVector3d &,
                                    const KtGeVector3d &, double, KtGiArcType) const
{
    return false;
}

bool PvGiWorldDrawImpl::circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                                    KtGiArcType) const
{
    return false;
}
