// Not public: the text helpers the host services share. Case is mapped with the base's tables,
// whatever the process locale.
#pragma once

#include "KtString.h"
#include "PvCrtShims.h"

#include <cstddef>
#include <cwchar>
#include <string>

inline std::wstring tavoHostText(const KtString &text)
{
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

inline std::wstring tavoHostUpper(std::wstring text)
{
    for (wchar_t &ch : text)
        ch = pvTowUpper(ch);
    return text;
}

inline std::wstring tavoHostLower(std::wstring text)
{
    for (wchar_t &ch : text)
        ch = pvTowLower(ch);
    return text;
}

inline bool tavoHostEqualNoCase(const std::wstring &a, const std::wstring &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (pvTowFold(a[i]) != pvTowFold(b[i]))
            return false;
    return true;
}

// Copies text with its terminating zero into buffer of capacity characters; false, nothing
// written, when it does not fit.
inline bool tavoHostCopyText(const wchar_t *text, wchar_t *buffer, std::size_t capacity)
{
    const std::size_t length = std::wcslen(text);
    if (length >= capacity)
        return false;
    std::wmemcpy(buffer, text, length + 1);
    return true;
}
