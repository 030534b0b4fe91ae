// FIELD and FIELDLIST records read from DWG and DXF over the fuzzer's bytes.
#include "PvDbFieldFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbField(data, size);
}
