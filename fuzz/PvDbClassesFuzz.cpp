// The class-section reader over DXF groups made from the fuzzer's bytes.
#include "PvDbClassesFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PvDbClassesFuzz::drive(data, size);
    return 0;
}
