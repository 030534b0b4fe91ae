#pragma once

// Test helpers: the bits of a bit stream as text, and a stream over given bytes.

#include "PvBitStream.h"
#include "PvFlatMemBuf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PvDwgBits {

/// The first length() bits of stream as '0' and '1', most significant bit of each byte first.
inline std::string bitText(PvBitStream &stream)
{
    std::string text;
    PvStreamBuf *buf = stream.streamBuf();
    const unsigned char *bytes = static_cast<const PvStreamBuf *>(buf)->buffer();
    for (std::uint64_t i = 0; i < stream.length(); ++i)
        text += (bytes[i / 8] & (0x80u >> (i % 8))) ? '1' : '0';
    return text;
}

/// The bits of bytes as text, for expected values written as bytes.
inline std::string bitsOf(const std::vector<unsigned char> &bytes)
{
    std::string text;
    for (unsigned char b : bytes)
        for (int k = 7; k >= 0; --k)
            text += ((b >> k) & 1) ? '1' : '0';
    return text;
}

/// A memory buffer holding bytes, positioned at 0.
inline void fill(PvFlatMemBuf &buf, const std::vector<unsigned char> &bytes)
{
    buf.open(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
}

} // namespace PvDwgBits
