// The RTF tokeniser and decoder: the events a text gives, its colour and font tables, keyword
// lookup, and damaged or hostile input; plus the replay of the fuzz harness's seeds.
#include "KtDbRtfReader.h"

#include "PvDbRtfFuzzDriver.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using PvDbRtfFuzz::RecordingDecoder;

namespace {

struct RtfReaderEventCase
{
    const wchar_t *input;
    Tavo::ErrorStatus status;
    const wchar_t *events; // body characters, and "<p:v>" for each property change
};

std::string rtfReaderNarrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(char(c));
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\x%X", unsigned(c));
            out += buffer;
        }
    }
    return out;
}

} // namespace

TEST(KtDbRtfReader, TextGivesItsEvents)
{
    const RtfReaderEventCase cases[] = {
            // Groups restore what they changed, in property order.
            {L"{\\b x}y", Tavo::eOk, L"<0:1>x<0:0>y"},
            {L"{\\b\\i x}y", Tavo::eOk, L"<0:1><1:1>x<0:0><1:0>y"},
            {L"\\b x\\b0 y\\b0 z", Tavo::eOk, L"<0:1>x<0:0>yz"},
            {L"\\ul a\\ul0 b\\ul c\\ulnone d\\uldb e", Tavo::eOk, L"<2:1>a<2:0>b<2:1>c<2:0>de"},
            {L"\\listtext0 x", Tavo::eOk, L"<15:1>x"},
            {L"\\fs x", Tavo::eOk, L"<6:0>x"},
            {L"\\fs24\\plain x", Tavo::eOk, L"<6:24><6:12>x"},
            {L"\\sb120\\qc\\li-30\\pard x", Tavo::eOk, L"<11:120><10:2><7:-30><7:0><10:0>x"},
            {L"\\strike\\cf2\\f3\\f3\\ri4\\fi5\\sa6\\sl7\\slmult1 x", Tavo::eOk,
             L"<3:1><4:2><5:3><8:4><9:5><12:6><13:7><14:1>x"},
            // Character keywords, escapes and control characters of the source.
            {L"\\'e9\\'4A", Tavo::eOk, L"\xE9J"},
            {L"\\u8220?x", Tavo::eOk, L"\x201Cx"},
            {L"\\u-3913?x", Tavo::eOk, L"\xF0B7x"},
            {L"\\\\\\{\\}\\tab\\ldblquote\\rdblquote\\par", Tavo::eOk, L"\\{}\t\x201C\x201D\n"},
            {L"a\r\nb\tc", Tavo::eOk, L"ab\tc"},
            {L"\\par\r\nx \\b  y", Tavo::eOk, L"\nx <0:1> y"},
            // Destinations.
            {L"{\\*\\unknownword text}x", Tavo::eOk, L"x"},
            {L"{\\unknownword text}", Tavo::eOk, L"text"},
            {L"{\\*\\par x}", Tavo::eOk, L"\nx"},
            {L"{\\pict \\par{\\b y}}x", Tavo::eOk, L"x"},
            {L"{\\info{\\title T}}{\\stylesheet{\\b S;}}x", Tavo::eOk, L"x"},
            {L"\\bin3 {}\\x", Tavo::eOk, L"{}\\x"},
            {L"{\\pict\\bin2 }{}x", Tavo::eOk, L"x"},
            // A "\bin0" carries no data, so the brace after it opens a group.
            {L"\\bin0 {x}", Tavo::eOk, L"x"},
            // NUL from an escape would cut the text short: it is dropped.
            {L"a\\'00b\\u0?c", Tavo::eOk, L"abc"},
            // Parameters beyond 32 bits stick at the bounds.
            {L"\\fs99999999999999999999 x", Tavo::eOk, L"<6:2147483647>x"},
            {L"\\fs-99999999999999999999 x", Tavo::eOk, L"<6:-2147483648>x"},
            {L"\\u99999999999?x\\u-99999?y", Tavo::eOk, L"\xFFFDx\xFFFDy"},
            // Damaged input.
            {L"\\'4g", Tavo::eInvalidIndex, L""},
            {L"{\\'zz}", Tavo::eInvalidIndex, L""},
            {L"ab\\'", Tavo::eOk, L"ab"},
            {L"x\\", Tavo::eEndOfFile, L"x"},
            {L"\\b-", Tavo::eEndOfFile, L""},
            {L"\\b-x", Tavo::eOk, L"<0:1>x"},
            {L"{x", Tavo::eOutOfRange, L"x"},
            {L"x}", Tavo::eOutOfRange, L"x"},
            {L"}{x}", Tavo::eOutOfRange, L"x"},
            {L"", Tavo::eOk, L""},
    };
    for (const RtfReaderEventCase &c : cases) {
        SCOPED_TRACE(rtfReaderNarrow(c.input));
        RecordingDecoder decoder;
        EXPECT_EQ(int(decoder.parse(c.input)), int(c.status));
        EXPECT_EQ(rtfReaderNarrow(decoder.log), rtfReaderNarrow(c.events));
    }
    RecordingDecoder decoder;
    EXPECT_EQ(decoder.parse(nullptr), Tavo::eOk);
    EXPECT_TRUE(decoder.log.empty());
}

