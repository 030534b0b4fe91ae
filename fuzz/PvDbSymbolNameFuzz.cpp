// Symbol names as users type them, over the fuzzer's bytes.
#include "PvDbSymbolNameFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzSymbolName(data, size);
}
