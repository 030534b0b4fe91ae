// libFuzzer harness for the data-storage section reader; the driver is in PvDbDsDataFuzzDriver.h.
#include "PvDbDsDataFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A status other than eOk or eDwgNeedsRecovery, or a record the image cannot hold, is a fault.
    if (pvFuzzDbDsData(data, size) != 0)
        std::abort();
    return 0;
}
