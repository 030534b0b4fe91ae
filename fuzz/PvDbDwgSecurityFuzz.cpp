// libFuzzer harness for the readers of protected drawings; the driver is in
// PvDbDwgSecurityFuzzDriver.h.
#include "PvDbDwgSecurityFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A status no reader gives, or a text reader stuck in place, is a fault.
    if (pvFuzzDbDwgSecurity(data, size) != 0)
        std::abort();
    return 0;
}
