// The round-trip records of MText read back from older DWG and DXF files.
#include "PvDbMTextRoundTripFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbMTextRoundTrip(data, size);
}
