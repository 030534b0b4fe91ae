// Fuzz harness: the interface string's number parsers, escapes, comparisons and cuts.

#include "PvDbStringFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    pvDbStringFuzz(data, size);
    return 0;
}
