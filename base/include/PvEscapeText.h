#pragma once

// Hexadecimal digits and the two escapes that narrow text carries for characters its code page
// lacks: \U+XXXX (a UTF-16 unit) and \M+nXXXX (code XXXX of the code page that n selects). One
// reading of both serves the code-page conversions and the interface string.

#include <cstddef>
#include <cstdint>

namespace PvEscapeText {

constexpr int kUEscapeLength = 7;   // \U+XXXX
constexpr int kMifEscapeLength = 8; // \M+nXXXX

/// The value of one hexadecimal digit, -1 for any other character.
template <typename Char> inline int hexValue(Char c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u >= '0' && u <= '9')
        return static_cast<int>(u - '0');
    if (u >= 'A' && u <= 'F')
        return static_cast<int>(u - 'A' + 10);
    if (u >= 'a' && u <= 'f')
        return static_cast<int>(u - 'a' + 10);
    return -1;
}

template <typename Char> inline bool is(Char c, char ascii)
{
    return static_cast<std::uint32_t>(c) == static_cast<unsigned char>(ascii);
}

/// Four hex digits at p as a 16-bit value, -1 when one is not a hex digit. Reading stops at the
/// first character that is not one, so a terminated text is never read past its end.
template <typename Char> inline long hex4(const Char *p)
{
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

/// "\U+XXXX" (U or u) among the avail characters at p: the code unit, or -1.
template <typename Char> inline long parseUEscape(const Char *p, std::size_t avail)
{
    if (avail < kUEscapeLength || !is(p[0], '\\') || !(is(p[1], 'U') || is(p[1], 'u'))
        || !is(p[2], '+'))
        return -1;
    return hex4(p + 3);
}

/// "\M+nXXXX" (M or m, n from 0 to 5) among the avail characters at p: the code and the digit n,
/// or false.
template <typename Char>
inline bool parseMifEscape(const Char *p, std::size_t avail, unsigned short &code, int &digit)
{
    if (avail < kMifEscapeLength || !is(p[0], '\\') || !(is(p[1], 'M') || is(p[1], 'm'))
        || !is(p[2], '+'))
        return false;
    const auto n = static_cast<std::uint32_t>(p[3]);
    if (n < '0' || n > '5')
        return false;
    const long value = hex4(p + 4);
    if (value < 0)
        return false;
    code = static_cast<unsigned short>(value);
    digit = static_cast<int>(n - '0');
    return true;
}

} // namespace PvEscapeText
