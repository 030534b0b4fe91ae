#pragma once

// Walks a text character by character in the form it is drawn with a font and a big font.

#include "KtString.h"
#include "PvAnsiTextIterator.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "PvStringA.h"
#include "PvVector.h"

#include <cstdint>

class KtFont;

/// Decodes "\U+XXXX", "\M+nXXXX" and the percent codes (%%d %%p %%c %%% %%nnn %%u %%o, %%v
/// where enabled), picks the symbol code points the current font holds and joins double-byte
/// characters of a big font. Works in place on the caller's text, which must outlive it.
class PVDATABASE_EXPORT KtTextIterator
{
public:
    enum PunctuationType : std::uint32_t {
        kNone = 0,
        kLeft = 1,
        kRight = 2,
        kNormal = 3,
        kQuotation = 4
    };

    /// length -1: up to the terminating NUL. ignorePercentCodes: "%%" sequences are plain text.
    KtTextIterator(const wchar_t *text, int length, bool ignorePercentCodes, code_page_id codePage,
                   KtFont *font, KtFont *bigFont);
    virtual ~KtTextIterator();

    /// The raw character at the position, unchanged; advances by one.
    virtual wchar_t nextCharAsIs();

    /// The next decoded character; 0 at the end.
    wchar_t nextChar();
    /// The current character, decoding the first one first.
    wchar_t operator*();
    /// Appends every decoded character from the current one up to the end (0 not appended).
    void getTextAsDByte(PvVector<wchar_t> &out);
    /// The next piece of at most maxChars raw characters (an escape is never split) in out;
    /// 3 when text remains, 1 for the last piece, 0 when nothing is left.
    int breakSafely(int maxChars, KtString &out);
    /// The rest of the raw text as 8-bit text for code page target.
    PvStringA convertToCodePage(code_page_id target, code_page_id source);
    /// Decodes one plain character.
    wchar_t defaultNextChar();
    /// Reads up to count digits (hexadecimal when hex) into current.
    std::uint16_t appendDigits(int count, bool hex);
    /// Decimal digits at the position, looking at most three ahead.
    int countDigits() const;

    static PunctuationType punctuationTypeFromChar(wchar_t ch);
    static bool isAsianChar(wchar_t ch);

    // The state, readable by users.
    const wchar_t *text = nullptr;
    int length = -1;
    bool underline = false;
    bool overline = false;
    bool atEnd = false;
    bool bigFontChar = false;
    bool asianChar = false;
    bool charDecoded = false;
    std::uint32_t punctuationType = kNone;
    code_page_id codePage = static_cast<code_page_id>(0);
    code_page_id bigFontCodePage = static_cast<code_page_id>(0);
    wchar_t current = 0;
    bool started = false;
    bool stoppedAtV = false;
    KtFont *bigFont = nullptr;
    KtFont *font = nullptr;
    const wchar_t *position = nullptr;
    bool decodePercent = true;
    /// "%%v" ends a piece; set by callers.
    bool stopAtV = false;

private:
    /// One step of nextChar; again: the step consumed a code that yields no character.
    wchar_t decodeOne(bool &again);
    /// p stands on the terminating NUL or at text + length.
    bool atTextEnd(const wchar_t *p) const;
    /// text + length, or null for a NUL-terminated text.
    const wchar_t *textEnd() const;
};

PVDATABASE_EXPORT wchar_t degree_symbol(KtFont *font);
PVDATABASE_EXPORT wchar_t plus_minus_symbol(KtFont *font);
PVDATABASE_EXPORT wchar_t diameter_symbol(KtFont *font);
PVDATABASE_EXPORT wchar_t checkSpecialSymbol(KtFont *font, wchar_t ch, bool &isSpecial);
