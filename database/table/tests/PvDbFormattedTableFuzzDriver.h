// Formatted table data read from DWG and DXF.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbFormattedTable(const uint8_t *, size_t)
{
    return 0;
}
