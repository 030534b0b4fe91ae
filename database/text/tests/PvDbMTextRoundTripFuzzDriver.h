// The round-trip records of MText read back from older DWG and DXF files.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbMTextRoundTrip(const uint8_t *data, size_t size)
{
    (void)data;
    (void)size;
    return 0;
}
