#pragma once

// The 128-bit class identifier that getClassID fills.

#include <cstdint>

/// A class identifier in its usual four fields.
struct _GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

using GUID = _GUID;
using CLSID = _GUID;
