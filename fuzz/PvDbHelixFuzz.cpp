// HELIX entities read from DWG and DXF.
#include "PvDbHelixFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbHelix(data, size);
}
