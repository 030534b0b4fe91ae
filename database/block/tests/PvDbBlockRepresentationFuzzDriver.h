// Block representation data and purge preventers read from DWG and DXF.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbBlockRepresentation(const uint8_t *, size_t)
{
    return 0;
}
