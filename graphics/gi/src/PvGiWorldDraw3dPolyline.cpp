// 3D polylines of the world-draw sink.

#include "PvGiContextImpl.h"

bool PvGiWorldDrawImpl::pline3d(KtDb3dPolyline *, TavoGiWorldDraw *, std::uint32_t,
                                std::uint32_t) const
{
    return false;
}
