// Dimension association input in DWG and DXF over the fuzzer's bytes.
#include "PvDbDimAssocFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbDimAssoc(data, size);
}
