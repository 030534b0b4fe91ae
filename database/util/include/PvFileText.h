#pragma once

// Text written to files of the 8-bit code-page versions (DXF and DWG before R2007), whose
// readers turn every \U+XXXX in the bytes into its character.

#include "PvCharMapper.h"
#include "PvDatabaseExport.h"

namespace PvFileText {

/// text as the bytes of such a file in the code page page, ending in a zero byte, that read
/// back as text itself: the characters the page lacks become \U+XXXX escapes, and a backslash
/// that would read as the start of one (text that holds "\U+00FC" as it stands) is written as
/// the escape of a backslash, \U+005C.
PVDATABASE_EXPORT void toCodePage(code_page_id page, const wchar_t *text, PvVector<char> &bytes);

} // namespace PvFileText
