// Font maps and BIGFONT.INI files read over the fuzzer's bytes, the first byte picking the reader.
#include "PvDbFontMapFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return PvDbFontMapFuzz::run(data, size);
}
