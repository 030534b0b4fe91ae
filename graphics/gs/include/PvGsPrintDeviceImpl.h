// The device of a print job.
#pragma once

#include "PvGsDeviceImpl.h"

/// Paints for the plot driver of a print job; its background is white.
class PVGRAPHICS_EXPORT PvGsPrintDeviceImpl : public PvGsDeviceImpl
{
public:
    PvGsPrintDeviceImpl();
    ~PvGsPrintDeviceImpl() override;
};
