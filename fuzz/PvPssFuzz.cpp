// Plot-stamp settings files over the fuzzer's bytes: what reads writes back, and that text reads
// again to the same file.
#include "PvPssFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzPssRead(data, size);
}
