// The tessellator splitting a polygon with holes into convex pieces, over contours of points
// taken from the fuzzer's bytes.
#include "PvGeTessFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return PvGeTessFuzz::run(data, size);
}
