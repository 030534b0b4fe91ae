// The device as the renderer interface holds it.
#pragma once

#include "KtGsDevice.h"
#include "PvGraphicsExport.h"

/// The device that owns a renderer; the graphics system's own is PvGsDeviceImpl.
class PVGRAPHICS_EXPORT ITavoGsDevice : public KtGsDevice
{
public:
    ~ITavoGsDevice() override;
};
