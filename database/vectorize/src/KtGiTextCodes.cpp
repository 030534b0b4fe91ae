/*
 * Turns drawing text into character codes a font can draw, decoding "%%" codes and the "\U+XXXX"
 * and "\M+nXXXX" escapes on the way. One getCodeFromUnicode() decodes for a single font; the
 * other, for a main font with an optional big font, uses transfromSpecialCode() and then decides
 * which font holds the character. The decoders leave the cursor on the last character they used,
 * not after it, so the caller steps once per decoded character. Where toggles are not kept, -2
 * stands for "%%O" and -3 for "%%U".
 */
#include "KtGiTextCodes.h"

#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtFont.h"
#include "KtTextIterator.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvWin32Types.h"

#include <cwchar>

namespace {
constexpr wchar_t kTextCodeEmptySet = 8709; // U+2205, drawn as the diameter sign
constexpr wchar_t kTextCodeDiameter = 216;
constexpr wchar_t kTextCodeDegree = 176;
constexpr wchar_t kTextCodePlusMinus = 177;

// Takes an unsigned value so that a wide character above 255 fails the range tests instead of
// wrapping into a digit.
int textCodeHexValue(unsigned ch)
{
    if (ch >= '0' && ch <= '9')
        return static_cast<int>(ch - '0');
    if (ch >= 'a' && ch <= 'f')
        return static_cast<int>(ch - 'a' + 10);
    if (ch >= 'A' && ch <= 'F')
        return static_cast<int>(ch - 'A' + 10);
    return -1;
}

/// The value of four hexadecimal digits at p, testing each character whole (lowByte false)
/// or by its low byte; -1 when one is no digit. Stops at the first failure, so it never reads
/// past a terminator.
long textCodeHex4(const wchar_t *p, bool lowByte)
{
    long value = 0;
    // The digits "2205" build up as 2, 34, 544, 8709, which is kTextCodeEmptySet.
    for (int i = 0; i < 4; ++i) {
        const unsigned ch =
                lowByte ? (static_cast<unsigned>(p[i]) & 0xFFu) : static_cast<unsigned>(p[i]);
        const int digit = textCodeHexValue(ch);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool textCodeIsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

/// The character of the two bytes of code in codePage; 0 when they make none.
wchar_t textCodeDoubleByte(long code, int codePage)
{
    // A negative page is how getCodePageFromSelector() reports an unknown selector, so its result
    // can be passed straight in.
    if (codePage < 0)
        return 0;
    const char bytes[2] = {static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
    wchar_t out = 0;
    // The output has room for one character. Bytes that form two single characters, such as 0x00
    // 0x41, don't fit, the call fails, and the code counts as undecodable.
    const int n = MultiByteToWideChar(static_cast<UINT>(codePage), 1, bytes, 2, &out, 1);
    return n > 0 ? out : 0;
}

/// Up to three decimal digits from p; count receives how many.
int textCodeDecimal(const wchar_t *p, int &count)
{
    int n = 0;
    count = 0;
    // Stops at a terminator or other non-digit, so "65x" gives 65 with count 2, and a fourth digit
    // is left as ordinary text.
    while (count < 3 && textCodeIsDigit(p[count])) {
        n = n * 10 + (p[count] - L'0');
        ++count;
    }
    return n;
}

wchar_t textCodeUpper(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

/// The ANSI code page of the drawing's 8-bit text; 0 (the process's) without a drawing.
int textCodeDatabasePage(KtDbDatabase *db, int fallback)
{
    // A missing drawing and a missing implementation object both give the caller's fallback, which
    // is 1252 in step 6 below.
    if (db == nullptr)
        return fallback;
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (imp == nullptr)
        return fallback;
    return PvCodePageMapper::tavoCpToAnsiCp(imp->drawingCodePage());
}

/// One or two bytes of ch in codePage into bytes; their count, 0 when it fails.
int textCodeToBytes(wchar_t ch, int codePage, unsigned char bytes[2])
{
    char out[2] = {0, 0};
    const wchar_t in[2] = {ch, 0};
    const int n = WideCharToMultiByte(static_cast<UINT>(codePage), 0x220, in, 1, out, 2, nullptr,
                                      nullptr);
    bytes[0] = static_cast<unsigned char>(out[0]);
    bytes[1] = static_cast<unsigned char>(out[1]);
    // A count outside one or two is reported as 0, and callers then leave their candidate code
    // unchanged.
    return n == 1 || n == 2 ? n : 0;
}
} // namespace

// Maps the digit n of "\M+nXXXX" to a code page. Selector 0 means the caller's own page, so the
// result can be 0 and still be valid; only a negative result means failure.
int getCodePageFromSelector(wchar_t selector, int codePage)
{
    switch (selector) {
    case L'0':
        return codePage;
    case L'1':
        return 932;
    case L'2':
        return 950;
    case L'3':
        return 949;
    case L'4':
        return 1361;
    case L'5':
        return 936;
    default:
        return -1;
    }
}

// Picks between U+2205 and character 216 for the diameter sign. The font's own coverage decides
// first, and the face name may then override it.
wchar_t getTrueTypeDiameter(KtFont *font)
{
    wchar_t r = (font != nullptr && font->hasCharacter(kTextCodeEmptySet)) ? kTextCodeEmptySet
                                                                           : kTextCodeDiameter;
    // The face name has the last word: the first two faces get U+2205 even when hasCharacter()
    // denied it, and the third gets 216 even when the font has U+2205. A null font yields an empty
    // name and so matches none of them.
    const KtString face = getLfFaceName(font);
    if (face.compare(L"\u5B8B\u4F53") == 0 || face.compare(L"\u4EFF\u5B8B_GB2312") == 0)
        r = kTextCodeEmptySet;
    else if (face.compare(L"Stylus BT") == 0)
        r = kTextCodeDiameter;
    return r;
}

// Returns 0 for a charset not in the list. The text measuring takes that 0 as its cue to try the
// drawing's charset instead.
int GetCodePageFromCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 204:
        return 1251;
    case 222:
        return 874;
    default:
        return 0;
    }
}

KtString getLfFaceName(KtFont *font)
{
    if (font == nullptr)
        return KtString();
    tagLOGFONTW *logFont = nullptr;
    // The font hands out a pointer through logFont, which stays null when it has no such record;
    // the name is then empty rather than read through null.
    font->getLogFontW(&logFont);
    if (logFont == nullptr)
        return KtString();
    // The face name need not be terminated within its 32 characters.
    wchar_t face[33];
    std::wmemcpy(face, logFont->lfFaceName, 32);
    face[32] = 0;
    return KtString(face);
}

// These four (plus-minus, middle dot, multiplication and division signs) are below 256 and could
// pass for a lead byte. Step 5 of the big font search uses this test to keep them from swallowing
// the next character as a trail byte.
bool IsSpecialChar(wchar_t ch)
{
    return ch == 177 || ch == 183 || ch == 215 || ch == 247;
}

// Gives -1 both for an unknown selector and for bytes that make no character in the page.
int getMBCCodeFromSpecialCode(short code, int selector, int codePage)
{
    const int page = getCodePageFromSelector(static_cast<wchar_t>(selector), codePage);
    if (page < 0)
        return -1;
    const wchar_t ch = textCodeDoubleByte(static_cast<unsigned short>(code), page);
    return ch != 0 ? static_cast<int>(static_cast<unsigned short>(ch)) : -1;
}

// Returns the decoded character, -2 or -3 for a toggle, 0 for an empty code, and -1 for a null
// cursor. An escape that doesn't parse leaves the cursor alone and returns its first character, so
// the text is then taken literally.
long getCodeFromUnicode(const wchar_t **cursor, unsigned codePage, bool keepToggles, KtFont *font)
{
    if (cursor == nullptr || *cursor == nullptr)
        return -1;
    const wchar_t *q = *cursor;
    long b = q[0];

    if (b == kTextCodeEmptySet)
        return getTrueTypeDiameter(font);

    if (q[0] == L'%' && q[1] == L'%') {
        const wchar_t c = q[2];
        switch (c) {
        case L'C':
            *cursor = q + 2;
            return getTrueTypeDiameter(font);
        case L'D':
            *cursor = q + 2;
            return kTextCodeDegree;
        case L'P':
            *cursor = q + 2;
            return kTextCodePlusMinus;
        case L'O':
        case L'U':
            // With keepToggles the cursor stays put and a plain percent sign is returned, so the
            // toggle's characters come out one at a time.
            if (keepToggles)
                return L'%';
            *cursor = q + 2;
            return c == L'O' ? -2 : -3;
        default:
            break;
        }
        if (keepToggles)
            return L'%';
        if (c == L'%') {
            *cursor = q + 2;
            return 37;
        }
        if (textCodeIsDigit(c)) {
            int count = 0;
            const int n = textCodeDecimal(q + 2, count);
            // "%%065" gives n = 65 with count 3, and the cursor moves to q + 4, the last digit.
            if (n > 31) {
                *cursor = q + 1 + count;
                return n;
            }
            // A value up to 31 is a control code and yields 0 when more text follows. At the end
            // of the text, as in "%%5", the percent sign is taken literally instead.
            if (q[2 + count] != 0) {
                *cursor = q + 1 + count;
                return 0;
            }
            return L'%';
        }
        if (c == 0) {
            *cursor = q + 1;
            return 0;
        }
        *cursor = q + 2;
        return c;
    }

    if (q[0] == L'\\') {
        if (q[1] == L'U' && q[2] == L'+') {
            // The digits occupy q[3] to q[6], so a decoded escape ends at q + 6. For "\M+n" the
            // selector takes q[3], which shifts the end to q + 7.
            const long value = textCodeHex4(q + 3, false);
            if (value == kTextCodeEmptySet) {
                *cursor = q + 6;
                return (font != nullptr && font->hasCharacter(kTextCodeEmptySet))
                               ? kTextCodeEmptySet
                               : kTextCodeDiameter;
            }
            if (value >= 0) {
                *cursor = q + 6;
                return value;
            }
        } else if (q[1] == L'M' && q[2] == L'+') {
            // The page is checked before the digits are read: a terminator in q[3] is no valid
            // selector, so nothing behind it is touched.
            const int page = getCodePageFromSelector(q[3], static_cast<int>(codePage));
            const long value = page >= 0 ? textCodeHex4(q + 4, false) : -1;
            if (value >= 0) {
                const wchar_t ch = textCodeDoubleByte(value, page);
                if (ch != 0) {
                    *cursor = q + 7;
                    return ch;
                }
            }
        }
        return b;
    }
    return b;
}

// Works like the single-font decoder above, with differences that matter to callers: letters match
// in either case, hexadecimal digits are tested by their low byte, the symbol helpers choose the
// code for the font, and "\M+nXXXX" returns the raw two-byte code without converting it.
long transfromSpecialCode(const wchar_t **cursor, unsigned fontTypeFlags, KtFont *font,
                          bool hasBigFont, bool keepToggles)
{
    if (cursor == nullptr || *cursor == nullptr)
        return -1;
    const wchar_t *q = *cursor;
    const wchar_t letter = textCodeUpper(q[0] == L'\\' ? q[1] : 0);

    if (q[0] == L'\\' && (letter == L'U' || letter == L'M') && q[2] == L'+') {
        if (letter == L'U') {
            if ((fontTypeFlags & 0xC) != 0) {
                // With bit 8 set the three symbols move up by 129: the diameter is 129 or 258, the
                // degree sign 127 or 256, the plus-minus sign 128 or 257.
                const long e = (fontTypeFlags & 8) != 0 ? 129 : 0;
                const long value = textCodeHex4(q + 3, true);
                long special = -1;
                if (value == 0x2205)
                    special = e + 129;
                else if (value == 0x00B0)
                    special = e + 127;
                else if (value == 0x00B1)
                    special = e + 128;
                if (special >= 0) {
                    *cursor = q + 6;
                    return special;
                }
            }
            const long value = textCodeHex4(q + 3, true);
            if (value >= 0) {
                *cursor = q + 6;
                return value;
            }
            return q[0];
        }
        // Page 0 is passed merely to test the selector; the caller converts the returned bytes
        // with the real page.
        if (getCodePageFromSelector(static_cast<wchar_t>(static_cast<unsigned>(q[3]) & 0xFFu), 0)
            >= 0) {
            const long value = textCodeHex4(q + 4, true);
            if (value >= 0) {
                *cursor = q + 7;
                return value;
            }
        }
        return q[0];
    }

    if (q[0] == L'%' && q[1] == L'%') {
        const wchar_t c = textCodeUpper(q[2]);
        switch (c) {
        case L'C':
            *cursor = q + 2;
            return diameter_symbol(font);
        case L'D':
            *cursor = q + 2;
            return degree_symbol(font);
        case L'P':
            *cursor = q + 2;
            return plus_minus_symbol(font);
        case L'O':
        case L'U':
            if (keepToggles)
                return L'%';
            *cursor = q + 2;
            return c == L'O' ? -2 : -3;
        default:
            break;
        }
        if (keepToggles)
            return L'%';
        if (q[2] == L'%') {
            *cursor = q + 2;
            return 37;
        }
        if (textCodeIsDigit(q[2])) {
            int count = 0;
            const int n = textCodeDecimal(q + 2, count);
            // Either way out leaves the cursor on the last digit, and a value up to 31 followed by
            // more text becomes 0. Only a small value at the very end falls through to the literal
            // percent sign.
            if (n > 31 || q[2 + count] != 0) {
                *cursor = q + 1 + count;
                return n > 31 ? n : 0;
            }
            return L'%';
        }
        if (q[2] == 0) {
            *cursor = q + 1;
            return 0;
        }
        if (hasBigFont) {
            if (q[3] == 0) {
                *cursor = q + 2;
                return 0;
            }
            *cursor = q + 3;
            return q[3];
        }
        *cursor = q + 2;
        return q[2];
    }
    return q[0];
}

// Decodes one character and settles which font draws it. On return, code holds the font's code and
// onBigFont names the font; the result is 0, or -2 or -3 for a toggle, in which case code stays 0.
// The numbered steps depend on their order, since later ones overrule the font chosen earlier.
short getCodeFromUnicode(KtDbDatabase *db, const wchar_t **cursor, KtFont *mainFont,
                         KtFont *bigFont, int codePage, bool, bool &onBigFont, wchar_t &code,
                         bool keepToggles)
{
    onBigFont = false;
    code = 0;
    bool special = false;
    if (cursor == nullptr || *cursor == nullptr || mainFont == nullptr)
        return 0;
    // Kept so that step 1 can tell a decoded escape (cur has moved) from one that was refused, and
    // can put the cursor back.
    const wchar_t *const start = *cursor;
    const wchar_t *cur = start;
    const unsigned mainFlags = mainFont->flags();
    long value = 0;

    // 1. "\U+XXXX" and "\M+nXXXX".
    const wchar_t letter = textCodeUpper(cur[0] == L'\\' ? cur[1] : 0);
    if (cur[0] == L'\\' && (letter == L'U' || letter == L'M') && cur[2] == L'+') {
        const long r =
                transfromSpecialCode(&cur, mainFlags, mainFont, bigFont != nullptr, keepToggles);
        if (r <= 0) {
            *cursor = cur;
            return 0;
        }
        if (cur != start) {
            if (letter == L'U') {
                value = r;
            } else {
                // The selector is read from start, because cur already stands on the last
                // hexadecimal digit.
                const wchar_t ch =
                        textCodeDoubleByte(r, getCodePageFromSelector(start[3] & 0xFF, codePage));
                if (ch != 0) {
                    value = ch;
                } else {
                    // The bytes make no character in that page, so the escape is undone and step 3
                    // takes the backslash as plain text.
                    value = 0;
                    cur = start;
                }
            }
        }
    }

    // 2. Percent codes; what they give is never the big font's.
    bool bigFontConsidered = bigFont != nullptr;
    if (cur[0] == L'%' && cur[1] == L'%') {
        const long r =
                transfromSpecialCode(&cur, mainFlags, mainFont, bigFont != nullptr, keepToggles);
        if (r < 1) {
            *cursor = cur;
            return static_cast<short>(r);
        }
        value = r;
        bigFontConsidered = false;
    }

    // 3. A plain character.
    if (value == 0)
        value = cur[0];
    const wchar_t ch = static_cast<wchar_t>(value);

    // 4. The symbol the main font draws for it.
    const wchar_t s = checkSpecialSymbol(mainFont, ch, special);
    const long sym = s;

    // 5. The big font.
    bool found = false;
    long candidate = 0;
    bool skipMain = false;
    if (bigFontConsidered) {
        const wchar_t at = cur[0];
        const wchar_t next = at != 0 ? cur[1] : 0;
        const bool lead = bigFont->isValidLeadByte(static_cast<unsigned short>(at));
        bool converted = false;
        unsigned char bytes[2] = {0, 0};
        int byteCount = 0;
        // A pair needs a second character: the cursor never moves onto the terminator.
        if (!special && !IsSpecialChar(at) && at <= 255 && next != 0 && next <= 255 && lead) {
            candidate = (static_cast<long>(at) << 8) | static_cast<long>(next);
            if (bigFont->hasCharacter(static_cast<wchar_t>(candidate)))
                ++cur;
        } else {
            converted = true;
            // Otherwise the symbol itself is converted to the big font's page, giving a one-byte
            // or two-byte candidate.
            byteCount = textCodeToBytes(s, codePage, bytes);
            if (byteCount == 1)
                candidate = bytes[0];
            else if (byteCount == 2)
                candidate = (static_cast<long>(bytes[0]) << 8) | bytes[1];
        }
        if (!bigFont->hasCharacter(static_cast<wchar_t>(candidate)) && candidate == L'?')
            candidate = cur[0];
        if (bigFont->hasCharacter(static_cast<wchar_t>(candidate))) {
            onBigFont = true;
            // A character the page can't express converts to a question mark. Finding that mark in
            // the big font is no real match, so found stays false and the main font is still
            // asked.
            found = !(converted && byteCount >= 1 && bytes[0] == '?' && bytes[1] == 0);
            // With neither bit of 0xC set in the main font's flags, a real big font match is
            // final. With one set, the main font is asked too and wins if it has the character.
            if (found && (mainFlags & 0xC) == 0)
                skipMain = true;
        }
    }

    long result = candidate;
    if (!skipMain) {
        // 6. The main font.
        bool mainFound = false;
        long mainCode = 0;
        // The symbol codes of transfromSpecialCode() end at 129 + 129 = 258, so the comparison
        // leaves them unconverted.
        if (sym > 258 && !special && (mainFlags & 0xC) != 0) {
            int page = 0;
            // The unsigned subtraction tests both ends at once, since smaller values wrap to huge
            // ones. This range is 0x590 to 0x5FF and the next 0xFF66 to 0xFF9D; 0x5D0 gives 0x40
            // and so takes page 1255.
            if (static_cast<unsigned long>(sym - 0x590) <= 0x6F)
                page = 1255;
            else if (static_cast<unsigned long>(sym - 0xFF66) <= 0x37)
                page = 932;
            else
                page = textCodeDatabasePage(db, 1252);
            unsigned char bytes[2] = {0, 0};
            const int n = textCodeToBytes(s, page, bytes);
            // Just a clean one-byte result replaces the symbol; a question mark or a two-byte
            // result keeps the symbol's own value.
            mainCode = (n == 1 && bytes[0] != '?') ? bytes[0] : sym;
        } else {
            mainCode = special ? sym : static_cast<unsigned short>(sym);
        }
        if (mainFont->hasCharacter(static_cast<wchar_t>(mainCode))) {
            onBigFont = false;
            mainFound = true;
            found = true;
        }
        result = mainCode;
        // The main font lacked the character but the big font really has it, so its candidate is
        // restored over mainCode.
        if (onBigFont && found && !mainFound)
            result = candidate;
    }

    // 7. A unifont draws the symbol itself.
    if ((special || !found) && (mainFlags & 0x2) != 0 && mainFont->hasCharacter(s)) {
        result = sym;
        onBigFont = false;
    }

    *cursor = cur;
    code = static_cast<wchar_t>(result);
    return 0;
}
