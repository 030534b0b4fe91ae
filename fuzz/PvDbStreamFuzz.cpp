// libFuzzer harness for the streams; the driver is in PvDbStreamFuzzDriver.h.
#include "PvDbStreamFuzzDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A memory stream that disagrees with its flat copy is a fault the fuzzer must report.
    if (!PvDbStreamFuzz::drive(data, size))
        std::abort();
    return 0;
}
