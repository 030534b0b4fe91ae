// libFuzzer harness for the 2004 container's coder; the driver is in PvDbR18DecompressFuzzDriver.h.
#include "PvDbR18DecompressFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Output past its size, a round trip that differs or a wrong status is a fault.
    if (pvFuzzDbR18Decompress(data, size) != 0)
        std::abort();
    return 0;
}
