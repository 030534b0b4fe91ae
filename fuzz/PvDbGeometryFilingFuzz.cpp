// libFuzzer harness for geometry filing; the driver is in PvDbGeometryFilingFuzzDriver.h.
#include "PvDbGeometryFilingFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A reader answering anything but eOk or eMakeMeProxy is a fault the fuzzer must report.
    if (pvFuzzDbGeometryFiling(data, size) != 0)
        std::abort();
    return 0;
}
