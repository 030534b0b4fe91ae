#pragma once

// MText contents between the wide form kept in memory and the 8-bit forms of older files.

#include "KtString.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbObjectId;

/// text as 8-bit text of codePage (characters it lacks as "\U+" escapes), held as a narrow
/// string.
PVDATABASE_EXPORT KtString convertToAnsiWithCodePage(KtString text, code_page_id codePage);

/// MText contents written for an 8-bit file: each run in the code page of its font (a foreign
/// charset or the style's big font), the format codes in the drawing's code page.
PVDATABASE_EXPORT KtString convertMTextToDwgCodePage(const KtString &contents, KtDbDatabase *db,
                                                     const KtDbObjectId &textStyleId);

/// Contents read as 8-bit text, decoded: each font-code segment in the code page of its charset,
/// the rest in the drawing's code page; without font codes, the whole text in the code page of
/// the style's big font when it holds a lead byte of it. textStyleId may be null.
PVDATABASE_EXPORT KtString correctMTextCoding(const KtString &text, KtDbDatabase *db,
                                              const KtDbObjectId &textStyleId);

/// The repair of MText contents read from an older file: contents that hold only their 8-bit
/// form are replaced by their decoded form. true when the contents were replaced.
PVDATABASE_EXPORT bool correctTextCoding(KtString &contents, KtDbDatabase *db,
                                         const KtDbObjectId &textStyleId);

/// Every "\U+" followed by four hexadecimal digits becomes that character. An escaped backslash
/// ("\\U+0041") stays as written, and "\U+0000" is kept as text rather than ending it. true when
/// the contents changed.
PVDATABASE_EXPORT bool correctUnicodeWithCIF(KtString &contents);
