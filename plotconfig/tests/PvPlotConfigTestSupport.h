#pragma once

// Helpers the plot configuration tests share.

#include <string>

#include "CStdStr.h"

/// The record's text as a standard string, for comparisons that print both sides.
inline std::wstring str(const CStdStr<wchar_t> &text)
{
    return text.toStdWString();
}
