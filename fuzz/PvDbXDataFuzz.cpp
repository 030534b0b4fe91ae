// Extended data read from DWG, DXF and packed items over the fuzzer's bytes.
#include "PvDbXDataFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbXData(data, size);
}
