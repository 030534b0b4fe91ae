// libFuzzer harness for the colour readers; the input format is described in
// PvDbColorFuzzDriver.h.
#include "PvDbColorFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PvDbColorFuzz::drive(data, size);
    return 0;
}
