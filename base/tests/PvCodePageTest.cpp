/*
 * Pins down the code-page tables behind two classes. PvCodePageMapper turns code_page_id values
 * into Windows numbers and back, and derives a page from a locale's character set; KtCodePage
 * relates pages, character sets, languages and double-byte indexes, and classifies characters for
 * line breaking. The tables of cases include rows for unknown input and its fallback value. Two
 * tests touch process-wide state, the LC_ALL variable and the user-defined character table, and
 * put it back or reset it before they end.
 */
#include "PvCodePage.h"

#include "KtCodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(PvCodePageMapper, TavoCpToAnsiCp)
{
    const struct
    {
        int id;
        int expected;
    } cases[] = {
            {30, 1252},
            {2, 28591},
            {23, 10000},
            {31, 20936},
            {45, 65001},
            {44, 1258},
            // ascii, undefined, ids without a Windows number and ids outside the table
            {1, 3},
            {0, 3},
            {43, 3},
            {46, 3},
            {99, 3},
            {-1, 3},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // The cast lets ids outside the enum, such as 99 and -1, reach the lookup, which has to
        // check the range before it indexes.
        EXPECT_EQ(PvCodePageMapper::tavoCpToAnsiCp(static_cast<code_page_id>(c.id)), c.expected);
    }
}

TEST(PvCodePageMapper, AnsiCpToTavoCpPrefersHighestId)
{
    const struct
    {
        int ansiCp;
        code_page_id expected;
    } cases[] = {
            {28596, CPID_8859_6},    {932, CPID_ANSI_932}, {949, CPID_ANSI_949},
            {1361, CPID_ANSI_1361},  {65001, CPID_UTF8},   {1252, CPID_ANSI_1252},
            {12345, CPID_UNDEFINED}, {0, CPID_ANSI_1200},  {20127, CPID_ASCII},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.ansiCp);
        EXPECT_EQ(PvCodePageMapper::ansiCpToTavoCp(c.ansiCp), c.expected);
    }
}

TEST(PvCodePageMapper, EveryWindowsNumberMapsBackToAnIdWithThatNumber)
{
    for (int id = 2; id < CPID_COUNT; ++id) {
        SCOPED_TRACE(id);
        const int ansiCp = PvCodePageMapper::arrAnsiTavoCpMapper[id];
        if (ansiCp == 0)
            continue;
        const code_page_id back = PvCodePageMapper::ansiCpToTavoCp(ansiCp);
        // Several ids can share one number and the reverse lookup returns the highest of them, so
        // the answer may lie above id but never below it. The next check then compares the
        // numbers, not the ids.
        EXPECT_GE(back, id);
        EXPECT_EQ(PvCodePageMapper::arrAnsiTavoCpMapper[back], ansiCp);
    }
    EXPECT_EQ(PvCodePageMapper::currentSystemAnsiCp(), 0);
}

