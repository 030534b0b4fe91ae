// INSERT entities with rows and columns read from DWG and DXF.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbMInsert(const uint8_t *, size_t)
{
    return 0;
}
