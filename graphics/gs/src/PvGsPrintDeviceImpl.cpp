// The device of a print job.
#include "PvGsPrintDeviceImpl.h"

PvGsPrintDeviceImpl::PvGsPrintDeviceImpl()
{
    PvGsDeviceImpl::setBackgroundColor(0xFFFFFFu);
}

PvGsPrintDeviceImpl::~PvGsPrintDeviceImpl() = default;
