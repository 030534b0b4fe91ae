// The world-draw sink's text decoders walked over the fuzzer's text: percent codes, Unicode and
// multibyte escapes in each code page, for SHX and TrueType fonts.
#include "PvGiTextEncodingFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return PvGiTextEncodingFuzz::run(data, size);
}
