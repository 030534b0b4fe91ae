// TOLERANCE entities read from DWG and DXF.
#include "PvDbFcfFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbFcf(data, size);
}
