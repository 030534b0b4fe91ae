// The text character iterator.

#include "KtTextIterator.h"

#include "KtDbHostApplicationServices.h"
#include "KtFont.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "PvAnsiTextIterator.h"
#include "PvCharMapper.h"
#include "PvCharType.h"
#include "PvCrtShims.h"
#include "PvEscapeText.h"

#include <vector>

namespace {

// A null font counts as having no flags, so the symbol functions below can test one flag after
// another without checking the pointer first.
bool textIterHasFlag(KtFont *font, std::uint32_t flag)
{
    return font != nullptr && (font->flags() & flag) != 0;
}

bool textIterIsUnicodeFont(KtFont *font)
{
    return textIterHasFlag(font, KtFont::kUnifont) || textIterHasFlag(font, KtFont::kTrueType);
}

// Four hexadecimal digits at p (none of them past the text's end).
bool textIterFourHex(const wchar_t *p, const wchar_t *end)
{
    // A null end sets no bound here; the first character that is no hexadecimal digit then stops
    // the scan, so nothing beyond it is read.
    for (int i = 0; i < 4; ++i) {
        if ((end != nullptr && p + i >= end) || PvEscapeText::hexValue(p[i]) < 0)
            return false;
    }
    return true;
}

// The ANSI form of a DOS-style multi-byte code page.
code_page_id textIterAnsiSource(code_page_id cp)
{
    switch (cp) {
    case CPID_DOS932:
        return CPID_ANSI_932;
    case CPID_BIG5:
        return CPID_ANSI_950;
    case CPID_KSC5601:
        return CPID_ANSI_949;
    case CPID_JOHAB:
        return CPID_ANSI_1361;
    case CPID_GB2312:
        return CPID_ANSI_936;
    default:
        return cp;
    }
}

// Writes the highest digit first and pads with zeros: 0xB0 becomes "00B0". The fixed width matters
// because decodeOne takes exactly four digits.
void textIterAppendHex4(PvStringA &out, unsigned value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

// A code above 0xFF goes out as two bytes, lead byte first: 0x82A0 gives 0x82, then 0xA0. Smaller
// codes take one byte.
void textIterAppendCode(PvStringA &out, unsigned short code)
{
    if (code > 0xFF)
        out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

} // namespace

// Picks the code under which this font draws the degree sign. The order of the tests decides: a
// tolerance font wins over the other flags, and 0x00B0 is the answer when no special slot is
// found.
wchar_t degree_symbol(KtFont *font)
{
    if (font == nullptr)
        return 0x00B0;
    if (textIterHasFlag(font, KtFont::kToleranceFont))
        return L'~';
    if (textIterHasFlag(font, KtFont::kShx10) && font->hasCharacter(0x7F))
        return 0x7F;
    if (!textIterIsUnicodeFont(font) && font->hasCharacter(0x100))
        return 0x100;
    return 0x00B0;
}

wchar_t plus_minus_symbol(KtFont *font)
{
    if (font == nullptr)
        return 0x00B1;
    if (textIterHasFlag(font, KtFont::kToleranceFont))
        return L'`';
    // A font with both flags is asked for 0xF1 before 0x80, so where it has both glyphs the shape
    // file's slot wins.
    if (textIterHasFlag(font, KtFont::kShapeFile) && textIterHasFlag(font, KtFont::kShx10)
        && font->hasCharacter(0xF1))
        return 0xF1;
    if (textIterHasFlag(font, KtFont::kShx10) && font->hasCharacter(0x80))
        return 0x80;
    if (!textIterIsUnicodeFont(font) && font->hasCharacter(0x101))
        return 0x101;
    return 0x00B1;
}

wchar_t diameter_symbol(KtFont *font)
{
    if (font == nullptr)
        return 0x00D8;
    if (textIterHasFlag(font, KtFont::kToleranceFont))
        return L'n';
    // A shape file is settled entirely in this block. Its slots are tried in the order 0xED,
    // 0x102, 0x81, and none of the later tests is reached.
    if (textIterHasFlag(font, KtFont::kShapeFile)) {
        if (font->hasCharacter(0xED))
            return 0xED;
        if (font->hasCharacter(0x102))
            return 0x102;
        if (font->hasCharacter(0x81))
            return 0x81;
        return 0x00D8;
    }
    if (textIterHasFlag(font, KtFont::kShx10) && font->hasCharacter(0x81))
        return 0x81;
    if (textIterHasFlag(font, KtFont::kTrueType))
        return 0x00D8;
    if (textIterHasFlag(font, KtFont::kUnifont))
        return 0x2205;
    if (font->hasCharacter(0x102))
        return 0x102;
    return 0x00D8;
}

// Sets isSpecial on each path, so the caller need not initialise it. A special result is already a
// code chosen for the font; defaultNextChar returns it at once, without any code page conversion.
wchar_t checkSpecialSymbol(KtFont *font, wchar_t ch, bool &isSpecial)
{
    switch (ch) {
    case 0x00B0:
        isSpecial = true;
        return degree_symbol(font);
    case 0x00B1:
        isSpecial = true;
        return plus_minus_symbol(font);
    case 0x00D8:
    case 0x2205:
        isSpecial = true;
        // Only a missing font or an SHX font gets a replacement slot. For other fonts the
        // character stays as it is, though it still counts as special.
        if (font == nullptr || font->isShxFont())
            return diameter_symbol(font);
        return ch;
    default:
        isSpecial = false;
        return ch;
    }
}

// A length of -1 means the text runs to its terminating zero. The text is not copied, so the
// caller's buffer must outlive the iterator.
KtTextIterator::KtTextIterator(const wchar_t *text_, int length_, bool ignorePercentCodes,
                               code_page_id codePage_, KtFont *font_, KtFont *bigFont_)
    : text(text_),
      length(length_),
      codePage(codePage_),
      bigFont(bigFont_),
      font(font_),
      position(text_),
      decodePercent(!ignorePercentCodes)
{}

KtTextIterator::~KtTextIterator() = default;

// Steps one raw character without decoding codes, testing for the end or touching the state flags.
// The caller must know that position is still inside the text.
wchar_t KtTextIterator::nextCharAsIs()
{
    current = *position++;
    return current;
}

bool KtTextIterator::atTextEnd(const wchar_t *p) const
{
    // The length is tested before the character is read, so a text with a given length needs no
    // terminating zero. A zero inside that length ends the text all the same.
    return p == nullptr || (length != -1 && p >= text + length) || *p == 0;
}

const wchar_t *KtTextIterator::textEnd() const
{
    return length == -1 ? nullptr : text + length;
}

wchar_t KtTextIterator::nextChar()
{
    // Codes that yield no character of their own ("%%u", "%%o", a dropped code before a big
    // font) go on with the next one; a loop rather than a call keeps long runs of them off the
    // stack.
    for (;;) {
        // Set afresh for each pass; decodeOne only ever raises it.
        bool again = false;
        const wchar_t c = decodeOne(again);
        if (!again)
            return c;
    }
}

// Decodes the code or character at position and moves past it. With again set, the code only
// changed state or was dropped, and the returned 0 does not mean the end of the text.
wchar_t KtTextIterator::decodeOne(bool &again)
{
    stoppedAtV = false;
    punctuationType = kNone;
    if (atTextEnd(position)) {
        atEnd = true;
        return 0;
    }
    // atEnd is already true while the last character is being returned, so a caller must not take
    // it to mean that no character came back.
    if (atTextEnd(position + 1))
        atEnd = true;
    current = 0;
    charDecoded = true;
    bigFontChar = false;

    const wchar_t *end = textEnd();
    const wchar_t c0 = position[0];
    // Characters at or past the end are never read: each test below stops at the first one
    // that fails.
    auto charAt = [&](int i) -> wchar_t {
        for (int k = 1; k <= i; ++k) {
            if (atTextEnd(position + k))
                return 0;
        }
        return position[i];
    };

    // The form is \M+nXXXX, eight characters: in \M+182A0 the "1" selects the code page and 82A0
    // is the code in it. Anything shorter or malformed falls through and is read as plain text.
    if (c0 == L'\\' && (charAt(1) == L'M' || charAt(1) == L'm') && charAt(2) == L'+'
        && charAt(3) >= L'0' && charAt(3) <= L'5' && charAt(4) != 0
        && textIterFourHex(position + 4, end) && charAt(7) != 0) {
        const code_page_id cp = mapCodepage(static_cast<short>(position[3] & 0xFF));
        const wchar_t *backslash = position;
        position += 4;
        current = 0;
        appendDigits(4, true);
        // A big font that has the code takes it unconverted. Otherwise only a Unicode font needs
        // the conversion; other fonts keep the code page value.
        if (bigFont != nullptr && bigFont->hasCharacter(current)) {
            bigFontChar = true;
        } else if (textIterIsUnicodeFont(font)) {
            wchar_t converted = 0;
            if (!PvCharMapper::codepageToUnicode(static_cast<unsigned short>(current), cp,
                                                 converted)
                || converted == 0) {
                // The code has no Unicode form, so the backslash is returned as a plain character
                // and reading resumes right after it. The rest of the sequence then comes out as
                // ordinary text.
                position = backslash + 1;
                current = L'\\';
                atEnd = atTextEnd(position);
                started = true;
                return current;
            }
            current = converted;
        }
        if (IsMultiByteCodePage(cp))
            asianChar = true;
    } else if (c0 == L'\\' && (charAt(1) == L'U' || charAt(1) == L'u') && charAt(2) == L'+'
               && charAt(3) != 0 && textIterFourHex(position + 3, end) && charAt(6) != 0) {
        position += 3;
        current = 0;
        appendDigits(4, true);
        bool special = false;
        current = checkSpecialSymbol(font, current, special);
    } else if (c0 == L'%' && charAt(1) == L'%') {
        // Only one "%" is consumed, so with percent codes ignored "%%d" yields "%", "%" and "d"
        // over three calls.
        if (!decodePercent) {
            ++position;
            current = L'%';
        } else {
            const wchar_t x = charAt(2);
            if (x == 0) {
                // "%%" at the very end ends the text.
                position += 2;
                current = 0;
                atEnd = true;
                started = true;
                return 0;
            }
            // Moves past the whole three-character code before looking at it; the digit case below
            // has to step back by one to see its first digit again.
            position += 3;
            switch (x) {
            case L'%':
                current = L'%';
                break;
            case L'c':
            case L'C':
                current = diameter_symbol(font);
                break;
            case L'd':
            case L'D':
                current = degree_symbol(font);
                break;
            case L'p':
            case L'P':
                current = plus_minus_symbol(font);
                break;
            case L'u':
            case L'U':
                underline = !underline;
                again = true;
                return 0;
            case L'o':
            case L'O':
                overline = !overline;
                again = true;
                return 0;
            default:
                // Returns 0 without being at the end. stoppedAtV is what lets a caller such as
                // breakSafely tell this stop from the end of the text.
                if ((x == L'v' || x == L'V') && stopAtV) {
                    current = 0;
                    stoppedAtV = true;
                } else if (x >= L'0' && x <= L'9') {
                    position -= 1;
                    // At most three digits belong to the code: "%%1234" gives character 123, and
                    // the "4" is read by the next call.
                    const int digits = countDigits();
                    current = 0;
                    appendDigits(digits, false);
                    // For these fonts the numbers 256, 257 and 258 name the degree, plus-minus and
                    // diameter signs, which are then looked up like %%d, %%p and %%c.
                    if (textIterHasFlag(font, KtFont::kShx10)) {
                        if (current == 256)
                            current = degree_symbol(font);
                        else if (current == 257)
                            current = plus_minus_symbol(font);
                        else if (current == 258)
                            current = diameter_symbol(font);
                    }
                } else if (bigFont == nullptr) {
                    // An unknown code such as "%%x" yields its letter when there is no big font.
                    // With one, the whole code is dropped and nextChar goes on.
                    current = x;
                } else {
                    again = true;
                    return 0;
                }
                break;
            }
        }
    } else {
        defaultNextChar();
    }

    if (atTextEnd(position))
        atEnd = true;
    started = true;
    return current;
}

// The first use decodes the first character; later uses return the same one without moving.
wchar_t KtTextIterator::operator*()
{
    if (!started)
        (void)nextChar();
    return current;
}

void KtTextIterator::getTextAsDByte(PvVector<wchar_t> &out)
{
    wchar_t c = **this;
    while (c != 0) {
        out.push_back(c);
        c = nextChar();
    }
}

// Copies raw text, codes included, and returns 0 when nothing is left, 1 when the text's end was
// reached and 3 when more follows. Whole codes are decoded before each length test, so none is
// split and the piece may exceed maxChars: with a limit of 5, "abc%%d" is taken as all 6
// characters.
int KtTextIterator::breakSafely(int maxChars, KtString &out)
{
    out.setEmpty();
    const wchar_t *start = position;
    wchar_t c = nextChar();
    if (c == 0 && !stoppedAtV)
        return 0;
    bool metEnd = false;
    while (position - start < maxChars) {
        c = nextChar();
        if (c == 0 && !stoppedAtV) {
            metEnd = true;
            break;
        }
    }
    const std::ptrdiff_t count = position - start;
    std::vector<wchar_t> piece(start, start + count);
    piece.push_back(0);
    out.assign(piece.data());
    // atEnd covers a piece that fills the limit exactly at the text's end, where the loop stops
    // without having met the 0.
    return (metEnd || atEnd) ? 1 : 3;
}

// Consumes the rest of the text raw, so percent codes and backslash sequences pass through as they
// stand. Characters the target cannot hold are written as \M+ or \U+ codes.
PvStringA KtTextIterator::convertToCodePage(code_page_id target, code_page_id)
{
    PvStringA out;
    // Without this a text in a DOS-style page would never equal its ANSI target and would get \M+
    // codes where plain bytes are enough.
    const code_page_id source = textIterAnsiSource(codePage);
    const bool targetMulti = IsMultiByteCodePage(target);
    while (!atTextEnd(position)) {
        const wchar_t c = *position++;
        if (c <= 0x7E) {
            out += static_cast<char>(c);
            continue;
        }
        if (source == target || targetMulti) {
            unsigned short code = 0;
            wchar_t back = 0;
            // The code counts only if it converts back to the same character; a conversion that
            // merely substitutes something similar is rejected here.
            if (PvCharMapper::unicodeToCodepage(c, target, code)
                && PvCharMapper::codepageToUnicode(code, target, back) && back == c) {
                if (source == target) {
                    textIterAppendCode(out, code);
                } else {
                    // Example: U+3042 is 82A0 in code page 932, so it becomes "\M+", the character
                    // for that page and "82A0".
                    out += "\\M+";
                    out += static_cast<char>(reMapCodepage(target));
                    textIterAppendHex4(out, code);
                }
                continue;
            }
            if (PvCharMapper::unicodeToCodepage(c, codePage, code)) {
                textIterAppendCode(out, code);
                continue;
            }
        }
        out += "\\U+";
        textIterAppendHex4(out, static_cast<unsigned>(c) & 0xFFFF);
    }
    return out;
}

// Reads one plain character and turns it into the code the fonts expect: first a byte pair of the
// big font, then the special symbols, then a code page lookup in the big font and in the ordinary
// one. If no lookup succeeds, the character itself is returned.
wchar_t KtTextIterator::defaultNextChar()
{
    const wchar_t c = *position++;
    bigFontChar = false;
    asianChar = false;
    if (c == 0) {
        atEnd = true;
        current = 0;
        return 0;
    }
    // Two 8-bit characters that form a code of the big font are joined before anything else:
    // a lead byte such as 0xB0 is not the degree sign there.
    auto *shxBig = dynamic_cast<KtShxBigFont *>(bigFont);
    if (shxBig != nullptr && !atTextEnd(position)) {
        const wchar_t next = *position;
        // Both characters must fit in 8 bits, and 0xB2 and 0xB3 are never taken as lead bytes.
        // With 0xB0 and 0xA1 the code is 0xB0A1.
        if (c <= 0xFF && next <= 0xFF && c != 0xB2 && c != 0xB3
            && shxBig->isValidLeadByte(static_cast<unsigned short>(c))) {
            const wchar_t code = static_cast<wchar_t>(c * 256 + next);
            // If the big font lacks the joined code, position has not moved, so the second
            // character is still read on its own by the next call.
            if (shxBig->hasCharacter(code)) {
                ++position;
                bigFontChar = true;
                asianChar = true;
                current = code;
                return code;
            }
        }
    }
    bool special = false;
    const wchar_t r = checkSpecialSymbol(font, c, special);
    current = r;
    if (special)
        return r;
    punctuationType = punctuationTypeFromChar(r);
    const bool cjk = (r >= 0x4E00 && r <= 0x9FFF) || (r >= 0x3000 && r <= 0x30FF);
    asianChar = cjk || (r >= 0xA000 && r <= 0xA48F) || (r >= 0xFF00 && r <= 0xFFE5);
    if (textIterHasFlag(font, KtFont::kTrueType))
        return r;

    if (shxBig != nullptr) {
        // The page comes from the big font's file name, else from the text's page if that is
        // multi-byte, else from the system's page if that is, else it stays what an earlier
        // character settled on.
        code_page_id found = PvCharMapper::getCpByBigFont(shxBig->fileName().kwszPtr(),
                                                          KtReadUserDefBigfontIni::GetInstance());
        if (found == CPID_UNDEFINED) {
            if (IsMultiByteCodePage(codePage)) {
                found = codePage;
            } else {
                const code_page_id system =
                        s_pServices != nullptr
                                ? s_pServices->systemCodePage()
                                : PvCodePageMapper::ansiCpToTavoCp(static_cast<int>(GetACP()));
                found = IsMultiByteCodePage(system) ? system : bigFontCodePage;
            }
        }
        bigFontCodePage = found;
        unsigned short code = 0;
        if (bigFontCodePage != CPID_UNDEFINED
            && PvCharMapper::unicodeToCodepage(r, bigFontCodePage, code)) {
            if (shxBig->hasCharacter(code)) {
                bigFontChar = true;
                asianChar = true;
                current = code;
                return code;
            }
            if (font == nullptr)
                return r;
            // The ordinary font may hold the same multi-byte code. A Unicode font is passed over,
            // since its slots are not code page values.
            if (!textIterHasFlag(font, KtFont::kUnifont) && font->hasCharacter(code)) {
                current = code;
                return code;
            }
        }
    }

    if (font == nullptr || textIterHasFlag(font, KtFont::kUnifont))
        return r;
    if (cjk)
        asianChar = true;
    unsigned short code = 0;
    if (PvCharMapper::unicodeToCodepage(r, codePage, code) && font->hasCharacter(code)) {
        current = code;
        return code;
    }
    return r;
}

// Adds digits to current, so the caller must clear it first. Stops early at a character that is no
// digit; the value is kept to 16 bits. "00B0" runs through 0, 0, 11 and ends at 176.
std::uint16_t KtTextIterator::appendDigits(int count, bool hex)
{
    for (int i = 0; i < count && !atTextEnd(position); ++i) {
        const wchar_t c = *position;
        int digit = -1;
        if (hex)
            digit = PvEscapeText::hexValue(c);
        else if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        if (digit < 0)
            break;
        current = static_cast<wchar_t>(static_cast<std::uint16_t>(
                static_cast<unsigned>(current) * (hex ? 16 : 10) + digit));
        ++position;
    }
    return static_cast<std::uint16_t>(current);
}

int KtTextIterator::countDigits() const
{
    int n = 0;
    while (n < 3 && !atTextEnd(position + n) && position[n] >= L'0' && position[n] <= L'9')
        ++n;
    return n;
}

// The order matters: a mark that is punctuation but neither normal, a quotation mark nor a left
// mark is taken to be a right one.
KtTextIterator::PunctuationType KtTextIterator::punctuationTypeFromChar(wchar_t ch)
{
    const PvCharCategory &cat = PvCharCategory::s_instance;
    if (!cat.isPunct(ch))
        return kNone;
    if (cat.isNormalPunct(ch))
        return kNormal;
    if (cat.isQuotationPunct(ch))
        return kQuotation;
    if (cat.isLeftPunct(ch))
        return kLeft;
    return kRight;
}

bool KtTextIterator::isAsianChar(wchar_t ch)
{
    return (ch >= 0x3000 && ch <= 0x30FF) || (ch >= 0x4E00 && ch <= 0x9FFF)
           || (ch >= 0xA000 && ch <= 0xA48F) || (ch >= 0xFF00 && ch <= 0xFFE5);
}
