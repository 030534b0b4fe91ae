// The colour object read from the fuzzer's bytes as a DWG record or a DXF file.
#include "PvDbColorObjectFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbColorObject(data, size);
}
