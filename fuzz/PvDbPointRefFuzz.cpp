// Point references read from DWG and DXF.
#include "PvDbPointRefFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbPointRef(data, size);
}