TEST(PvCodePageMapper, LocaleCharsetsTakeTheAnsiCodePageHoldingThem)
{
    // The answer is the ANSI page that covers the charset, so ISO-8859-2 gives 1250. Capitals and
    // hyphens are not required: iso88599 reads as ISO-8859-9 and gives 1254.
    const struct
    {
        const char *charset;
        int expected;
    } cases[] = {
            {"UTF-8", 1252},      {"utf8", 1252},        {"ANSI_X3.4-1968", 1252},
            {"ISO-8859-1", 1252}, {"ISO-8859-15", 1252}, {"", 1252},
            {nullptr, 1252},      {"ISO-8859-2", 1250},  {"KOI8-R", 1251},
            {"ISO-8859-7", 1253}, {"iso88599", 1254},    {"ISO-8859-8", 1255},
            {"ISO-8859-6", 1256}, {"ISO-8859-13", 1257}, {"TIS-620", 874},
            {"eucJP", 932},       {"Shift_JIS", 932},    {"GB18030", 936},
            {"EUC-KR", 949},      {"BIG5-HKSCS", 950},   {"CP1258", 1258},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.charset ? c.charset : "null");
        EXPECT_EQ(PvCodePageMapper::ansiCpOfCharset(c.charset), c.expected);
    }

    // The environment names the locale; one that is not installed is read from its name.
    const char *saved = std::getenv("LC_ALL");
    // Copied because setenv may overwrite or release the text that getenv's pointer refers to.
    const std::string kept = saved ? saved : "";

    // LC_ALL outranks the other locale variables, so it alone decides the result. The charset is
    // the part between the dot and an optional @: xx_YY.ISO-8859-2@euro reads ISO-8859-2 and gives
    // 1250, and a name without that part falls back to 1252.
    const struct
    {
        const char *locale;
        int expected;
    } locales[] = {{"C", 1252},
                   {"C.UTF-8", 1252},
                   {"xx_YY.ISO-8859-2@euro", 1250},
                   {"xx_YY.eucJP", 932},
                   {"xx_YY", 1252}};

    for (const auto &l : locales) {
        SCOPED_TRACE(l.locale);
        ::setenv("LC_ALL", l.locale, 1);
        EXPECT_EQ(PvCodePageMapper::localeAnsiCp(), l.expected);
    }
    // saved only tells whether the variable existed; its text comes from kept. An unset variable
    // must be unset again, since an empty one is not the same thing.
    if (saved)
        ::setenv("LC_ALL", kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(KtCodePage, CodePageAndCharSetMappings)
{
    EXPECT_EQ(KtCodePage::CodePageCount(), 14);
    EXPECT_EQ(KtCodePage::CodePageEntry(1), 932);
    EXPECT_EQ(KtCodePage::CodePageEntry(13), 1257);
    // With 14 entries the valid indexes are 0 to 13; 14 and -1 both fall back to 1252 instead of
    // reading outside the table.
    EXPECT_EQ(KtCodePage::CodePageEntry(14), 1252);
    EXPECT_EQ(KtCodePage::CodePageEntry(-1), 1252);

    EXPECT_EQ(KtCodePage::CharSetToCodePage(0), 1252);
    EXPECT_EQ(KtCodePage::CharSetToCodePage(2), 1252);
    EXPECT_EQ(KtCodePage::CharSetToCodePage(130), 0);
    EXPECT_EQ(KtCodePage::CodePageToCharSet(1252), 0);
    EXPECT_EQ(KtCodePage::CodePageToCharSet(437), 0);
    // The 13 pages other than 1252 map to a set and back.
    for (int i = 1; i < KtCodePage::CodePageCount(); ++i) {
        const int cp = KtCodePage::CodePageEntry(i);
        SCOPED_TRACE(cp);
        const int charSet = KtCodePage::CodePageToCharSet(cp);
        // 0 is the answer for 1252 and also for an unknown page such as 437, so a non-zero set
        // shows that the page has an entry of its own.
        EXPECT_NE(charSet, 0);
        EXPECT_EQ(KtCodePage::CharSetToCodePage(charSet), cp);
    }
}

TEST(KtCodePage, DoubleByteIndexes)
{
    EXPECT_EQ(KtCodePage::CodePageIndexToCodePage(4), 0);
    // Indexes 9 and 0 fall back to 1252, whereas index 4 gives 0: that double-byte set has no page
    // here, so the loop below skips its reverse lookup.
    EXPECT_EQ(KtCodePage::CodePageIndexToCodePage(9), 1252);
    EXPECT_EQ(KtCodePage::CodePageIndexToCodePage(0), 1252);
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(index);
        const int charSet = KtCodePage::CodePageIndexToCharSet(index);
        EXPECT_TRUE(KtCodePage::CharSetIsDoubleByte(charSet));
        EXPECT_EQ(KtCodePage::CharSetToCodePageIndex(charSet), index);
        const int cp = KtCodePage::CodePageIndexToCodePage(index);
        if (cp != 0) {
            EXPECT_EQ(KtCodePage::CodePageToCodePageIndex(cp), index);
        }
    }
    EXPECT_EQ(KtCodePage::CodePageIndexToCharSet(6), 0);
    EXPECT_TRUE(KtCodePage::CodePageIsDoubleByte(936));
    EXPECT_FALSE(KtCodePage::CodePageIsDoubleByte(1252));
    EXPECT_EQ(KtCodePage::CodePageIndexToLCID(1), 0x0411);
    EXPECT_EQ(KtCodePage::CodePageIndexToLCID(4), 0); // Johab: the system default LCID
    EXPECT_EQ(KtCodePage::CodePageIndexToLanguage(7), 0);
}

