// Length, angle and colour text read by the units formatter, then written back.
#include "PvDbUnitsFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    pvDbUnitsFuzzDrive(data, size);
    return 0;
}
