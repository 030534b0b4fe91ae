// SUN, SKYLIGHT_BACKGROUND and CAMERA records read from DWG and DXF.
#pragma once

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbSun(const uint8_t *data, size_t size)
{
    (void)data;
    (void)size;
    return 0;
}
