// Control codes, escapes and symbol codes of drawn text, per font kind.
#include "PvGiTextEncoding.h"

#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtFont.h"
#include "KtGiTextCodes.h"
#include "PvCharOp.h"
#include "PvCodePageConv.h"
#include "PvCrtShims.h"
#include "PvEscapeText.h"
#include "PvWin32Types.h"

namespace {
// Turns the next piece of drawn text into a character code, a line switch or nothing, for SHX
// fonts with an optional big font and for TrueType fonts. Both overloads of getCodeFromUnicode
// read backslash escapes and percent codes; the one with a database goes through
// transfromSpecialCode and then chooses between the two fonts, the other decodes by itself. They
// share one cursor rule: the position is left on the last character consumed, so the caller steps
// once more to reach the next one. An escape that does not decode leaves the position alone and
// yields its first character as plain text.
constexpr wchar_t kEmptySet = 8709; // U+2205, the diameter sign of Unicode fonts
constexpr wchar_t kDiameter = 216;
constexpr wchar_t kDegree = 176;
constexpr wchar_t kPlusMinus = 177;

// Negative values keep the switches apart from character codes, and -1 is left out because the
// decoders return it for a null position.
constexpr long kOverline = -2;
constexpr long kUnderline = -3;
constexpr long kStrikethrough = -4;

// WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS: a character the code page lacks becomes "?".
constexpr DWORD kToBytesFlags = 0x220;

bool has(KtFont *font, wchar_t ch)
{
    return font != nullptr && font->hasCharacter(ch);
}

// Only the ASCII letters change, so the result does not depend on the locale.
wchar_t upper(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

bool isDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

/// Compares the four characters at p with four upper-case ones, ignoring case.
bool sameFour(const wchar_t *p, const wchar_t *four)
{
    // A string that ends early stops the loop at its NUL, which matches no digit, so nothing past
    // the end is read.
    for (int i = 0; i < 4; ++i) {
        if (upper(p[i]) != four[i])
            return false;
    }
    return true;
}

/// The one character that the bytes of code (high first; a zero high byte leaves one byte)
/// make in codePage; 0 when they make none or more than one.
wchar_t doubleByteChar(unsigned short code, int codePage)
{
    // The database decoder passes the page of a selector on untested, so a selector without a page
    // arrives here as a negative number.
    if (codePage < 0)
        return 0;
    const char high = static_cast<char>(code >> 8);
    const char low = static_cast<char>(code & 0xFF);
    const char pair[3] = {high, low, 0};
    // 0x0041 becomes the single byte 0x41, because a leading zero byte would end the string at
    // once; 0x82A0 becomes the pair 0x82, 0xA0.
    const char *bytes = high != 0 ? pair : pair + 1;
    wchar_t out[3] = {0, 0, 0};
    const int n = PvCharOp::pvMultiByteToWideChar(static_cast<unsigned int>(codePage),
                                                  MB_ERR_INVALID_CHARS, bytes, -1, out, 3);
    return n == 1 ? out[0] : 0;
}

/// The bytes of ch in codePage, at most maxBytes: their count (0 on failure), the code in code
/// (one byte, or first * 256 + second).
int toBytes(wchar_t ch, int codePage, int maxBytes, unsigned short &code)
{
    // The buffer holds two bytes, so maxBytes must not exceed 2. On failure code is not written
    // and keeps the caller's value.
    char out[2] = {0, 0};
    const wchar_t in[2] = {ch, 0};
    const int n = WideCharToMultiByte(static_cast<UINT>(codePage), kToBytesFlags, in, 1, out,
                                      maxBytes, nullptr, nullptr);
    // Going through unsigned char keeps bytes above 127 positive: 0x82, 0xA0 gives 130 * 256 + 160
    // = 33440.
    const auto first = static_cast<unsigned char>(out[0]);
    const auto second = static_cast<unsigned char>(out[1]);
    if (n == 1)
        code = first;
    else if (n == 2)
        code = static_cast<unsigned short>(first * 256 + second);
    else
        return 0;
    return n;
}

/// The Windows code page of the drawing's 8-bit text; 1252 without a drawing or a known one.
int databaseCodePage(KtDbDatabase *db)
{
    if (db == nullptr)
        return 1252;
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (imp == nullptr)
        return 1252;
    const unsigned short page = PvCodePageTable::winCodePageOfId(imp->drawingCodePage());
    return page != 0 ? page : 1252;
}

/// The percent codes after the symbols and the switches, shared by both decoders: L is the
/// third character, p the first "%". keepLowCodes lets 10 and 20 through (TrueType).
long percentNumberOrChar(const wchar_t **position, const wchar_t *p, bool hasBigFont,
                         bool keepLowCodes)
{
    const wchar_t third = p[2];
    // Three percent signs give one, and all three are consumed.
    if (third == L'%') {
        *position = p + 2;
        return L'%';
    }
    if (isDigit(third)) {
        // At most three digits belong to the number: "%%1234" gives 123 and leaves the 4 as text.
        int count = 0;
        long value = 0;
        while (count < 3 && isDigit(p[2 + count])) {
            value = value * 10 + (p[2 + count] - L'0');
            ++count;
        }
        // The digits start at p + 2, so the last one is at p + 1 + count; for "%%65" that is p +
        // 3, the 5.
        const wchar_t *last = p + 1 + count;
        if (value > 31 || (keepLowCodes && (value == 10 || value == 20))) {
            *position = last;
            return value;
        }
        // A control number ending the string stays as typed.
        if (last[1] == 0)
            return L'%';
        *position = last;
        return 0;
    }
    // Two percent signs that end the string are both consumed and draw nothing.
    if (third == 0) {
        *position = p + 1;
        return 0;
    }
    // An unknown code loses its percent signs and keeps its letter as typed: "%%xy" gives x here
    // and leaves y for the next call. With a big font the same text gives y, and x is dropped.
    if (!hasBigFont) {
        *position = p + 2;
        return third;
    }
    // Before a big font the character after the unknown code is taken as well.
    if (p[3] == 0) {
        *position = p + 2;
        return 0;
    }
    *position = p + 3;
    return p[3];
}

// Expects an upper-case letter; both decoders pass the result of upper.
long switchCode(wchar_t letter)
{
    switch (letter) {
    case L'O':
        return kOverline;
    case L'U':
        return kUnderline;
    case L'K':
        return kStrikethrough;
    default:
        return 0;
    }
}
} // namespace

namespace PvGiTextEncoding {

// The first matching kind wins, so the order of the tests matters: a tolerance font that also has
// kDosSymbols gives 126, not 248. Those two codes are returned on the flag alone, while 127 and
// 256 are used only if the font has them. Otherwise the Unicode sign is returned, whether or not
// the font can draw it.
wchar_t degree_symbol(KtFont *font)
{
    if (font == nullptr)
        return kDegree;
    const std::uint32_t flags = font->flags();
    if (flags & KtFont::kToleranceFont)
        return 126;
    if (flags & KtFont::kDosSymbols)
        return 248;
    if ((flags & KtFont::kShx10) && font->hasCharacter(127))
        return 127;
    if (!(flags & (KtFont::kUnifont | KtFont::kTrueType)) && font->hasCharacter(256))
        return 256;
    return kDegree;
}

// Flag 0x80 is tested ahead of the font kinds, so such a font gives 177 even if it is a tolerance
// font as well.
wchar_t plus_minus_symbol(KtFont *font)
{
    if (font == nullptr)
        return kPlusMinus;
    const std::uint32_t flags = font->flags();
    if (flags & 0x80)
        return kPlusMinus;
    if (flags & KtFont::kToleranceFont)
        return 96;
    if (flags & KtFont::kDosSymbols)
        return 241;
    // A shape file with kShx10 prefers 241 and falls to 128 only if it lacks that shape.
    if ((flags & KtFont::kShapeFile) && (flags & KtFont::kShx10) && font->hasCharacter(241))
        return 241;
    if ((flags & KtFont::kShx10) && font->hasCharacter(128))
        return 128;
    if (!(flags & (KtFont::kUnifont | KtFont::kTrueType)) && font->hasCharacter(257))
        return 257;
    return kPlusMinus;
}

wchar_t diameter_symbol(KtFont *font)
{
    if (font == nullptr)
        return kDiameter;
    const std::uint32_t flags = font->flags();
    if (flags & KtFont::kToleranceFont)
        return 110;
    if (flags & KtFont::kDosSymbols)
        return 237;
    // A shape file is settled inside this branch: the first code it has, in the order listed, or
    // 216. The tests further down see other fonts only.
    if (flags & KtFont::kShapeFile) {
        for (const wchar_t code : {237, 258, 129}) {
            if (font->hasCharacter(code))
                return code;
        }
        return kDiameter;
    }
    if ((flags & KtFont::kShx10) && font->hasCharacter(129))
        return 129;
    // Tested before kUnifont, so a font with both flags gives 216 rather than 8709.
    if (flags & KtFont::kTrueType)
        return kDiameter;
    if (flags & KtFont::kUnifont)
        return kEmptySet;
    if (font->hasCharacter(258))
        return 258;
    return kDiameter;
}

// isSpecial, not a changed value, tells the caller that ch was one of the signs: 176 in a TrueType
// font comes back as 176 with isSpecial true. Both diameter signs lead to the same answer.
wchar_t checkSpecialSymbol(KtFont *font, wchar_t ch, bool &isSpecial)
{
    isSpecial = true;
    switch (ch) {
    case kDegree:
        return degree_symbol(font);
    case kPlusMinus:
        return plus_minus_symbol(font);
    case kDiameter:
    case kEmptySet:
        return diameter_symbol(font);
    default:
        isSpecial = false;
        return ch;
    }
}

// The sign test, the character-set table and the face name are the database text codes' own;
// the calls are qualified because a font argument brings those into every unqualified lookup.
bool IsSpecialChar(wchar_t ch)
{
    return ::IsSpecialChar(ch);
}

int GetCodePageFromCharset(int charset)
{
    return ::GetCodePageFromCharset(charset);
}

KtString getLfFaceName(KtFont *font)
{
    return ::getLfFaceName(font);
}

// The database's rule differs: it always reads two bytes, so a zero high byte gives no
// character, and it decodes leniently, taking the first character the pair makes. Here a zero high
// byte leaves one byte, and only bytes that make exactly one character of the page give one, so
// that the escape stays as typed.
int getMBCCodeFromSpecialCode(unsigned short code, wchar_t digit, int codePage)
{
    const int page = getCodePageFromSelector(digit, codePage);
    if (page < 0)
        return -1;
    // An unknown selector and an undecodable code both end in -1, so 0 is not a possible result.
    const wchar_t ch = doubleByteChar(code, page);
    return ch != 0 ? static_cast<int>(ch) : -1;
}

// Decodes one escape at the position for the SHX path. Whether the position moved is what tells a
// decoded code from plain text, since a literal backslash and a malformed escape both return the
// backslash. With raw set, the three signs are still decoded, but line switches, numbers and
// unknown percent codes stay as typed.
long transfromSpecialCode(const wchar_t **position, unsigned int fontFlags, KtFont *font,
                          bool hasBigFont, bool raw)
{
    if (position == nullptr || *position == nullptr)
        return -1;
    const wchar_t *p = *position;
    const wchar_t r = p[0];
    if (r == L'\\') {
        const wchar_t kind = upper(p[1]);
        if ((kind != L'U' && kind != L'M') || p[2] != L'+')
            return r;
        if (kind == L'U') {
            if (fontFlags & (KtFont::kShx10 | KtFont::kShx11)) {
                // The old SHX fonts keep these three signs at fixed shape numbers.
                const long shift = (fontFlags & KtFont::kShx11) ? 129 : 0;

                const struct
                {
                    const wchar_t *digits;
                    long code;
                } fixed[] = {{L"2205", 129}, {L"00B0", 127}, {L"00B1", 128}};

                // With kShx11 the shift makes the degree sign 127 + 129 = 256, plus-minus 257 and
                // diameter 258, the same numbers the symbol functions look for; without it they
                // stay 127, 128 and 129. The font is not asked whether it has the shape.
                for (const auto &f : fixed) {
                    if (sameFour(p + 3, f.digits)) {
                        *position = p + 6;
                        return f.code + shift;
                    }
                }
            }
            const long value = PvEscapeText::hex4(p + 3);
            if (value < 0)
                return r;
            *position = p + 6;
            return value;
        }
        // Only the selectors 0 to 5 are accepted; the test also catches a string that ends after
        // the plus sign.
        if (p[3] < L'0' || p[3] > L'5')
            return r;
        // This is still the double-byte code, not a character: selector 1 followed by 82A0 returns
        // 0x82A0, and getCodeFromUnicode decodes it with the page the selector names.
        const long value = PvEscapeText::hex4(p + 4);
        if (value < 0)
            return r;
        *position = p + 7;
        return value;
    }
    if (r != L'%' || p[1] != L'%')
        return r;
    const wchar_t letter = upper(p[2]);
    switch (letter) {
    case L'C':
        *position = p + 2;
        return diameter_symbol(font);
    case L'D':
        *position = p + 2;
        return degree_symbol(font);
    case L'P':
        *position = p + 2;
        return plus_minus_symbol(font);
    case L'K':
    case L'O':
    case L'U':
        if (raw)
            return r;
        *position = p + 2;
        return switchCode(letter);
    default:
        break;
    }
    if (raw)
        return r;
    return percentNumberOrChar(position, p, hasBigFont, false);
}

// Works in three steps: decode an escape, try the big font, then try the primary font. The
// character goes out through code and usesBigFont names the font to draw it with; the return value
// is 0, or a negative line switch with code set to 0. With a null position or font, code is not
// written.
int getCodeFromUnicode(KtDbDatabase *db, const wchar_t **position, KtFont *font, KtFont *bigFont,
                       int codePage, bool &usesBigFont, wchar_t &code, bool raw)
{
    usesBigFont = false;
    if (position == nullptr || *position == nullptr || font == nullptr)
        return 0;
    const unsigned int fontFlags = font->flags();
    const bool oldShx = (fontFlags & (KtFont::kShx10 | KtFont::kShx11)) != 0;
    const wchar_t *p = *position;
    wchar_t ch = 0;
    bool found = false;
    bool bigFontAllowed = bigFont != nullptr;

    const wchar_t kind = upper(p[0] == L'\\' ? p[1] : 0);
    if ((kind == L'U' || kind == L'M') && p[2] == L'+') {
        const wchar_t *cursor = p;
        const long r = PvGiTextEncoding::transfromSpecialCode(&cursor, fontFlags, font,
                                                              bigFont != nullptr, raw);
        // An unmoved cursor means a malformed escape, whose backslash is then treated as an
        // ordinary character below.
        if (cursor != p) {
            // An escape for character zero is consumed and draws nothing.
            if (r <= 0) {
                *position = cursor;
                code = 0;
                return 0;
            }
            if (kind == L'M') {
                const wchar_t decoded = doubleByteChar(static_cast<unsigned short>(r),
                                                       getCodePageFromSelector(p[3], codePage));
                // An undecodable pair leaves the backslash an ordinary character.
                if (decoded != 0) {
                    ch = decoded;
                    found = true;
                    *position = cursor;
                }
            } else {
                ch = static_cast<wchar_t>(r);
                found = true;
                *position = cursor;
            }
        }
    } else if (p[0] == L'%' && p[1] == L'%') {
        const wchar_t *cursor = p;
        const long r = PvGiTextEncoding::transfromSpecialCode(&cursor, fontFlags, font,
                                                              bigFont != nullptr, raw);
        // Covers the switches, such as -3 for "%%u", and the codes that are swallowed with 0. The
        // position moves past them in either case, so the caller does not meet them again.
        if (r <= 0) {
            *position = cursor;
            code = 0;
            return static_cast<int>(r);
        }
        ch = static_cast<wchar_t>(r);
        found = true;
        // A sign from a percent code was already chosen to suit the primary font, and its number
        // could mean another shape in the big font.
        bigFontAllowed = false;
        *position = cursor;
    }
    if (!found)
        ch = static_cast<wchar_t>(p[0] & 0xFFFF);
    else
        ch = static_cast<wchar_t>(ch & 0xFFFF);

    bool special = false;
    const wchar_t m = checkSpecialSymbol(font, ch, special);
    wchar_t result = m;
    bool bigFontFound = false;
    unsigned short candidate = 0;
    bool primaryStep = true;

    if (bigFontAllowed) {
        // A NUL never serves as a trail byte: consuming it would move the caller past the end.
        const wchar_t next = (*position)[1];
        bool convertedToQuestion = false;
        // Two characters up to 255 may be the halves of one double-byte code: 0x82 followed by
        // 0xA0 makes 33440. The second is consumed only if the big font has that shape; otherwise
        // it remains for the next call.
        if (!special && !IsSpecialChar(ch) && ch <= 255 && next != 0 && next <= 255
            && bigFont->isValidLeadByte(static_cast<unsigned short>(ch))) {
            candidate = static_cast<unsigned short>(ch * 256 + next);
            if (bigFont->hasCharacter(candidate))
                *position += 1;
        } else {
            const int n = toBytes(m, codePage, 2, candidate);
            // Separates a question mark put in for a character the page lacks from one that was
            // really typed.
            convertedToQuestion = n == 1 && candidate == L'?' && m != L'?';
        }
        bool bigHas = bigFont->hasCharacter(candidate);
        // The page could not express the character, so the big font is asked for it by its Unicode
        // value.
        if (!bigHas && candidate == L'?' && bigFont->hasCharacter(m)) {
            candidate = static_cast<unsigned short>(m);
            bigHas = true;
        }
        if (bigHas) {
            // After a substituted question mark the big font is only a fallback: usesBigFont is
            // set, but bigFontFound stays false, so the primary step still runs and clears the
            // flag if that font has the character.
            usesBigFont = true;
            if (!convertedToQuestion) {
                bigFontFound = true;
                // The old SHX fonts may still draw the character themselves.
                primaryStep = oldShx;
                result = candidate;
            }
        }
    }

    bool primaryHas = false;
    if (primaryStep) {
        wchar_t primary = m;
        // Old SHX fonts are looked up by the single byte of the drawing's code page. Codes up to
        // 258 stay as they are, among them 256 to 258, which the symbol functions return. Hebrew
        // letters and half-width katakana use their own pages whatever the drawing has: U+05D0
        // becomes 224 through page 1255.
        if (m >= 259 && !special && oldShx) {
            int page = databaseCodePage(db);
            if (m >= 0x590 && m <= 0x5FF)
                page = 1255;
            else if (m >= 0xFF66 && m <= 0xFF9D)
                page = 932;
            unsigned short byte = 0;
            // A character that needs two bytes or turns into a question mark keeps its Unicode
            // value for the lookup.
            if (toBytes(m, page, 1, byte) == 1 && byte != L'?')
                primary = static_cast<wchar_t>(byte);
        }
        // If both fonts can draw the character, the primary one wins; this happens only with old
        // SHX fonts, since others skip this step after a big font match.
        if (font->hasCharacter(primary)) {
            usesBigFont = false;
            primaryHas = true;
            result = primary;
        } else if (bigFontFound) {
            result = candidate;
        } else {
            result = primary;
        }
    }

    // A Unifont that has the character overrides the result for the signs, even one from the big
    // font; for other characters it steps in only when neither font had a match.
    if ((special || (!primaryHas && !bigFontFound)) && (fontFlags & KtFont::kUnifont)
        && font->hasCharacter(m)) {
        result = m;
        usesBigFont = false;
    }
    code = result;
    return 0;
}

// The TrueType decoder returns everything in its result: a character, a negative switch, 0 for a
// swallowed code or -1 for a null position. Unlike the other overload, it turns a double-byte
// escape into a character before returning.
long getCodeFromUnicode(const wchar_t **position, int codePage, bool raw, KtFont *font)
{
    if (position == nullptr || *position == nullptr)
        return -1;
    const wchar_t *p = *position;
    const wchar_t c = p[0];
    if (c == kEmptySet)
        return getTrueTypeDiameter(font);
    if (c == L'\\') {
        const wchar_t kind = upper(p[1]);
        if (kind == L'U' && p[2] == L'+') {
            // Tested ahead of the general hex case so that a font without U+2205 gets 216 instead
            // of a sign it cannot draw.
            if (sameFour(p + 3, L"2205")) {
                *position = p + 6;
                return has(font, kEmptySet) ? kEmptySet : kDiameter;
            }
            const long value = PvEscapeText::hex4(p + 3);
            if (value < 0)
                return c;
            *position = p + 6;
            return value;
        }
        // Accepts a hex digit as selector and lets the page lookup refuse it, where
        // transfromSpecialCode stops at 5.
        if (kind == L'M' && p[2] == L'+' && PvEscapeText::hexValue(p[3]) >= 0) {
            const int page = getCodePageFromSelector(p[3], codePage);
            const long value = page < 0 ? -1 : PvEscapeText::hex4(p + 4);
            if (value < 0)
                return c;
            const wchar_t ch = doubleByteChar(static_cast<unsigned short>(value), page);
            // The position has not moved yet, so the escape stays in the text as typed.
            if (ch == 0)
                return c;
            *position = p + 7;
            return ch;
        }
        return c;
    }
    if (c != L'%' || p[1] != L'%')
        return c;
    const wchar_t letter = upper(p[2]);
    switch (letter) {
    case L'C':
        *position = p + 2;
        return getTrueTypeDiameter(font);
    case L'D':
        *position = p + 2;
        return kDegree;
    case L'P':
        *position = p + 2;
        return kPlusMinus;
    case L'O':
    case L'U':
    case L'K':
        if (raw)
            return c;
        *position = p + 2;
        return switchCode(letter);
    default:
        break;
    }
    if (raw)
        return c;
    // Passing true for keepLowCodes makes "%%10" return 10 here, while the SHX path does not
    // return it as a character.
    return percentNumberOrChar(position, p, false, true);
}
} // namespace PvGiTextEncoding
