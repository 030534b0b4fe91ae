// SHX font files read over the fuzzer's bytes, every character of the font drawn and measured.
#include "PvShxFontFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return PvShxFontFuzz::checkFont(data, size);
}