TEST(KtCodePage, Languages)
{
    const struct
    {
        KtCodePage::LCID lcid;
        int charSet;
        int codePage;
        int index;
    } cases[] = {
            {0x0409, 0, 1252, 0},   {0x0411, 128, 932, 1}, {0x1004, 134, 936, 5},
            {0x1404, 136, 950, 2},  {0x0412, 129, 949, 3}, {0x4001, 178, 1256, 0},
            {0x0450, 204, 1251, 0}, {0x0437, 1, 0, 0},     {0x0445, 256, 0, 0},
            {0x9999, 1, 0, 0}, // unknown
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.lcid);
        EXPECT_EQ(KtCodePage::LCIDToCharSet(c.lcid), c.charSet);
        EXPECT_EQ(KtCodePage::LanguageToCharSet(c.lcid), c.charSet);
        EXPECT_EQ(KtCodePage::LanguageToCodePage(c.lcid), c.codePage);
        EXPECT_EQ(KtCodePage::LanguageToCodePageIndex(c.lcid), c.index);
        // Index 0 means not double-byte, so the index alone decides: 0x0411 has index 1 and is,
        // 0x4001 has page 1256 but index 0 and is not.
        EXPECT_EQ(KtCodePage::LanguageIsDoubleByte(c.lcid), c.index != 0);
    }
    // The low ten bits of an LCID name the language: 0x0C01 & 0x3FF is 0x01, Arabic, so regional
    // variants count too.
    EXPECT_TRUE(KtCodePage::LanguageIsRtoL(0x0C01));
    EXPECT_TRUE(KtCodePage::LanguageIsRtoL(0x040D));
    EXPECT_FALSE(KtCodePage::LanguageIsRtoL(0x0409));
}

TEST(KtCodePage, CharSetToLCID)
{
    const struct
    {
        int charSet;
        KtCodePage::LCID expected;
    } cases[] = {
            {0, 0x0409},   {238, 0x0405}, {163, 0x042A},
            {257, 0x0447}, {263, 0x0446}, {264, 0x0448}, // the historical Indic table
            {130, 0},      {1, 0},        {256, 0},      // no fixed LCID: the system default
            {245, 0}, // system sets follow the system language, which is unknown here
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.charSet);
        EXPECT_EQ(KtCodePage::CharSetToLCID(c.charSet), c.expected);
    }
    EXPECT_EQ(KtCodePage::CodePageToLanguage(1252), 0x0409);
    EXPECT_EQ(KtCodePage::CodePageToLanguage(1250), 0x0405);
    EXPECT_EQ(KtCodePage::SysCodePage(), 0);
    EXPECT_EQ(KtCodePage::SysDefaultLCID(), 0);
}

TEST(KtCodePage, CharSetFromUnicode)
{
    // The order is the first language's set, the second's, then other sets. Kana with 0x0409 and
    // 0x0411 skips set 0 and lands on 128; with 0x0409 twice neither fits, and the search returns
    // 134, not 128.
    const struct
    {
        const char *name;
        wchar_t ch;
        KtCodePage::LCID first, second;
        int expected;
    } cases[] = {
            {"latin in the first language", L'A', 0x0409, 0x0411, 0},
            {"kana in the second language", 0x3042, 0x0409, 0x0411, 128},
            {"kana in neither: first other set", 0x3042, 0x0409, 0x0409, 134},
            {"hangul in the first language", 0xAC00, 0x0412, 0x0409, 129},
            {"class without support: first language", 0x0250, 0x0419, 0x0411, 204},
            {"plane-2 ideograph in the second language", 0x20000, 0x0409, 0x0404, 136},
            {"unknown LCIDs count as the default set", 0x0250, 0x9999, 0x9999, 1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtCodePage::CharSetFromUnicode(c.ch, c.first, c.second), c.expected);
    }
    EXPECT_EQ(KtCodePage::LanguageFromUnicode(0x3042, 0x0409, 0x0411), 0x0411);
}

