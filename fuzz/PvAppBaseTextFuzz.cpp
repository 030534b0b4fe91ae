// The narrow, wide and UTF-8 conversions of the application's string classes over the fuzzer's
// bytes.
#include "TgTextConvFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return tgFuzzTextConv(data, size);
}
