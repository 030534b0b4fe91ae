// The naming table of one TrueType or OpenType font read from the fuzzer's bytes over a memory
// stream: family, bold and italic.
#include "PvDbTrueTypeNameFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PvDbTrueTypeNameFuzz::run(data, size);
    return 0;
}
