// Fuzzes the polygon reader and every clip of what it read (contours and strips).
#include "PvDbPolygonFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return pvFuzzDbPolygon(data, size);
}
