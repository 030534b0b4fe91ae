// The version recognition, the loader choice and the paged memory stream over the fuzzer's bytes.
#include "PvDbDwgHeaderFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbDwgHeader(data, size);
}
