// The pattern-file reader of the hatch pattern variable over the fuzzer's bytes.
#include "PvSysvarPatternFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvPatternFuzz(data, size);
}
