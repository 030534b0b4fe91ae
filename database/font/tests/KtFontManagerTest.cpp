// The font manager: character sets of characters, drawing symbols, SHX code conversion in the
// font's code page and the choice between a style's fonts.

#include "KtFontManager.h"

#include "KtFont.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtShxFont.h"
#include "PvCodePage.h"
#include "PvTestFakeFont.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A font with chosen kind flags, code page and characters.
class KtFontManagerFakeFont : public PvTestFakeFont
{
public:
    // The page is stored in the constructor body because codePage belongs to the base class and
    // can't stand in this class's initializer list.
    KtFontManagerFakeFont(std::uint32_t kind, int page, std::set<wchar_t> characters)
        : PvTestFakeFont(kind, std::move(characters))
    {
        codePage = page;
    }
};

// A big font known by its file name only.
class KtFontManagerNamedBigFont : public KtShxBigFont
{
public:
    // Only the flag and the file name are set and no shape data is read, so a code page found for
    // this font has to come from the name.
    explicit KtFontManagerNamedBigFont(const wchar_t *name)
    {
        setFlags(KtFont::kBigFont);
        setFileName(name);
    }

    bool hasCharacter(wchar_t) override { return false; }
};

// A style whose fonts are the test's; they are taken back before the style goes.
class KtFontManagerStyle
{
public:
    // The style borrows both fonts. A null bigFont also gives an empty big font file name, so
    // pointer and name agree on whether there is one.
    KtFontManagerStyle(KtFont *font, KtFont *bigFont, int charset)
        : style(nullptr, nullptr, 1.0, 1.0, 0.0, 1.0, false, false, false, false, false)
    {
        style.imp()->setFontPtr(font);
        style.imp()->setBigFontPtr(bigFont);
        style.setBigFontFileName(bigFont != nullptr ? L"big.shx" : L"");
        style.imp()->descriptor().setCharSet(charset);
    }

    // A destructor's body runs before its members are destroyed, so style no longer points at the
    // test's fonts when its own clean-up starts. Those fonts are locals of the test and must not
    // be released through the style.
    ~KtFontManagerStyle()
    {
        style.imp()->setFontPtr(nullptr);
        style.imp()->setBigFontPtr(nullptr);
    }

    KtGiTextStyle style;
};

} // namespace

TEST(KtFontManagerTest, LanguageFromUnicode)
{
    struct Row
    {
        wchar_t ch;
        unsigned short preferred;
        unsigned short second;
        unsigned short expected;
    };

    // The second LCID counts when the first doesn't fit the character: 0x4E00 with 1033 and 1041
    // gives 128, but with 1033 twice it falls to 134. For 0x0030 the preferred LCID decides, 1049
    // giving 204 and the unknown 9999 giving 0.
    const Row rows[] = {
            {0x4E00, 2052, 1033, 134}, {0x4E00, 1033, 1041, 128}, {0x4E00, 1033, 1033, 134},
            {0x0041, 1049, 1033, 204}, {0x0030, 1049, 1033, 204}, {0x0030, 9999, 1033, 0},
            {0x0E01, 1033, 1033, 222}, {0xAC00, 1041, 1042, 129}, {0x05D0, 1033, 1033, 177},
            {0x0915, 1033, 1033, 263}, {0xFFFF, 1041, 1033, 128},
    };
    for (const Row &row : rows)
        EXPECT_EQ(LanguageFromUnicode(row.ch, row.preferred, row.second), row.expected)
                << std::hex << static_cast<unsigned>(row.ch);
    // The charset passed last is kept if it can hold the character; 0x4E00 stays at 128 here.
    EXPECT_EQ(KtFontManager::m_sEditFontManager.getUsedCharset(0x4E00, 0, 128), 128);
}

