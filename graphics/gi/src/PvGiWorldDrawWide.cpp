// Wide and bulged polylines of the world-draw sink.

#include "PvGiContextImpl.h"

bool PvGiWorldDrawImpl::pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const
{
    return false;
}

bool PvGiWorldDrawImpl::pline2d(KtDb2dPolyline *, TavoGiWorldDraw *, std::uint32_t,
                                std::uint32_t) const
{
    return false;
}

bool PvGiWorldDrawImpl::plinelw(KtDbPolyline *, TavoGiWorldDraw *, std::uint32_t,
                                std::uint32_t) const
{
    return false;
}
