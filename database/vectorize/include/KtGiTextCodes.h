// Special sequences of drawable text and the character codes fonts measure.
#pragma once

#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtFont;

// Each conversion reads the NUL-terminated text at *cursor, answers one code and leaves
// *cursor on the last character it consumed; the caller steps one further. A sequence it does
// not recognise gives its first character, the cursor unmoved. -2 and -3 are the overline and
// underline toggles.

/// The code page of a GDI character set (128 932, 204 1251, ...); 0 for any other set.
PVDATABASE_EXPORT int GetCodePageFromCharset(int charset);
/// The face name of the font's LOGFONT; empty without a font or a LOGFONT.
PVDATABASE_EXPORT KtString getLfFaceName(KtFont *font);
/// True for the signs 177, 183, 215 and 247, which never start a double-byte pair.
PVDATABASE_EXPORT bool IsSpecialChar(wchar_t ch);
/// The code page a "\M+n" selector ('0' to '5') names, '0' being codePage; -1 for a character
/// that is no selector.
PVDATABASE_EXPORT int getCodePageFromSelector(wchar_t selector, int codePage);
/// The diameter sign of a TrueType font: the empty-set sign when the font has it, else the
/// slashed O; the faces known to draw one of them in place of the other decide for themselves.
PVDATABASE_EXPORT wchar_t getTrueTypeDiameter(KtFont *font);
/// The character of the double-byte code in the code page that selector ('0' to '5') names,
/// '0' being codePage; -1 for another selector or a failed conversion.
PVDATABASE_EXPORT int getMBCCodeFromSpecialCode(short code, int selector, int codePage);
/// The TrueType form: percent codes (case-sensitive), "\U+XXXX" and "\M+nXXXX". With
/// keepToggles the toggles and unknown percent codes stay a plain "%". -1 for a null cursor.
PVDATABASE_EXPORT long getCodeFromUnicode(const wchar_t **cursor, unsigned codePage,
                                          bool keepToggles, KtFont *font);
/// The SHX form of the special sequences; a "\M+nXXXX" gives its raw XXXX. -1 for a null
/// cursor.
PVDATABASE_EXPORT long transfromSpecialCode(const wchar_t **cursor, unsigned fontTypeFlags,
                                            KtFont *font, bool hasBigFont, bool keepToggles);
/// The SHX form for a main font and an optional big font: the code to draw in code and, in
/// onBigFont, whether the big font draws it. 0, or the non-positive code of a special sequence
/// that ends the text.
PVDATABASE_EXPORT short getCodeFromUnicode(KtDbDatabase *db, const wchar_t **cursor,
                                           KtFont *mainFont, KtFont *bigFont, int codePage,
                                           bool unused, bool &onBigFont, wchar_t &code,
                                           bool keepToggles);