TEST(KtFontManagerTest, CharSetsAndLcids)
{
    EXPECT_EQ(CharSetToLCID(256), 0u);
    EXPECT_EQ(CharSetToLCID(257), 1095u);
    EXPECT_EQ(CharSetToLCID(0), 1033u);
    // 245 and 0 share LCID 1033, so neither can be in the round-trip list below.
    EXPECT_EQ(CharSetToLCID(245), 1033u);
    EXPECT_EQ(CharSetToLCID(1), 0u);
    EXPECT_EQ(LCIDToCharSet(1041), 128);
    EXPECT_EQ(LCIDToCharSet(1111), 263);
    // An unknown LCID answers 0, the same number as the set that belongs to 1033.
    EXPECT_EQ(LCIDToCharSet(4242), 0);
    // Every character set with an LCID comes back from it, except those that share an LCID
    // with another set in the table.
    for (int charset : {128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238})
        EXPECT_EQ(LCIDToCharSet(CharSetToLCID(charset)), charset) << charset;
    EXPECT_STREQ(KtFontManager::m_sPvCharsetToFontMap.at(134).kwszPtr(), L"SimSun");
    // The exact size is checked, so adding or dropping a table entry means changing this number
    // too.
    EXPECT_EQ(KtFontManager::m_sPvCharsetToFontMap.size(), 15u);
}

TEST(KtFontManagerTest, DrawingSymbols)
{
    // Several values sit on an edge that the second list closes from outside: 0xE100 is in and
    // 0xE0FF out, 0xF8FE in and 0xF8FF out, 0x2261 in and 0x2262 out.
    for (wchar_t ch : {0x2260, 0x2261, 0x2223, 0x224F, 0xF100, 0xE103, 0xF8FE, 0x2248, 0x00B2,
                       0x2126, 0xE200, 0xE100})
        EXPECT_TRUE(IsDrawingSymbol(ch)) << std::hex << static_cast<unsigned>(ch);
    for (wchar_t ch : {0x2221, 0xF8FF, 0x214B, 0x2262, 0xE0FF, 0x0041})
        EXPECT_FALSE(IsDrawingSymbol(ch)) << std::hex << static_cast<unsigned>(ch);
    EXPECT_TRUE(KtFontManager::m_sEditFontManager.isSymbolChar(0x2205));
    // 0x2260 passes IsDrawingSymbol above but not this method, so the two tests can't replace each
    // other.
    EXPECT_FALSE(KtFontManager::m_sEditFontManager.isSymbolChar(0x2260));
}

TEST(KtFontManagerTest, TransUnicodeToAnsiCharUsesTheFontsCodePage)
{
    // The fonts hold no characters at all, so the conversions below depend on kind and code page,
    // not on whether a glyph exists.
    KtFontManagerFakeFont shx11(KtFont::kShx11, CPID_ANSI_1252, {});
    KtFontManagerFakeFont sjisBig(KtFont::kBigFont, CPID_ANSI_932, {});
    KtFontManagerFakeFont unifont(KtFont::kUnifont, CPID_ANSI_1252, {});
    KtFontManagerFakeFont ttf(KtFont::kTrueType, CPID_ANSI_1252, {});

    struct Row
    {
        KtFont *font;
        wchar_t ch;
        wchar_t expected;
    };

    // A character that the code page lacks comes back unchanged, as 0x3042 does for 1252 and
    // 0xAC00 for 932. In 932, 0x3042 becomes the two bytes 0x82 and 0xA0 packed into 0x82A0, while
    // 0xFF71 needs the single byte 0xB1. The degree sign 0x00B0 stays as it is for each SHX kind.
    const Row rows[] = {
            {&shx11, 0x00B0, 0x00B0},   {&sjisBig, 0x00B0, 0x00B0}, {&unifont, 0x00B0, 0x00B0},
            {&shx11, 0x00E9, 0xE9},     {&shx11, 0x3042, 0x3042},   {&shx11, 0x20AC, 0x80},
            {&sjisBig, 0x3042, 0x82A0}, {&sjisBig, 0xFF71, 0xB1},   {&sjisBig, 0xAC00, 0xAC00},
            {&unifont, 0x00E9, 0x00E9}, {&ttf, 0x00E9, 0x00E9},     {nullptr, 0x00E9, 0x00E9},
    };
    for (const Row &row : rows) {
        // No row expects 0, so a call that leaves result unwritten fails.
        wchar_t result = 0;
        KtFontManager::m_sEditFontManager.transUnicodeToAnsiChar(row.ch, result, 0, row.font);
        EXPECT_EQ(result, row.expected) << std::hex << static_cast<unsigned>(row.ch);
    }
}

