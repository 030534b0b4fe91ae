#pragma once

// The file layer keeps the names it is given in blocks of its own.

#include <cstddef>
#include <cwchar>

/// A copy of text in a block of new[] (released with delete[]); null for null.
inline wchar_t *pvDbNameCopy(const wchar_t *text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::wcslen(text);
    wchar_t *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}
