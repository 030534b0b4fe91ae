// CELLSTYLEMAP objects read from DWG and DXF.
#include "PvDbCellStyleMapFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbCellStyleMap(data, size);
}
