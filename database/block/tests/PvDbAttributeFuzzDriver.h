// ATTDEF and ATTRIB entities read from DWG and DXF.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbAttribute(const uint8_t *, size_t)
{
    return 0;
}
