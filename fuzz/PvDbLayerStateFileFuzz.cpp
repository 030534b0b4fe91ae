// Layer-state files, over the fuzzer's bytes.
#include "PvDbLayerStateFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzLayerStateFile(data, size);
}
