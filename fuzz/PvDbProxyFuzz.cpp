// Proxy records of objects and entities, DWG and DXF, over the fuzzer's bytes.
#include "PvDbProxyFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbProxy(data, size);
}
