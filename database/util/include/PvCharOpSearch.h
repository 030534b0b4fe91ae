#pragma once

// Substring and character search on wide and narrow text, with the position of the match.

#include "PvCrtShims.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace PvCharOp {

namespace SearchDetail {
inline const wchar_t *strstr(const wchar_t *text, const wchar_t *pattern)
{
    return std::wcsstr(text, pattern);
}

inline const char *strstr(const char *text, const char *pattern)
{
    return std::strstr(text, pattern);
}

inline std::size_t strlen(const wchar_t *text)
{
    return std::wcslen(text);
}

inline std::size_t strlen(const char *text)
{
    return std::strlen(text);
}
} // namespace SearchDetail

/// The first occurrence of pattern in text after the first skip characters; position (when
/// given) receives its index. Not found, or null arguments: null and position -1.
template <class C>
const C *find(const C *text, const C *pattern, int skip = 0, int *position = nullptr)
{
    if (position)
        *position = -1;
    if (!text || !pattern)
        return nullptr;
    const std::size_t length = SearchDetail::strlen(text);
    const std::size_t start = skip > 0 ? static_cast<std::size_t>(skip) : 0;
    if (start > length)
        return nullptr;
    const C *match = SearchDetail::strstr(text + start, pattern);
    if (!match)
        return nullptr;
    if (position)
        *position = static_cast<int>(length - SearchDetail::strlen(match));
    return match;
}

/// The last occurrence of pattern in text, leaving out the last skip characters; position
/// receives its index. Not found: null, position untouched.
template <class C>
const C *findRev(const C *text, const C *pattern, int skip = 0, int *position = nullptr)
{
    if (!text || !pattern)
        return nullptr;
    const std::size_t length = SearchDetail::strlen(text);
    const std::size_t patternLength = SearchDetail::strlen(pattern);
    const std::size_t cut = skip > 0 ? static_cast<std::size_t>(skip) : 0;
    if (cut > length)
        return nullptr;
    // The first match of the reversed pattern in the reversed text is the last match.
    std::vector<C> reversedText(text, text + (length - cut));
    reversedText.push_back(0);
    std::vector<C> reversedPattern(pattern, pattern + patternLength);
    reversedPattern.push_back(0);
    std::reverse(reversedText.begin(), reversedText.end() - 1);
    std::reverse(reversedPattern.begin(), reversedPattern.end() - 1);
    const C *match = SearchDetail::strstr(reversedText.data(), reversedPattern.data());
    if (!match)
        return nullptr;
    const std::size_t p = static_cast<std::size_t>(match - reversedText.data());
    const std::size_t at = length - cut - p - patternLength;
    if (position)
        *position = static_cast<int>(at);
    return text + at;
}

/// The last byte c of narrow text, leaving out the last skip characters; position receives its
/// byte offset. Not found: null and position -1.
inline const unsigned char *findRev(const unsigned char *text, unsigned char c, int skip = 0,
                                    int *position = nullptr)
{
    if (position)
        *position = -1;
    if (!text)
        return nullptr;
    const auto length = static_cast<long>(_mbslen(text));
    const long last = length - (skip > 0 ? skip : 0) - 1;
    if (last < 0)
        return nullptr;
    const unsigned char *p = _mbsninc(text, static_cast<std::size_t>(last));
    long steps = 0;
    while (p) {
        if (*p == c) {
            if (position)
                *position = static_cast<int>(last - steps);
            return p;
        }
        p = _mbsdec(text, p);
        ++steps;
    }
    return nullptr;
}

} // namespace PvCharOp
