// Font files read from the fuzzer's bytes with FreeType, a few characters built, drawn and
// measured.
#include "KtTrueTypeFontFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return KtTrueTypeFontFuzz::checkFont(data, size);
}
