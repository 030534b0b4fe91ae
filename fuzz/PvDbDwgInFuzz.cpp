// The database's DWG read path over the fuzzer's bytes, read as a file into a fresh database.
#include "PvDbDwgInFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDwgIn(data, size);
}
