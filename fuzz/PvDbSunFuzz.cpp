// SUN, SKYLIGHT_BACKGROUND and CAMERA records read from DWG and DXF.
#include "PvDbSunFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbSun(data, size);
}
