// Control codes, escapes and symbol codes of drawn text in SHX and TrueType fonts.
#include "PvGiTextEncoding.h"

#include "KtFont.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The fake font of the database's font tests, with lead bytes and a face name.
#include "PvTestFaceFont.h"

using namespace PvGiTextEncoding;

namespace {
/// One decoded code of a walk: the code (a switch as its negative value) and the big-font flag.
struct Out
{
    long code;
    bool big;

    bool operator==(const Out &o) const { return code == o.code && big == o.big; }
};

/// Walks the whole text through the SHX decoder as text output does; codes of 0 are dropped.
std::vector<Out> shx(const wchar_t *text, KtFont *font, KtFont *bigFont = nullptr, bool raw = false,
                     int codePage = 1252)
{
    std::vector<Out> out;
    for (const wchar_t *p = text; *p != 0; ++p) {
        bool big = false;
        wchar_t code = 0;
        const int r = getCodeFromUnicode(nullptr, &p, font, bigFont, codePage, big, code, raw);
        if (r < 0)
            out.push_back({r, false});
        else if (code != 0)
            out.push_back({static_cast<long>(code), big});
    }
    return out;
}

/// The same walk through the TrueType decoder.
std::vector<long> trueType(const wchar_t *text, KtFont *font, bool raw = false, int codePage = 1252)
{
    std::vector<long> out;
    for (const wchar_t *p = text; *p != 0; ++p) {
        const long r = getCodeFromUnicode(&p, codePage, raw, font);
        if (r != 0)
            out.push_back(r);
    }
    return out;
}

std::vector<long> codes(const std::vector<Out> &walk)
{
    std::vector<long> out;
    for (const Out &o : walk)
        out.push_back(o.code);
    return out;
}
} // namespace

TEST(PvGiTextEncoding, SymbolCodesFollowTheFontKind)
{
    PvTestFaceFont tolerance(KtFont::kToleranceFont);
    PvTestFaceFont oldLayout(KtFont::kDosSymbols | KtFont::kShx11);
    PvTestFaceFont shx10(KtFont::kShx10, {127, 128, 129});
    PvTestFaceFont shx10Bare(KtFont::kShx10);
    PvTestFaceFont shx11(KtFont::kShx11, {256, 257, 258});
    PvTestFaceFont unifont(KtFont::kUnifont, {256, 257, 258, 8709});
    PvTestFaceFont shapes(KtFont::kShapeFile | KtFont::kShx10, {241, 258, 129});
    PvTestFaceFont plusMinus177(0x80 | KtFont::kShx10, {128});
    PvTestFaceFont trueTypeFont(KtFont::kTrueType, {256, 257, 258, 8709});

    const struct
    {
        const char *name;
        KtFont *font;
        long degree, plusMinus, diameter;
    } cases[] = {
            {"no font", nullptr, 176, 177, 216},
            {"tolerance symbols", &tolerance, 126, 96, 110},
            {"old 8-bit layout", &oldLayout, 248, 241, 237},
            {"version 1.0 with its shapes", &shx10, 127, 128, 129},
            {"version 1.0 without them", &shx10Bare, 176, 177, 216},
            {"version 1.1", &shx11, 256, 257, 258},
            {"Unicode SHX", &unifont, 176, 177, 8709},
            {"shape file", &shapes, 176, 241, 258},
            {"plus-minus kept at 177", &plusMinus177, 176, 177, 216},
            {"TrueType through SHX rules", &trueTypeFont, 176, 177, 216},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.font != nullptr) {
            EXPECT_EQ(codes(shx(L"%%d%%P%%c", c.font)),
                      (std::vector<long>{c.degree, c.plusMinus, c.diameter}));
            // The signs typed as characters become the same shapes.
            EXPECT_EQ(codes(shx(L"\u00B0\u00B1\u00D8", c.font)),
                      (std::vector<long>{c.degree, c.plusMinus, c.diameter}));
        }
        EXPECT_EQ(degree_symbol(c.font), c.degree);
        EXPECT_EQ(plus_minus_symbol(c.font), c.plusMinus);
        EXPECT_EQ(diameter_symbol(c.font), c.diameter);
    }
    // The TrueType decoder always answers the Unicode degree and plus-minus signs.
    EXPECT_EQ(trueType(L"%%D%%p", &oldLayout), (std::vector<long>{176, 177}));
}

