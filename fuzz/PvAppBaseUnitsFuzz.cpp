// Typed distance text read back as reals, and reals written in every linear unit, over the
// fuzzer's bytes.
#include <cstdlib>

#include "OrelDistanceFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when a text breaks its bounds or a status is wrong.
    if (orelFuzzDistanceText(data, size) != 0)
        std::abort();
    return 0;
}
