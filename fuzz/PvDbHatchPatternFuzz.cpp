// Hatch pattern files and pattern tables, over the fuzzer's bytes.
#include "PvDbHatchPatternFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzHatchPattern(data, size);
}
