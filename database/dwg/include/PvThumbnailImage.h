#pragma once

// The preview of a drawing as the file keeps it.

#include <cstdint>
#include <vector>

/// Six byte vectors: the 80-byte preview header block, the device-independent bitmap, then the
/// other picture formats a file may carry. Copies are independent.
class PvThumbnailImage
{
public:
    enum { kHeader = 0, kBitmap = 1, kWmf = 2, kPng = 3, kCount = 6 };

    std::vector<std::uint8_t> data[kCount];
};
