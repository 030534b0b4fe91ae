// SHAPE entities read from DWG and DXF.
#include "PvDbShapeFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbShape(data, size);
}
