// Not public: the text helpers the TrueType lookup and the font-name translator share. Case is
// mapped with the base's tables, whatever the process locale.
#pragma once

#include "KtString.h"
#include "PvCrtShims.h"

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
