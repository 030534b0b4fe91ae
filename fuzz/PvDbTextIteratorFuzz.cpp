// Fuzzes the text character iterator: escapes, percent codes, big-font pairs and piece cutting
// over UTF-8 text with each kind of font.
#include "PvDbTextIteratorFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PvDbTextIteratorFuzz::run(data, size);
    return 0;
}
