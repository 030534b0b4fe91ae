// The text character iterator: escapes, percent codes, symbol choice by font kind, big-font
// characters, piece cutting and code-page conversion.

#include "KtTextIterator.h"

#include "KtFont.h"
#include "KtShxFont.h"
#include "PvTestFakeFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A font with chosen kind flags and characters.
class KtTextIteratorFakeFont : public PvTestFakeFont
{
public:
    // The kind flags and the character set are what tell these fakes apart. isShx defaults to
    // true, so a TrueType fake has to pass false itself.
    KtTextIteratorFakeFont(std::uint32_t kind, std::set<wchar_t> characters, bool isShx = true)
        : PvTestFakeFont(kind, std::move(characters))
    {
        shx = isShx;
    }
};

// A big font with one lead-byte range and chosen codes.
class KtTextIteratorFakeBigFont : public KtShxBigFont
{
public:
    explicit KtTextIteratorFakeBigFont(std::set<wchar_t> chars) : m_chars(std::move(chars))
    {
        setFlags(KtFont::kBigFont);
    }

    bool hasCharacter(wchar_t ch) override { return m_chars.count(ch) != 0; }

    // The first bytes used below, 0xB0 and 0x82, lie inside this range, while L'x' (0x78) lies
    // under it and so has to be read as a character of its own.
    bool isValidLeadByte(unsigned short value) override { return value >= 0x81 && value <= 0xFE; }

private:
    std::set<wchar_t> m_chars;
};

// Collects characters until nextChar gives 0, which marks the end of the text; a character decoded
// as 0 would end the list early too. The length -1 lets the text run to its terminator.
std::vector<wchar_t> textIterDecodeAll(const wchar_t *text, KtFont *font = nullptr,
                                       KtFont *bigFont = nullptr, bool ignorePercent = false,
                                       code_page_id cp = CPID_ANSI_1252)
{
    KtTextIterator it(text, -1, ignorePercent, cp, font, bigFont);
    std::vector<wchar_t> out;
    for (wchar_t c = it.nextChar(); c != 0; c = it.nextChar())
        out.push_back(c);
    return out;
}

using TextIterChars = std::vector<wchar_t>;

} // namespace

