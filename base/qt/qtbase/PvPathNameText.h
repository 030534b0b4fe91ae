// Character tests that path names and volume names share: ASCII drive letters and a
// locale-independent caseless comparison.
#pragma once

#include <cstddef>
#include <locale>

namespace PvPathNameText {

inline bool isDriveLetter(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

inline wchar_t classicLower(wchar_t ch)
{
    return std::use_facet<std::ctype<wchar_t>>(std::locale::classic()).tolower(ch);
}

/// Whether two texts of the given lengths are equal ignoring case, in the classic locale.
inline bool equalNoCase(const wchar_t *a, std::size_t aLen, const wchar_t *b, std::size_t bLen)
{
    if (aLen != bLen)
        return false;
    for (std::size_t i = 0; i < aLen; ++i) {
        if (classicLower(a[i]) != classicLower(b[i]))
            return false;
    }
    return true;
}

} // namespace PvPathNameText
