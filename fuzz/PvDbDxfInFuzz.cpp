// The DXF input controller over the fuzzer's bytes, read as a file into a fresh database.
#include "PvDbDxfInFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDxfIn(data, size);
}