TEST(KtCodePage, LineBreakClass)
{
    // The first 29 rows take one character for each class from 0 to 28; the later rows probe the
    // edges of the tables and ranges, where a shift by one shows: 0x31FF is 4, 0x3200 is 12.
    const struct
    {
        unsigned int cp;
        int expected;
    } cases[] = {
            {0x0028, 0},
            {0x0029, 1},
            {0x0022, 2},
            {0x00A0, 3},
            {0x3041, 4},
            {0x0021, 5},
            {0x002F, 6},
            {0x002C, 7},
            {0x0024, 8},
            {0x0025, 9},
            {0x0030, 10},
            {0x0041, 11},
            {0x4E00, 12},
            {0x2026, 13},
            {0x002D, 14},
            {0x0009, 15},
            {0x00B4, 16},
            {0x2014, 17},
            {0x200B, 18},
            {0x0000, 19},
            {0x2060, 20},
            {0x000D, 21},
            {0x000A, 22},
            {0x0085, 23},
            {0xFFFC, 24},
            {0xE000, 25},
            {0x0020, 26},
            {0x2028, 27},
            {0x0E01, 28},
            // the boundary between the two tables and the coarse rows above it
            {0x31FF, 4},
            {0x3200, 12},
            {0x4DC0, 11},
            {0xD7A3, 12},
            {0xF8FF, 25},
            // supplementary planes and beyond the last range
            {0x1F600, 12},
            {0x10000, 11},
            {0xE01EF, 19},
            {0xE01F0, 12},
            {0x10FFFF, 12},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.cp);
        // Needs a wchar_t of more than 16 bits: cut to 16, 0x1F600 would become 0xF600, between
        // 0xE000 and 0xF8FF, whose class is 25, not 12.
        EXPECT_EQ(KtCodePage::LineBreakClass(static_cast<wchar_t>(c.cp)), c.expected);
    }
    EXPECT_EQ(KtCodePage::AnalyzeLineBreaks(L"a b", 3, nullptr), 0);
}

TEST(KtCodePage, UserDefinedDBCS)
{
    // The table is shared by the whole process, so it is emptied first; the slot numbers below
    // depend on that.
    KtCodePage::InitUserDefinedDBCSArray();
    wchar_t ch = 0;
    ASSERT_TRUE(KtCodePage::UnicodeForUserDefinedDBCS(ch, 0x8140, 932));
    // Slots are handed out in order of first use from U+E800, whatever the code's own value.
    EXPECT_EQ(ch, 0xE800);
    ASSERT_TRUE(KtCodePage::UnicodeForUserDefinedDBCS(ch, 0x8141, 932));
    EXPECT_EQ(ch, 0xE801);
    // A code seen before keeps its slot and takes the new code page.
    ASSERT_TRUE(KtCodePage::UnicodeForUserDefinedDBCS(ch, 0x8140, 936));
    EXPECT_EQ(ch, 0xE800);

    unsigned short code = 0;
    int codePage = 0;
    EXPECT_TRUE(KtCodePage::DBCSForUserDefinedUnicode(0xE801, code));
    EXPECT_EQ(code, 0x8141);
    EXPECT_TRUE(KtCodePage::CodepageForUserDefinedUnicode(0xE800, codePage));
    EXPECT_EQ(codePage, 936);
    // Success with code 0 means a slot inside U+E800 to U+E8FF that no code has taken; false means
    // outside that range.
    EXPECT_TRUE(KtCodePage::DBCSForUserDefinedUnicode(0xE8FF, code));
    EXPECT_EQ(code, 0); // free slot
    EXPECT_FALSE(KtCodePage::DBCSForUserDefinedUnicode(0xE900, code));
    EXPECT_FALSE(KtCodePage::CodepageForUserDefinedUnicode(0xE7FF, codePage));

    // Two of the 256 slots are taken, so 254 new codes fill the rest and the last one gets 0xE800
    // + 255 = 0xE8FF.
    for (unsigned short c = 0x9000; c < 0x9000 + 254; ++c)
        ASSERT_TRUE(KtCodePage::UnicodeForUserDefinedDBCS(ch, c, 950));
    EXPECT_EQ(ch, 0xE8FF);
    EXPECT_FALSE(KtCodePage::UnicodeForUserDefinedDBCS(ch, 0xA000, 950)); // table full
    EXPECT_TRUE(KtCodePage::UnicodeForUserDefinedDBCS(ch, 0x8141, 950));  // known code

    KtCodePage::InitUserDefinedDBCSArray();
    EXPECT_TRUE(KtCodePage::DBCSForUserDefinedUnicode(0xE800, code));
    EXPECT_EQ(code, 0);
}

} // namespace
