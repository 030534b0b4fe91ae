// The coded DXF groups of a placeholder over the fuzzer's data and string bytes.
#include "PvDbProxyDxfFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzProxyDxf(data, size);
}
