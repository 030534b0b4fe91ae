// libFuzzer harness for the DWG bit stream; the driver is in PvDbDwgStreamFuzzDriver.h.
#include "PvDbDwgStreamFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A position past the stream's length is a fault the fuzzer must report.
    if (pvFuzzDbDwgStream(data, size) != 0)
        std::abort();
    return 0;
}
