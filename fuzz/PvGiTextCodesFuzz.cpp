// Fuzzes the special codes of drawable text: percent codes, Unicode and multibyte escapes and
// big-font pairs through each conversion form, and the glyph-by-glyph text measurement.
#include "PvGiTextCodesFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PvGiTextCodesFuzz::run(data, size);
    return 0;
}
