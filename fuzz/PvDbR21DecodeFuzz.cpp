// libFuzzer harness for the 2007 page decoders; the driver is in PvDbR21CodecFuzzDriver.h.
#include "PvDbR21CodecFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A write outside the output or a round trip that changes the data is a fault to report.
    if (pvFuzzDbR21Codec(data, size) != 0)
        std::abort();
    return 0;
}
