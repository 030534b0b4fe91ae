// Windows-style tables tying code pages, GDI character sets, LCIDs and Unicode ranges together.
#pragma once

#include "PvOsBaseExport.h"

/// Code pages, character sets, languages (LCIDs), the user-defined double-byte table and the
/// Unicode line-break classes. Static only.
///
/// Character sets are GDI numbers (0 ANSI, 1 default, 128 Shift-JIS, ...) plus 256-264 for the
/// Indic scripts. The double-byte code-page index is 0 none, 1 Japanese, 2 Traditional Chinese,
/// 3 Korean, 4 Johab, 5 Simplified Chinese.
class PVOSBASE_EXPORT KtCodePage
{
public:
    typedef unsigned short LCID;

    KtCodePage() = delete;

    static int CodePageCount();
    /// Entry 0 (1252) for an index outside the table.
    static int CodePageEntry(int index);

    /// 0 for a set without a code page.
    static int CharSetToCodePage(int charSet);
    /// 0 for 1252 and every code page outside the table.
    static int CodePageToCharSet(int codePage);

    /// 1 (default set) when the LCID is not known.
    static int LCIDToCharSet(LCID lcid);
    static int LanguageToCharSet(LCID lcid);
    /// 0 when the LCID is unknown or its set has no code page.
    static int LanguageToCodePage(LCID lcid);

    static LCID CodePageToLanguage(int codePage);
    static LCID CharSetToLanguage(int charSet);
    /// Sets 239-255 stand for the system language; sets without a fixed LCID give the system
    /// default LCID (0 on this platform).
    static LCID CharSetToLCID(int charSet);

    static int CodePageToCodePageIndex(int codePage);
    static int CharSetToCodePageIndex(int charSet);
    static int CodePageIndexToCharSet(int index);
    /// Johab (4) has no code page and gives 0; indexes outside 1-5 give 1252.
    static int CodePageIndexToCodePage(int index);
    static LCID CodePageIndexToLCID(int index);
    static LCID CodePageIndexToLanguage(int index);
    /// 0 when the LCID is unknown or not a double-byte language.
    static int LanguageToCodePageIndex(LCID lcid);

    static bool CodePageIsDoubleByte(int codePage);
    static bool CharSetIsDoubleByte(int charSet);
    static bool LanguageIsDoubleByte(LCID lcid);
    /// Arabic and Hebrew.
    static bool LanguageIsRtoL(LCID lcid);

    /// GetACP, cached once it answers something other than 0.
    static int SysCodePage();
    /// GetSystemDefaultLCID, cached once it answers something other than 0.
    static LCID SysDefaultLCID();

    /// The character set best suited to show the character, preferring the sets of the two
    /// languages given.
    static int CharSetFromUnicode(wchar_t ch, LCID firstLcid, LCID secondLcid);
    static LCID LanguageFromUnicode(wchar_t ch, LCID firstLcid, LCID secondLcid);

    /// The line-break class (0 opening punctuation ... 28 complex context) of the character.
    static int LineBreakClass(wchar_t ch);
    /// Not supported on this platform: writes nothing and returns 0.
    static int AnalyzeLineBreaks(const wchar_t *text, int length, unsigned char *breaks);

    /// For U+E800-U+E8FF: the double-byte code stored for that private-use code point.
    static bool DBCSForUserDefinedUnicode(wchar_t ch, unsigned short &code);
    /// For U+E800-U+E8FF: the code page stored for that private-use code point.
    static bool CodepageForUserDefinedUnicode(wchar_t ch, int &codePage);
    /// Gives a private-use code point (U+E800 + slot) to a double-byte code that has no Unicode
    /// equivalent; a code seen before keeps its slot and takes the new code page. False when all
    /// 256 slots are taken by other codes.
    static bool UnicodeForUserDefinedDBCS(wchar_t &ch, unsigned short code, int codePage);
    /// Frees all 256 slots.
    static void InitUserDefinedDBCSArray();

    struct UserDefinedDBCS
    {
        unsigned short dbcs; // 0 marks a free slot
        int codePage;
        unsigned short unicode;
    };

private:
    static const int s_codePageEntry[14];
    static UserDefinedDBCS s_arrUserDefinedDBCS[256];
    static int s_sysCodePage;
    static LCID s_sysDefaultLCID;
};
