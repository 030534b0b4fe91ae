// libFuzzer harness for the 2007 container reader; the driver is in PvDbR21ContainerFuzzDriver.h.
#include "PvDbR21ContainerFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbR21Container(data, size);
}
