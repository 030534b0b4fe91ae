// Text for the files of the 8-bit code-page versions.

#include "PvFileText.h"

#include <cwctype>
#include <string>

namespace {

// True when text starts with a backslash, U or u, a plus sign and four hexadecimal digits.
bool fileTextStartsEscape(const wchar_t *text)
{
    if (text[0] != L'\\' || (text[1] != L'U' && text[1] != L'u') || text[2] != L'+')
        return false;
    for (int i = 3; i < 7; ++i) {
        if (text[i] == L'\0' || !std::iswxdigit(static_cast<wint_t>(text[i])))
            return false;
    }
    return true;
}

} // namespace

void PvFileText::toCodePage(code_page_id page, const wchar_t *text, PvVector<char> &bytes)
{
    bool escapes = false;
    for (const wchar_t *p = text; p && *p && !escapes; ++p)
        escapes = fileTextStartsEscape(p);
    if (!escapes) {
        PvCharMapper::wideCharToMultiByte(page, text, -1, bytes);
        return;
    }
    std::wstring kept;
    for (const wchar_t *p = text; *p; ++p) {
        if (fileTextStartsEscape(p))
            kept += L"\\U+005C";
        else
            kept += *p;
    }
    PvCharMapper::wideCharToMultiByte(page, kept.c_str(), -1, bytes);
}
