// The DIESEL evaluator over the fuzzer's bytes, as status-line and menu text.
#include "TavoDSLFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return tavoFuzzDiesel(data, size);
}