TEST(KtTextIteratorTest, SymbolsFollowTheFontKind)
{
    // This font holds no characters, yet the rows expect L'~', L'`' and L'n' from it, so these
    // codes follow from the kind flag alone. The same goes for the Unifont and 0x2205.
    KtTextIteratorFakeFont gdt(KtFont::kToleranceFont, {});
    KtTextIteratorFakeFont ttf(KtFont::kTrueType, {0x00B0, 0x00D8}, false);
    KtTextIteratorFakeFont unifont(KtFont::kUnifont, {});
    KtTextIteratorFakeFont shx10(KtFont::kShx10, {0x7F, 0x80, 0x81});
    // Two kind flags are set and 0x7F is absent: the degree sign then stays 0x00B0, while
    // plus-minus and diameter become 0xF1 and 0x102, which this font does hold.
    KtTextIteratorFakeFont shapes(KtFont::kShapeFile | KtFont::kShx10, {0xF1, 0x102});
    KtTextIteratorFakeFont plain(KtFont::kShx11, {0x100, 0x101, 0x102});

    struct Row
    {
        const wchar_t *text;
        KtFont *font;
        TextIterChars expected;
    };

    // A symbol is matched to the font after decoding, however it was written. %%256 is 0x100, the
    // degree code of the kShx11 font, so the kShx10 font turns it into 0x7F just as it does %%d,
    // and \U+00b1 becomes 0x80 like %%p. With no font the decoded value is kept.
    const Row rows[] = {
            {L"A%%dB", nullptr, {L'A', 0x00B0, L'B'}},
            {L"A%%dB", &gdt, {L'A', L'~', L'B'}},
            {L"A%%dB", &ttf, {L'A', 0x00B0, L'B'}},
            {L"%%d%%p%%c", &shx10, {0x7F, 0x80, 0x81}},
            {L"%%d%%p%%c", &shapes, {0x00B0, 0xF1, 0x102}},
            {L"%%d%%p%%c", &plain, {0x100, 0x101, 0x102}},
            {L"%%p%%c", &gdt, {L'`', L'n'}},
            {L"%%c", &unifont, {0x2205}},
            {L"%%c", &ttf, {0x00D8}},
            {L"\x00D8", &ttf, {0x00D8}},
            {L"\x00D8", &unifont, {0x2205}},
            {L"\\U+00b1", &shx10, {0x80}},
            {L"\\U+00b1", nullptr, {0x00B1}},
            {L"%%256", &shx10, {0x7F}},
            {L"%%256", &plain, {0x100}},
            {L"%%256", nullptr, {0x100}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(textIterDecodeAll(row.text, row.font), row.expected) << std::wstring(row.text);
}

TEST(KtTextIteratorTest, PercentCodesAndEscapes)
{
    struct Row
    {
        const wchar_t *text;
        bool ignorePercent;
        TextIterChars expected;
    };

    // A percent code takes up to three decimal digits: %%065x is 65, L'A', and then x, and %%4 is
    // simply code 4. An unknown letter loses its percent signs, and a pair at the end of the text
    // gives nothing. A \U+ escape needs four hex digits; with fewer, or with a G among them, it is
    // read as plain characters from the backslash on.
    const Row rows[] = {
            {L"%%%", false, {L'%'}},
            {L"%%d", true, {L'%', L'%', L'd'}},
            {L"%%065x", false, {L'A', L'x'}},
            {L"%%4", false, {4}},
            {L"%%q", false, {L'q'}},
            {L"a%%", false, {L'a'}},
            {L"\\U+41", false, {L'\\', L'U', L'+', L'4', L'1'}},
            {L"\\u+0041\\U+20AC", false, {L'A', 0x20AC}},
            {L"\\U+00G1", false, {L'\\', L'U', L'+', L'0', L'0', L'G', L'1'}},
            {L"\\M+5", false, {L'\\', L'M', L'+', L'5'}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(textIterDecodeAll(row.text, nullptr, nullptr, row.ignorePercent), row.expected)
                << std::wstring(row.text);
}

TEST(KtTextIteratorTest, UnderlineAndOverlineToggleAndYieldTheNextCharacter)
{
    // The codes yield no character themselves, so each call reads through them to the next letter.
    // The last %%u has no letter after it: the call returns 0 but must still switch the underline
    // off. The overline is never closed.
    KtTextIterator it(L"%%uA%%oB%%u", -1, false, CPID_ANSI_1252, nullptr, nullptr);
    EXPECT_EQ(it.nextChar(), L'A');
    EXPECT_TRUE(it.underline);
    EXPECT_EQ(it.nextChar(), L'B');
    EXPECT_TRUE(it.overline);
    EXPECT_EQ(it.nextChar(), 0);
    EXPECT_FALSE(it.underline);
    EXPECT_TRUE(it.atEnd);
}

TEST(KtTextIteratorTest, LengthLimitsTheWalkAndEscapesAtTheLimit)
{
    // The escape would run past the given length: it is read as plain characters.
    const wchar_t text[] = L"ab\\U+0041";
    // The five characters allowed are a, b, backslash, U and +, so the four hex digits lie beyond
    // the limit although the array does hold them. The position must stop exactly there.
    KtTextIterator it(text, 5, false, CPID_ANSI_1252, nullptr, nullptr);
    std::vector<wchar_t> got;
    for (wchar_t c = it.nextChar(); c != 0; c = it.nextChar())
        got.push_back(c);
    EXPECT_EQ(got, (TextIterChars{L'a', L'b', L'\\', L'U', L'+'}));
    EXPECT_EQ(it.position, text + 5);
}

TEST(KtTextIteratorTest, MultiByteEscape)
{
    // The digit after \M+ names the code page (5 is 936, see CodePageHelpers) and the four hex
    // digits are the double-byte code. Without a font that code comes back unchanged.
    KtTextIterator plain(L"\\M+5B0A1", -1, false, CPID_ANSI_1252, nullptr, nullptr);
    EXPECT_EQ(plain.nextChar(), static_cast<wchar_t>(0xB0A1));
    EXPECT_TRUE(plain.asianChar);
    EXPECT_TRUE(plain.atEnd);

    // A TrueType font takes the Unicode form; a code the code page lacks gives the backslash.
    KtTextIteratorFakeFont ttf(KtFont::kTrueType, {}, false);
    // Bytes B0 A1 in code page 936 are the character U+554A.
    EXPECT_EQ(textIterDecodeAll(L"\\M+5B0A1", &ttf), (TextIterChars{0x554A}));
    EXPECT_EQ(textIterDecodeAll(L"\\M+5FFFF", &ttf),
              (TextIterChars{L'\\', L'M', L'+', L'5', L'F', L'F', L'F', L'F'}));

    KtTextIteratorFakeBigFont big({0xB0A1});
    KtTextIterator withBig(L"\\m+1B0A1", -1, false, CPID_ANSI_1252, nullptr, &big);
    EXPECT_EQ(withBig.nextChar(), static_cast<wchar_t>(0xB0A1));
    EXPECT_TRUE(withBig.bigFontChar);
}

TEST(KtTextIteratorTest, BigFontJoinsTwoBytes)
{
    // The bytes arrive as two separate characters. 0xB0 is a lead byte, so it is joined with the
    // next one: 0xB0 * 256 + 0xA1 = 0xB0A1, which the font must hold.
    KtTextIteratorFakeBigFont big({0xB0A1});
    const wchar_t text[] = {0xB0, 0xA1, L'x', 0};
    KtTextIterator it(text, -1, false, CPID_ANSI_1252, nullptr, &big);
    EXPECT_EQ(it.nextChar(), static_cast<wchar_t>(0xB0A1));
    EXPECT_TRUE(it.bigFontChar);
    EXPECT_TRUE(it.asianChar);
    EXPECT_EQ(it.nextChar(), L'x');
    // The flag describes the character read last, so it has to be cleared again for x.
    EXPECT_FALSE(it.bigFontChar);

    // A Unicode character is found in the big font through the font's code page (Shift-JIS
    // from the drawing's code page here).
    KtTextIteratorFakeBigFont kana({0x82A0});
    const wchar_t hiragana[] = {0x3042, 0};
    KtTextIterator sjis(hiragana, -1, false, CPID_ANSI_932, nullptr, &kana);
    EXPECT_EQ(sjis.nextChar(), static_cast<wchar_t>(0x82A0));
    EXPECT_TRUE(sjis.bigFontChar);
    EXPECT_EQ(sjis.bigFontCodePage, CPID_ANSI_932);
}

TEST(KtTextIteratorTest, PlainCharactersAreClassified)
{
    const wchar_t text[] = {0x4E00, L',', L'a', 0};
    KtTextIterator it(text, -1, false, CPID_ANSI_1252, nullptr, nullptr);
    it.nextChar();
    EXPECT_TRUE(it.asianChar);
    it.nextChar();
    EXPECT_FALSE(it.asianChar);
    EXPECT_EQ(it.punctuationType, KtTextIterator::kNormal);
    it.nextChar();
    EXPECT_EQ(it.punctuationType, KtTextIterator::kNone);
    // The full-width forms are not Asian as a whole block: 0xFF01 counts, 0xFFE6 does not.
    EXPECT_TRUE(KtTextIterator::isAsianChar(0xFF01));
    EXPECT_FALSE(KtTextIterator::isAsianChar(0xFFE6));
}

TEST(KtTextIteratorTest, BreakSafelyCutsBoundedPieces)
{
    // Entry i of results and of lengths belongs to call i of breakSafely, so both lists must be
    // equally long.
    struct Row
    {
        std::wstring text;
        std::vector<int> results;
        std::vector<int> lengths;
    };

    // 248 letters and a seven-character escape: a cut at 250 would fall inside the escape, so the
    // first piece grows to 255 and leaves bc for the second.
    std::wstring straddle(248, L'a');
    straddle += L"\\U+0041bc";
    // A result of 3 means more text follows, 1 marks the last piece and 0 says nothing was left.
    // 600 characters give 250, 250 and 100; exactly 250 give 1 at once, with no empty piece after
    // it.
    const Row rows[] = {
            {std::wstring(600, L'x'), {3, 3, 1, 0}, {250, 250, 100, 0}},
            {std::wstring(250, L'x'), {1, 0}, {250, 0}},
            {L"x", {1, 0}, {1, 0}},
            {L"", {0}, {0}},
            {straddle, {3, 1, 0}, {255, 2, 0}},
    };
    for (const Row &row : rows) {
        KtTextIterator it(row.text.c_str(), -1, false, CPID_ANSI_1252, nullptr, nullptr);
        std::wstring joined;
        for (std::size_t i = 0; i < row.results.size(); ++i) {
            KtString piece;
            EXPECT_EQ(it.breakSafely(250, piece), row.results[i]) << i;
            EXPECT_EQ(static_cast<int>(std::wcslen(piece.kwszPtr())), row.lengths[i]) << i;
            joined += piece.kwszPtr();
        }
        // The pieces are raw text: joined, they give back the source with its escapes still
        // undecoded.
        EXPECT_EQ(joined, row.text);
    }
}

TEST(KtTextIteratorTest, ConvertToCodePage)
{
    struct Row
    {
        const wchar_t *text;
        code_page_id source;
        code_page_id target;
        std::string expected;
    };

    // A character the target page holds becomes its bytes, otherwise a \U+ escape. The source page
    // matters too: U+3042 goes to code page 932 as the bytes 82 A0 from a source of CPID_DOS932,
    // but as \M+1 with the same code in hex from a 1252 source.
    const Row rows[] = {
            {L"abc ~", CPID_ANSI_1252, CPID_ANSI_932, "abc ~"},
            {L"\x00E9", CPID_ANSI_1252, CPID_ANSI_1252, "\xE9"},
            {L"\x00E9", CPID_ANSI_1252, CPID_ANSI_1251, "\\U+00E9"},
            {L"\x3042", CPID_ANSI_1252, CPID_ANSI_932, "\\M+182A0"},
            {L"\x3042", CPID_DOS932, CPID_ANSI_932, "\x82\xA0"},
            {L"\xAC00", CPID_ANSI_1252, CPID_ANSI_932, "\\U+AC00"},
            {L"\xE000", CPID_ANSI_1252, CPID_ANSI_1252, "\\U+E000"},
    };
    for (const Row &row : rows) {
        KtTextIterator it(row.text, -1, true, row.source, nullptr, nullptr);
        const PvStringA out = it.convertToCodePage(row.target, CPID_UNDEFINED);
        EXPECT_EQ(std::string(out.c_str()), row.expected) << std::wstring(row.text);
        // The conversion has to use up the whole text and leave the position on the terminator.
        EXPECT_EQ(*it.position, 0);
    }
}

TEST(KtTextIteratorTest, CodePageHelpers)
{
    EXPECT_EQ(mapCodepage('1'), CPID_ANSI_932);
    EXPECT_EQ(mapCodepage('5'), CPID_ANSI_936);
    EXPECT_EQ(mapCodepage('9'), CPID_UNDEFINED);
    // Walks through every code page id, so a new id also has to be sorted into the list below if
    // it is multi-byte. Both functions must give the same answer.
    for (int cp = 0; cp < CPID_COUNT; ++cp) {
        const bool multi =
                cp == 22 || cp == 24 || cp == 25 || cp == 26 || cp == 31 || (cp >= 38 && cp <= 42);
        EXPECT_EQ(IsMultiByteCodePage(static_cast<code_page_id>(cp)), multi) << cp;
        EXPECT_EQ(isAsianCodepage(static_cast<code_page_id>(cp)), multi) << cp;
    }
}

TEST(KtTextIteratorTest, GetTextAsDByteStartsAtTheCurrentCharacter)
{
    KtTextIterator it(L"a%%db", -1, false, CPID_ANSI_1252, nullptr, nullptr);
    PvVector<wchar_t> out;
    it.getTextAsDByte(out);
    // The length is asserted first because out[1] is read next. Five source characters become
    // three, as %%d is one.
    ASSERT_EQ(out.length(), 3);
    EXPECT_EQ(out[1], static_cast<wchar_t>(0x00B0));
    EXPECT_TRUE(it.atEnd);
}
