// Xrecord input in DWG (both string forms) and DXF over the fuzzer's bytes.
#include "PvDbXrecordFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbXrecord(data, size);
}
