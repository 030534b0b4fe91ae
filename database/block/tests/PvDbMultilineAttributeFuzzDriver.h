// Multiline attributes read back from the records of older DWG and DXF files.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbMultilineAttribute(const uint8_t *, size_t)
{
    return 0;
}
