// Typed values read from DWG and DXF, taken from resbuf chains, and format strings applied to
// values of each kind, over the fuzzer's bytes.
#include "PvDbValueFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbValue(data, size);
}
