// Locale-free UTF-8 encoding and decoding shared by the character conversions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace PvUtf8 {
inline bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

/// Decodes one well-formed sequence (no overlong forms, no surrogates, nothing above U+10FFFF)
/// from the avail bytes at p. Returns the bytes used, 0 when the bytes start no such sequence.
inline int decode(const unsigned char *p, std::size_t avail, char32_t &cp)
{
    if (avail == 0)
        return 0;
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int count;
    char32_t value, minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        count = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        count = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        count = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (avail < static_cast<std::size_t>(count))
        return 0;
    for (int i = 1; i < count; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    cp = value;
    return count;
}

/// Encodes a Unicode scalar value into out (4 bytes of room). Returns the bytes written, 0 for a
/// surrogate or a value above U+10FFFF.
inline int encode(char32_t cp, char *out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0;
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp > 0x10FFFF)
        return 0;
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}
} // namespace PvUtf8
