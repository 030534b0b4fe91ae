// RTF text read, decoded and converted into MText contents.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbRtf(const uint8_t *data, size_t size)
{
    (void)data;
    (void)size;
    return 0;
}
