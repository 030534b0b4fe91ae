// The DXF group input stream and input filer over the fuzzer's bytes.
#include "PvDbDxfReadFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDxfRead(data, size);
}
