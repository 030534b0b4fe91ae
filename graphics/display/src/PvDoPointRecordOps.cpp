// The outline-or-fill choice of the polygon records.

#include "PvDoPointRecordOps.h"

#include "PvGsDeviceImpl.h"

bool PvDoPointRecordOps::polygonAsOutline(PvDoDrawInfo &drawInfo, ITavoGrRenderer &renderer)
{
    const PvGsEnvironment *env = drawInfo.environment;
    if (!env)
        return false;
    if (env->outlineOnBackground && (renderer.getDrawMode() & 1)) {
        auto *device = dynamic_cast<PvGsDeviceImpl *>(renderer.getDevice());
        return device && device->getBackgroundColor() == renderer.getBrushColor();
    }
    return !env->zoomDisplayHatch && env->panOrZoomActive;
}
