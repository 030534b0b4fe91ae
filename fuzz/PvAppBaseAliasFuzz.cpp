// The alias file's reader over the fuzzer's bytes, and lookups in the table it made.
#include "KtCmdAliasFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ktCmdAliasFuzz(data, size);
}