TEST(KtFontManagerTest, BigFontCodePageComesFromItsFileName)
{
    KtFontManagerNamedBigFont extfont(L"EXTFONT.SHX");
    EXPECT_EQ(KtFontManager::codePageOf(&extfont), CPID_ANSI_932);
    wchar_t result = 0;
    KtFontManager::m_sEditFontManager.transUnicodeToAnsiChar(0x3042, result, 0, &extfont);
    EXPECT_EQ(result, static_cast<wchar_t>(0x82A0));
    KtFontManagerNamedBigFont gbc(L"gbcbig.shx");
    EXPECT_EQ(KtFontManager::codePageOf(&gbc), CPID_ANSI_936);
}

TEST(KtFontManagerTest, HasCharacterConvertsForShxFonts)
{
    const KtFontManager &manager = KtFontManager::m_sEditFontManager;
    // The font lists the character under its 932 code. The overload with a third argument converts
    // 0x3042 to 0x82A0 and finds it; the one without looks for 0x3042 itself and misses.
    KtFontManagerFakeFont sjisBig(KtFont::kBigFont, CPID_ANSI_932, {0x82A0});
    EXPECT_TRUE(manager.hasCharacter(&sjisBig, 0x3042, 0));
    EXPECT_FALSE(manager.hasCharacter(&sjisBig, 0x3042));
    EXPECT_FALSE(manager.hasCharacter(nullptr, L'A'));
    EXPECT_FALSE(manager.hasCharacter(nullptr, L'A', 0));
}

TEST(KtFontManagerTest, SubstituteFontInfoPicksTheStylesFont)
{
    const KtFontManager &manager = KtFontManager::m_sEditFontManager;
    // Both fonts are declared before the style, so they outlive it.
    KtFontManagerFakeFont main(KtFont::kShx11, CPID_ANSI_1252, {L'A'});
    KtFontManagerFakeFont big(KtFont::kBigFont, CPID_ANSI_932, {0x82A0});
    KtFontManagerStyle style(&main, &big, 128);

    KtFontInfo info;
    ASSERT_TRUE(manager.getSubstituteFontInfo(info, L'A', style.style));
    EXPECT_TRUE(info.hasBigFont);
    EXPECT_STREQ(info.bigFontFileName.kwszPtr(), L"big.shx");
    EXPECT_TRUE(info.noTypeface);
    EXPECT_EQ(info.charset, 128);

    KtFontInfo fromBig;
    // The main font has only the letter A, so this character is found through the big font, as
    // 0x82A0.
    EXPECT_TRUE(manager.getSubstituteFontInfo(fromBig, 0x3042, style.style));
    EXPECT_TRUE(fromBig.hasBigFont);
    KtFontInfo otherCharset;
    // A charset passed in must match the style's 128; with 134 the same character is refused.
    EXPECT_FALSE(manager.getSubstituteFontInfo(otherCharset, 0x3042, style.style, 134u));
    EXPECT_TRUE(manager.getSubstituteFontInfo(otherCharset, 0x3042, style.style, 128u));
    KtFontInfo none;
    // 0x4E00 is 0x88EA in code page 932, which the big font doesn't hold, so neither font of the
    // style can serve it.
    EXPECT_FALSE(manager.getSubstituteFontInfo(none, 0x4E00, style.style));
    EXPECT_FALSE(manager.getDefaultFont(0x4E00, 0, 128, none));
}