TEST(PvGiTextEncoding, UnicodeEscapesInOldShxFontsUseFixedShapes)
{
    PvTestFaceFont shx10(KtFont::kShx10);
    PvTestFaceFont shx11(KtFont::kShx11);
    PvTestFaceFont unifont(KtFont::kUnifont, {0x2205});
    EXPECT_EQ(codes(shx(L"\\U+2205\\u+00b0\\U+00B1", &shx11)), (std::vector<long>{258, 256, 257}));
    EXPECT_EQ(codes(shx(L"\\U+2205\\U+00B0\\U+00b1", &shx10)), (std::vector<long>{129, 127, 128}));
    EXPECT_EQ(codes(shx(L"\\U+2205", &unifont)), (std::vector<long>{0x2205}));
    EXPECT_EQ(codes(shx(L"\\U+0041b", &shx11)), (std::vector<long>{0x41, L'b'}));
    // Not an escape: the backslash and what follows are drawn as typed.
    EXPECT_EQ(codes(shx(L"\\U+12", &shx11)), (std::vector<long>{L'\\', L'U', L'+', L'1', L'2'}));
    EXPECT_EQ(codes(shx(L"\\Q", &shx11)), (std::vector<long>{L'\\', L'Q'}));

    const wchar_t *none = nullptr;
    EXPECT_EQ(transfromSpecialCode(nullptr, 0, nullptr, false, false), -1);
    EXPECT_EQ(transfromSpecialCode(&none, 0, nullptr, false, false), -1);
}

TEST(PvGiTextEncoding, PercentCodesInBothDecoders)
{
    PvTestFaceFont font(KtFont::kShx11);

    const struct
    {
        const char *name;
        const wchar_t *text;
        bool raw;
        std::vector<long> shxCodes;
        std::vector<long> trueTypeCodes;
    } cases[] = {
            {"a character by number", L"%%65", false, {65}, {65}},
            {"a percent sign", L"%%%a", false, {L'%', L'a'}, {L'%', L'a'}},
            {"the switches", L"%%o%%U%%k", false, {-2, -3, -4}, {-2, -3, -4}},
            {"switches drawn as typed", L"%%u", true, {L'%', L'%', L'u'}, {L'%', L'%', L'u'}},
            {"symbols decoded raw as well", L"%%d", true, {176}, {176}},
            {"numbers drawn as typed raw",
             L"%%65",
             true,
             {L'%', L'%', L'6', L'5'},
             {L'%', L'%', L'6', L'5'}},
            {"a control number draws nothing", L"%%9a", false, {L'a'}, {L'a'}},
            {"line feed and 20 kept by TrueType", L"%%010%%020x", false, {L'x'}, {10, 20, L'x'}},
            {"a control number ending the text",
             L"%%9",
             false,
             {L'%', L'%', L'9'},
             {L'%', L'%', L'9'}},
            {"three digits at most", L"%%0651", false, {65, L'1'}, {65, L'1'}},
            {"percent signs at the end", L"x%%", false, {L'x'}, {L'x'}},
            {"an unknown code keeps its letter", L"%%ab", false, {L'a', L'b'}, {L'a', L'b'}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(shx(c.text, &font, nullptr, c.raw)), c.shxCodes);
        EXPECT_EQ(trueType(c.text, &font, c.raw), c.trueTypeCodes);
    }

    // Before a big font an unknown code swallows its letter as well.
    PvTestFaceFont bigFont(KtFont::kBigFont);
    EXPECT_EQ(codes(shx(L"%%ab", &font, &bigFont)), (std::vector<long>{L'b'}));
    EXPECT_EQ(codes(shx(L"%%a", &font, &bigFont)), std::vector<long>{});
}

TEST(PvGiTextEncoding, DoubleByteEscapesDecodeThroughTheirCodePage)
{
    PvTestFaceFont shxFont(KtFont::kUnifont, {0x4E2D});
    PvTestFaceFont trueTypeFont(KtFont::kTrueType);
    // D6D0 is a GBK pair of code page 936 (digit 5), and no character in 932 (digit 1).
    EXPECT_EQ(codes(shx(L"\\M+5D6D0", &shxFont)), (std::vector<long>{0x4E2D}));
    EXPECT_EQ(trueType(L"\\m+5d6d0", &trueTypeFont), (std::vector<long>{0x4E2D}));
    EXPECT_EQ(getMBCCodeFromSpecialCode(0xD6D0, L'5', 0), 0x4E2D);
    EXPECT_EQ(getMBCCodeFromSpecialCode(0xD6D0, L'0', 936), 0x4E2D);
    EXPECT_EQ(getMBCCodeFromSpecialCode(0xD6D0, L'7', 936), -1);

    const std::vector<long> typed7{L'\\', L'M', L'+', L'7', L'D', L'6', L'D', L'0'};
    EXPECT_EQ(codes(shx(L"\\M+7D6D0", &shxFont)), typed7);
    EXPECT_EQ(trueType(L"\\M+7D6D0", &trueTypeFont), typed7);
    // A code that the code page lacks leaves the escape as typed too.
    const std::vector<long> typedFFFF{L'\\', L'M', L'+', L'5', L'F', L'F', L'F', L'F'};
    EXPECT_EQ(codes(shx(L"\\M+5FFFF", &shxFont)), typedFFFF);
    EXPECT_EQ(trueType(L"\\M+5FFFF", &trueTypeFont), typedFFFF);
    EXPECT_EQ(trueType(L"\\M+5D6", &trueTypeFont),
              (std::vector<long>{L'\\', L'M', L'+', L'5', L'D', L'6'}));
}

