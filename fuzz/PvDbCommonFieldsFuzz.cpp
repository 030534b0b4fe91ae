// The common DXF groups of every object over the fuzzer's bytes.
#include "PvDbCommonFieldsFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbCommonFields(data, size);
}
