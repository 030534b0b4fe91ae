// Control codes, escapes and symbol codes of drawn text, per font kind.
#pragma once

#include "KtString.h"
#include "PvGraphicsExport.h"

class KtDbDatabase;
class KtFont;

/// The decoders the world-draw sink's text output runs over a wide string, one code per call.
/// A decoder reads the NUL-terminated text at *position, leaves *position on the last character
/// it consumed (the caller then moves one on) and, consuming nothing, leaves it unchanged and
/// answers the character there. Besides character codes they answer -1 (no string), -2, -3 and
/// -4 (overline, underline and strikethrough switches) and 0 (nothing to draw). With raw the
/// switches, the numeric codes and "%%%" are drawn as typed; the symbol codes and the escapes
/// are decoded still. The text iterator of the database has symbol functions of the same names
/// with the iterator's own rules; these are the sink's. The face name, the character-set table,
/// the sign test, the code pages of "\M+" and the TrueType diameter are those of the database's
/// text codes (KtGiTextCodes.h).
namespace PvGiTextEncoding {
/// The code of a "\U+XXXX", "\M+nXXXX" or "%%" sequence for an SHX font with the kind flags
/// given ("\M+" answers its raw XXXX; the caller picks the code page). -1 without a position.
PVGRAPHICS_EXPORT long transfromSpecialCode(const wchar_t **position, unsigned int fontFlags,
                                            KtFont *font, bool hasBigFont, bool raw);
/// The SHX form, for a primary font and a big font (may be null): the code to draw in code and,
/// in usesBigFont, whether the big font draws it. Answers 0, or a switch code (code then 0).
/// Without a position, a string or a primary font: 0, code untouched.
PVGRAPHICS_EXPORT int getCodeFromUnicode(KtDbDatabase *db, const wchar_t **position, KtFont *font,
                                         KtFont *bigFont, int codePage, bool &usesBigFont,
                                         wchar_t &code, bool raw);
/// The TrueType form: the Unicode character or a switch code; -1 without a position.
PVGRAPHICS_EXPORT long getCodeFromUnicode(const wchar_t **position, int codePage, bool raw,
                                          KtFont *font);
/// The font's own code for the degree (176), plus-minus (177) and diameter (216, 8709) signs,
/// isSpecial set; any other character unchanged, isSpecial cleared.
PVGRAPHICS_EXPORT wchar_t checkSpecialSymbol(KtFont *font, wchar_t ch, bool &isSpecial);
PVGRAPHICS_EXPORT wchar_t degree_symbol(KtFont *font);
PVGRAPHICS_EXPORT wchar_t plus_minus_symbol(KtFont *font);
PVGRAPHICS_EXPORT wchar_t diameter_symbol(KtFont *font);
/// The face name of the font's logical font; empty without a font or a logical font.
PVGRAPHICS_EXPORT KtString getLfFaceName(KtFont *font);
/// The code page of a character set (128 932, 134 936, 204 1251, ...); 0 for any other.
PVGRAPHICS_EXPORT int GetCodePageFromCharset(int charset);
/// The character of a double-byte code (high byte first) in the code page the digit '0' to '5'
/// names ('0': codePage); -1 for another digit or a code that is no character there.
PVGRAPHICS_EXPORT int getMBCCodeFromSpecialCode(unsigned short code, wchar_t digit, int codePage);
/// True for 177, 183, 215 and 247, which never lead a double-byte pair.
PVGRAPHICS_EXPORT bool IsSpecialChar(wchar_t ch);
} // namespace PvGiTextEncoding
