// MATERIAL records and their extension-dictionary records read from DWG and DXF.
#include "PvDbMaterialFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbMaterial(data, size);
}
