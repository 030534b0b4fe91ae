// LIGHT entities read from DWG and DXF.
#include "PvDbLightFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbLight(data, size);
}
