// VISUALSTYLE records read from DWG and DXF.
#include "PvDbVisualStyleFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbVisualStyle(data, size);
}