// wchar_t holds any code point: surrogate pairs, whether written as two Unicode escapes or given
// as units of the text, become one character; a half alone becomes U+FFFD; nothing is read past
// the terminating NUL.
TEST(KtDbRtfReader, SurrogatesJoinAndLoneHalvesAreReplaced)
{
    const struct
    {
        std::wstring input;
        std::wstring events;
    } cases[] = {
            {L"\\u-10179?\\u-8704?x", std::wstring(1, wchar_t(0x1F600)) + L"x"},
            {L"\\u55357?\\u56832?", std::wstring(1, wchar_t(0x1F600))},
            {L"\\u55357?x", L"\xFFFDx"},
            {L"{\\u55357?}x", L"\xFFFDx"},
            {L"\\u55357?\\b x", L"\xFFFD<0:1>x"},
            {L"\\u55357?\\u55357?\\u56832?", L"\xFFFD" + std::wstring(1, wchar_t(0x1F600))},
            {L"\\u56832?x", L"\xFFFDx"},
            {L"\\u55357?", L"\xFFFD"},
            {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00), L'x'},
             std::wstring{wchar_t(0x1F600), L'x'}},
            {std::wstring{wchar_t(0xDE00), L'x'}, L"\xFFFDx"},
            {std::wstring{L'a', wchar_t(0xD83D), L'\0', L'b', L'}'}, L"a\xFFFD"},
            {std::wstring{L'\\', wchar_t(0xD83D), wchar_t(0xDE00), L'x'}, L"x"},
            {std::wstring{L'\\', L'b', wchar_t(0xD83D), L'\0', L'z'}, L"<0:1>\xFFFD"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(rtfReaderNarrow(c.input));
        RecordingDecoder decoder;
        EXPECT_EQ(decoder.parse(c.input.c_str()), Tavo::eOk);
        EXPECT_EQ(rtfReaderNarrow(decoder.log), rtfReaderNarrow(c.events));
    }
}

TEST(KtDbRtfReader, ColourTableHoldsItsEntriesOnly)
{
    RecordingDecoder decoder;
    // "cf" and "b" in the table and "red" in body text have no field in their target.
    ASSERT_EQ(decoder.parse(L"{\\colortbl;\\red255\\green0\\blue0\\cf3\\b;\\blue300\\green7;}"
                            L"\\red9 x\\cf1 y"),
              Tavo::eOk);
    EXPECT_EQ(rtfReaderNarrow(decoder.log), "x<4:1>y");
    // Each ";" opens the entry that the components after it fill.
    ASSERT_EQ(decoder.m_colorTable.length(), 4);
    const int expected[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 7, 300 & 0xFF}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(decoder.m_colorTable[i].m_redComponent, expected[i][0]);
        EXPECT_EQ(decoder.m_colorTable[i].m_greenComponent, expected[i][1]);
        EXPECT_EQ(decoder.m_colorTable[i].m_blueComponent, expected[i][2]);
    }
}

