// The code-page conversions of drawing text over the fuzzer's bytes.
#include "PvCodePageFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzCodePage(data, size);
}
