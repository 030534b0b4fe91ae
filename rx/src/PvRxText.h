// Heap copies of wide text and module-name helpers shared by the linker's sources.
#pragma once

#include <cwctype>
#include <string>

/// A copy on the library heap (_pvMalloc); null stays null, and null when allocation fails.
wchar_t *pvRxCloneText(const wchar_t *text);
/// Frees a copy of pvRxCloneText; null is ignored.
void pvRxFreeText(wchar_t *text);
/// The text after the last '/' (the whole text when there is none); "" for null.
std::wstring pvRxModuleKey(const wchar_t *path);
/// The library file name the module layer opens for a module key: "X.dll" is "libX.so", a
/// plug-in module "X.krx" is itself.
std::wstring pvRxLibraryFileOf(const std::wstring &key);
/// Case-insensitive equality of two wide texts (null equals only null).
bool pvRxSameText(const wchar_t *a, const wchar_t *b);

/// One character folded for case-insensitive order: ASCII letters as ASCII, without a call into
/// the locale's tables, every other character by towlower.
inline wchar_t pvRxFoldChar(wchar_t c)
{
    if (static_cast<unsigned>(c) < 0x80)
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    return static_cast<wchar_t>(towlower(static_cast<wint_t>(c)));
}

/// The order of wcscasecmp over characters folded by pvRxFoldChar.
inline int pvRxCompareNoCase(const wchar_t *a, const wchar_t *b)
{
    for (;; ++a, ++b) {
        if (*a == *b) {
            if (*a == 0)
                return 0;
            continue;
        }
        const wchar_t ca = pvRxFoldChar(*a), cb = pvRxFoldChar(*b);
        if (ca != cb)
            return static_cast<int>(ca) - static_cast<int>(cb);
    }
}
