#pragma once

// Which font of a text style shows a character, and the character sets of characters.

#include "KtString.h"
#include "PvDatabaseExport.h"

#include <map>
#include <set>

class KtFont;
class KtGiTextStyle;

/// What the font manager reports about the font that shows a character.
struct PVDATABASE_EXPORT KtFontInfo
{
    KtString faceName;
    KtString fileName;
    KtString bigFontFileName;
    int charset = 0;
    int pitchAndFamily = 0;
    bool noTypeface = false;
    bool hasBigFont = false;
};

/// Character set (Windows values, 256-264 for Indic scripts) to a typeface that shows it.
class PVDATABASE_EXPORT KtCharsetToFontMap : public std::map<int, KtString>
{
public:
    KtCharsetToFontMap();
};

/// Answers, for the text layout, whether the fonts of a style can show a character and which
/// of them does, and converts characters to the codes SHX fonts store them under.
class PVDATABASE_EXPORT KtFontManager
{
public:
    KtFontManager();

    /// One of the drawing symbols the manager knows (approximately equal, angle, delta, ...).
    bool isSymbolChar(wchar_t ch) const;
    /// The code under which the SHX font stores ch, converted in the font's code page (see
    /// codePageOf); unchanged for symbol codes, unifonts and other fonts. The int is not read.
    void transUnicodeToAnsiChar(wchar_t ch, wchar_t &result, int unused, KtFont *font) const;
    /// false for a null font, else the font's hasCharacter of ch as it is.
    bool hasCharacter(KtFont *font, wchar_t ch) const;
    /// As above, SHX fonts asked for the converted code. The character set is not read.
    bool hasCharacter(KtFont *font, wchar_t ch, int charset) const;
    /// Whether the style's primary font or big font shows ch; true with info describing the
    /// style's fonts when one does.
    bool getSubstituteFontInfo(KtFontInfo &info, wchar_t ch, const KtGiTextStyle &style) const;
    /// As above; the big font is asked only when the style's character set is charset.
    bool getSubstituteFontInfo(KtFontInfo &info, wchar_t ch, const KtGiTextStyle &style,
                               unsigned int charset) const;
    /// No default typeface is chosen: false.
    bool getDefaultFont(wchar_t ch, int charset, int secondCharset, KtFontInfo &info) const;
    bool getDefaultFont(wchar_t ch, unsigned int charset, KtFontInfo &info) const;
    /// The character set to use for ch, preferring charset, then secondCharset.
    unsigned short getUsedCharset(wchar_t ch, unsigned int charset,
                                  unsigned int secondCharset) const;

    /// The code page a font's characters are converted in: the font's own getCodepage, for a
    /// big font the code page its file name implies (built-in list and BIGFONT.INI), else the
    /// host's system code page.
    static int codePageOf(KtFont *font);

    /// An installed outline font that holds ch, for a character that no font of a text style
    /// holds: a face that served characters before when one holds it, else the face fontconfig
    /// ranks first among those that do. Null when none does or no TrueType engine can open it.
    /// The fonts are kept for the life of the process and shared by every text.
    static KtFont *fallbackFont(wchar_t ch);
    /// The font that draws ch in place of the "?" of the shape font it was to be drawn with:
    /// fallbackFont of ch when font is a shape font without ch and ch lies above U+00FF; else
    /// null, and font draws it. Codes up to 0xFF may be bytes of a code page the text was
    /// converted to for the shape font, which are no characters of their own.
    static KtFont *fallbackFontFor(wchar_t ch, KtFont *font);

    static KtFontManager m_sEditFontManager;
    static KtCharsetToFontMap m_sPvCharsetToFontMap;

private:
    bool substituteFontInfo(KtFontInfo &info, wchar_t ch, const KtGiTextStyle &style,
                            bool checkCharset, unsigned int charset) const;

    std::set<wchar_t> m_symbols;
};

/// The LCID of a Windows character set; 0 for sets without one (256 among them).
PVDATABASE_EXPORT unsigned long CharSetToLCID(int charset);
/// The character set of an LCID; 0 for an unknown one.
PVDATABASE_EXPORT int LCIDToCharSet(unsigned long lcid);
/// The character set that shows ch, preferring that of preferredLcid, then that of secondLcid,
/// then the first able one.
PVDATABASE_EXPORT unsigned short LanguageFromUnicode(wchar_t ch, unsigned short preferredLcid,
                                                     unsigned short secondLcid);
/// Whether ch is a drawing symbol (geometric and technical signs, the private-use symbols).
PVDATABASE_EXPORT bool IsDrawingSymbol(wchar_t ch);
