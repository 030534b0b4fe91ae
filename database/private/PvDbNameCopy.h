#pragma once

// Copies of names and texts in blocks of new[], for the file layer and for the accessors that
// hand texts to callers who release them with delete[].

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

/// A copy of text in a block of new[] (released with delete[]); an empty text for null.
inline wchar_t *pvDbTextCopy(const wchar_t *text)
{
    return pvDbNameCopy(text ? text : L"");
}
