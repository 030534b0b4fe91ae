// libFuzzer harness for the geometry library; the input format is described in PvGeFuzzDrive.h.
#include "PvGeFuzzDrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PvGeFuzz::drive(data, size);
    return 0;
}