TEST(PvGiTextEncoding, BigFontJoinsLeadAndTrailBytes)
{
    PvTestFaceFont font(KtFont::kShx11, {L'a'});
    PvTestFaceFont bigFont(KtFont::kBigFont, {0xD6D0, 0xB0A1});
    bigFont.leads = {0xD6, 0xB0};
    EXPECT_EQ(shx(L"\u00D6\u00D0a", &font, &bigFont, false, 936),
              (std::vector<Out>{{0xD6D0, true}, {L'a', false}}));
    // A Unicode character is found through its bytes in the big font's code page.
    EXPECT_EQ(shx(L"\u554A", &font, &bigFont, false, 936), (std::vector<Out>{{0xB0A1, true}}));
    // A character both fonts hold: an old SHX primary font keeps it, another leaves it to the
    // big font.
    PvTestFaceFont both(KtFont::kBigFont, {L'a'});
    PvTestFaceFont otherPrimary(0, {L'a'});
    EXPECT_EQ(shx(L"a", &font, &both, false, 936), (std::vector<Out>{{L'a', false}}));
    EXPECT_EQ(shx(L"a", &otherPrimary, &both, false, 936), (std::vector<Out>{{L'a', true}}));
    // A pair the big font lacks stays two characters.
    EXPECT_EQ(codes(shx(L"\u00D6\u00D1", &font, &bigFont, false, 936)),
              (std::vector<long>{0xD6, 0xD1}));
}

TEST(PvGiTextEncoding, OldShxFontsTakeHebrewThroughItsCodePage)
{
    // Alef is byte E0 of code page 1255.
    PvTestFaceFont font(KtFont::kShx10, {0xE0});
    EXPECT_EQ(codes(shx(L"\u05D0", &font)), (std::vector<long>{0xE0}));
    PvTestFaceFont unifont(KtFont::kUnifont, {0x05D0});
    EXPECT_EQ(codes(shx(L"\u05D0", &unifont)), (std::vector<long>{0x05D0}));
}

TEST(PvGiTextEncoding, TrueTypeDiameterByFontAndFace)
{
    PvTestFaceFont withSign(KtFont::kTrueType, {8709});
    PvTestFaceFont withoutSign(KtFont::kTrueType);
    PvTestFaceFont songti(KtFont::kTrueType);
    songti.face = L"\u5B8B\u4F53";
    PvTestFaceFont stylus(KtFont::kTrueType, {8709});
    stylus.face = L"Stylus BT";
    EXPECT_EQ(trueType(L"%%c\u2205\\U+2205", &withSign), (std::vector<long>{8709, 8709, 8709}));
    EXPECT_EQ(trueType(L"%%C\u2205\\U+2205", &withoutSign), (std::vector<long>{216, 216, 216}));
    EXPECT_EQ(trueType(L"%%c\u2205", &songti), (std::vector<long>{8709, 8709}));
    EXPECT_EQ(trueType(L"%%c\u2205", &stylus), (std::vector<long>{216, 216}));
    EXPECT_EQ(getLfFaceName(&stylus).compare(L"Stylus BT"), 0);
    EXPECT_TRUE(getLfFaceName(&withSign).isEmpty());
    EXPECT_TRUE(getLfFaceName(nullptr).isEmpty());

    const wchar_t *none = nullptr;
    EXPECT_EQ(getCodeFromUnicode(&none, 0, false, &withSign), -1);
}

TEST(PvGiTextEncoding, SmallTables)
{
    const std::pair<int, int> charsets[] = {{128, 932},  {130, 1361}, {134, 936},  {136, 950},
                                            {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256},
                                            {204, 1251}, {222, 874},  {0, 0},      {129, 0}};
    for (const auto &c : charsets)
        EXPECT_EQ(GetCodePageFromCharset(c.first), c.second) << c.first;
    for (const wchar_t ch : {177, 183, 215, 247})
        EXPECT_TRUE(IsSpecialChar(ch));
    EXPECT_FALSE(IsSpecialChar(176));

    // Without a primary font nothing is decoded and the code is left alone.
    const wchar_t *text = L"a";
    bool big = true;
    wchar_t code = L'z';
    EXPECT_EQ(getCodeFromUnicode(nullptr, &text, nullptr, nullptr, 0, big, code, false), 0);
    EXPECT_EQ(code, L'z');
    EXPECT_FALSE(big);
}
