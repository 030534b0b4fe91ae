// The entity base's common data read from DXF (R12 too) and DWG over the fuzzer's bytes.
#include "PvDbEntityFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbEntity(data, size);
}
