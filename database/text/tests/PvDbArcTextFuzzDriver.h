// ARCALIGNEDTEXT entities read from DWG and DXF.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbArcText(const uint8_t *data, size_t size)
{
    (void)data;
    (void)size;
    return 0;
}
