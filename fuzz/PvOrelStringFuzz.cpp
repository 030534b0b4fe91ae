// The interface-layer string's byte decoding and the narrow string's search, replace and format
// over the fuzzer's bytes.
#include "OrelStringFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return orelFuzzBytes(data, size);
}