TEST(KtDbRtfReader, FontTableAndDefaultFont)
{
    RecordingDecoder decoder;
    ASSERT_EQ(decoder.parse(L"{\\rtf1\\ansi\\ansicpg1252\\deff0"
                            L"{\\fonttbl{\\f0\\fswiss\\fprq2\\b\\cf2 Sans;}"
                            L"{\\f1\\froman\\fcharset0 Ser\\'e9if;}}"
                            L"\\fcharset5\\fprq3 x{\\f1 y}z\\f1\\plain w}"),
              Tavo::eOk);
    // The table's end gives the open groups font 0 without a notice; "plain" restores it.
    EXPECT_EQ(rtfReaderNarrow(decoder.log), "x<5:1>y<5:0>z<5:1><5:0>w");
    EXPECT_EQ(decoder.fontOfChar, (std::vector<int>{0, 1, 0, 0}));
    ASSERT_EQ(decoder.m_fontTable.length(), 2);
    const auto &sans = decoder.m_fontTable[0];
    EXPECT_EQ(sans.m_nFontNum, 0);
    EXPECT_EQ(sans.m_nCharset, 1);
    EXPECT_EQ(sans.m_fontFamily, 2);
    EXPECT_EQ(sans.m_nPitch, 2);
    EXPECT_STREQ(sans.m_fontName.kwszPtr(), L"Sans");
    const auto &serif = decoder.m_fontTable[1];
    EXPECT_EQ(serif.m_nFontNum, 1);
    EXPECT_EQ(serif.m_nCharset, 0);
    EXPECT_EQ(serif.m_fontFamily, 1);
    EXPECT_EQ(serif.m_nPitch, 0);
    EXPECT_STREQ(serif.m_fontName.kwszPtr(), L"Ser\xE9if");
    // A font name before any font entry is dropped; "deff" given before any entry takes effect
    // where the table ends.
    RecordingDecoder early;
    ASSERT_EQ(early.parse(L"\\deff4{\\fonttbl Lost;}x"), Tavo::eOk);
    EXPECT_EQ(early.m_fontTable.length(), 0);
    EXPECT_EQ(early.fontOfChar, (std::vector<int>{4}));
}

TEST(KtDbRtfReader, EveryKeywordIsFoundAtItsIndex)
{
    RecordingDecoder decoder;
    ASSERT_EQ(KtDbRtfDecoder::s_nKwdActions, 80);
    for (int i = 0; i < KtDbRtfDecoder::s_nKwdActions; ++i) {
        const wchar_t *keyword = KtDbRtfDecoder::s_KwdActionsTable[i].m_szKeyword;
        SCOPED_TRACE(rtfReaderNarrow(keyword));
        EXPECT_EQ(decoder.searchTag(KtString(keyword)), i);
        EXPECT_EQ(decoder.searchTag(KtString(std::wstring(keyword).append(L"z").c_str())), 80);
    }

    const struct
    {
        const wchar_t *keyword;
        int index;
    } fixed[] = {{L"b", 0},     {L"qj", 11},      {L"par", 12},      {L"'", 18},
                 {L"\\", 21},   {L"u", 22},       {L"listtext", 32}, {L"fonttbl", 37},
                 {L"fprq", 47}, {L"ansicpg", 49}, {L"author", 50},   {L"pict", 70},
                 {L"xe", 79}};

    for (const auto &f : fixed)
        EXPECT_EQ(decoder.searchTag(KtString(f.keyword)), f.index) << rtfReaderNarrow(f.keyword);
    for (const wchar_t *unknown : {L"", L"B", L"Par", L"a", L"zzz", L"uc", L"rtf"})
        EXPECT_EQ(decoder.searchTag(KtString(unknown)), 80) << rtfReaderNarrow(unknown);
}

// Deep nesting and long runs cost neither stack nor quadratic time.
TEST(KtDbRtfReader, DeepNestingIsReadAndFreed)
{
    constexpr int kDepth = 200000;
    std::wstring text(kDepth, L'{');
    text += L"\\b x";
    text += std::wstring(kDepth, L'}');
    RecordingDecoder decoder;
    EXPECT_EQ(decoder.parse(text.c_str()), Tavo::eOk);
    EXPECT_EQ(rtfReaderNarrow(decoder.log), "<0:1>x<0:0>");
    RecordingDecoder unclosed;
    EXPECT_EQ(unclosed.parse(std::wstring(kDepth, L'{').c_str()), Tavo::eOutOfRange);
}

TEST(PvDbRtfFuzz, ReplaysSeeds)
{
    const std::filesystem::path dir =
            std::filesystem::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus" / "rtf";
    std::vector<std::string> inputs;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_GE(inputs.size(), 5u);
    // Escapes and surrogate halves cut by the end, in both forms.
    for (const char *tail : {"\\", "\\b-", "\\'4", "\\u-10179", "{\\*\\x"})
        inputs.push_back(std::string("\0", 1) + tail);
    inputs.push_back(std::string("\x01\x3D\xD8", 3));
    inputs.push_back(std::string("\x01\x00\xDE\x5C\x00", 5));
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input.size());
        PvDbRtfFuzz::run(reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
    }
}
