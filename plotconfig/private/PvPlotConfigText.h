#pragma once

// Not public: the name comparisons that device and paper look-ups share.

#include <cstddef>
#include <cwchar>
#include <locale>

/// Whether a and b are equal when each character is lowered with the classic locale; null
/// reads as the empty text.
inline bool pvPlotSameNoCase(const wchar_t *a, const wchar_t *b)
{
    a = a ? a : L"";
    b = b ? b : L"";
    const std::locale &classic = std::locale::classic();
    for (; *a && *b; ++a, ++b)
        if (std::tolower(*a, classic) != std::tolower(*b, classic))
            return false;
    return *a == *b;
}

/// Whether name ends in ".pc5" in any mix of cases; a shorter name does not.
inline bool pvPlotIsPc5Name(const wchar_t *name)
{
    const std::size_t length = name ? std::wcslen(name) : 0;
    return length >= 4 && pvPlotSameNoCase(name + length - 4, L".pc5");
}
