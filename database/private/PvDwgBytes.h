#pragma once

// Little-endian words in byte buffers, as the file containers keep their headers and maps.

#include <cstdint>

inline std::uint32_t pvDwgGet32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
}

inline std::uint64_t pvDwgGet64(const unsigned char *p)
{
    return std::uint64_t(pvDwgGet32(p)) | (std::uint64_t(pvDwgGet32(p + 4)) << 32);
}

inline void pvDwgPut32(unsigned char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void pvDwgPut64(unsigned char *p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
