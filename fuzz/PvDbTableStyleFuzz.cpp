// Table styles and their cell style records read from DWG and DXF over the fuzzer's bytes.
#include "PvDbTableStyleFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbTableStyle(data, size);
}
