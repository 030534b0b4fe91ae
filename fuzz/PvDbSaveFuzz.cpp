// The save path over the fuzzer's bytes: a drawing loaded, saved in every format and reloaded.
#include "PvDbSaveFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzSave(data, size);
}
