// The configuration readers over the fuzzer's bytes.
#include "PvConfigFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvConfigFuzz(data, size);
}
