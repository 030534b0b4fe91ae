/*
 * Checks conversion between wide characters, UTF-8 and code pages with their escapes, the
 * character-set and big-font lookups, and the buffer-based conversions of PvCharOp. Small helpers
 * let a converter fill a PvVector and strip its closing zero through textOf, so the cases compare
 * plain strings. The big-font tests share two globals, the user's font map and its loaded flag,
 * and a fixture clears both around each test so that their order does not matter.
 */
#include "PvCharMapper.h"

#include "PvCharOp.h"
#include "PvCrtShims.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The contents of a converted vector: everything before its final zero element, which must be
// there.
template <typename T> std::basic_string<T> textOf(const PvVector<T> &v)
{
    // The length counts the closing zero as well, so a converted empty text has length 1 and a
    // length of 0 means that nothing was written.
    const int n = v.length();
    EXPECT_GE(n, 1);
    if (n < 1)
        return {};
    EXPECT_EQ(v[n - 1], T(0)) << "missing zero element";
    return std::basic_string<T>(&v[0], static_cast<std::size_t>(n - 1));
}

// A length of 0 means the whole text for this converter, while the helpers below pass -1 for that.
// Swapping the conventions would turn a full conversion into an empty one.
std::wstring fromUtf8(const std::string &bytes, int length = 0)
{
    PvVector<wchar_t> out;
    PvCharMapper::utf8ToUnicode(bytes.c_str(), length, out);
    return textOf(out);
}

std::string toUtf8(const std::wstring &text, int length = -1)
{
    PvVector<char> out;
    PvCharMapper::unicodeToUtf8(text.c_str(), length, out);
    return textOf(out);
}

std::wstring fromCodePage(const std::string &bytes, int length = -1)
{
    PvVector<wchar_t> out;
    PvCharMapper::multiByteToWideChar(CPID_ANSI_1252, bytes.c_str(), length, out);
    return textOf(out);
}

std::string toCodePage(const std::wstring &text, int length = -1)
{
    PvVector<char> out;
    PvCharMapper::wideCharToMultiByte(CPID_ANSI_1252, text.c_str(), length, out);
    return textOf(out);
}

TEST(PvCharMapper, Utf8ToUnicode)
{
    // A sequence cut off by the length falls back to a shorter reading. E4 alone stands for
    // U+00E4. F0 9F 98 is read as a three-byte sequence: the lead gives 0, 9F gives 0x1F << 6 =
    // 0x7C0, and 98 adds 0x18, which makes U+07D8.
    const struct
    {
        const char *name;
        std::string bytes;
        int length;
        std::wstring expected;
    } cases[] = {
            {"ascii", "abc", 0, L"abc"},
            {"two bytes", "\xC3\xA9", 0, L"\u00E9"},
            {"three bytes", "\xE4\xB8\xAD", 0, L"\u4E2D"},
            {"four bytes", "a\xF0\x9F\x98\x80z", 0, L"a\U0001F600z"},
            {"highest code point", "\xF4\x8F\xBF\xBF", 0, L"\U0010FFFF"},
            {"lone byte stands for itself", "\xE9", 0, L"\u00E9"},
            {"length stops reading", "abc", 2, L"ab"},
            {"no sequence read past the length", "\xE4\xB8\xAD", 1, L"\u00E4"},
            {"four-byte lead cut by the length", "\xF0\x9F\x98\x80", 3, L"\u07D8"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8(c.bytes, c.length), c.expected);
    }
    // A zero byte ends the text even within the length.
    PvVector<wchar_t> out;
    PvCharMapper::utf8ToUnicode("ab\0cd", 5, out);
    EXPECT_EQ(textOf(out), L"ab");
}

TEST(PvCharMapper, UnicodeToUtf8)
{
    EXPECT_EQ(toUtf8(L"a\u00E9\u4E2D\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf8(L"abc", 2), "ab");
    // 0x110000 is one past the last code point, so the converter drops it and carries on with the
    // b.
    const wchar_t beyondUnicode[] = {L'a', static_cast<wchar_t>(0x110000), L'b', 0};
    EXPECT_EQ(toUtf8(beyondUnicode), "ab");

    // Every scalar value survives the round trip, the boundaries of each length included.
    for (wchar_t ch : {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) {
        SCOPED_TRACE(ch);
        const std::wstring text(1, ch);
        // The values sit on both sides of each step in length: 0x7F takes one byte and 0x80 two,
        // 0x7FF two and 0x800 three, 0xFFFF three and 0x10000 four.
        EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    }

    // Empty input leaves the caller's vector as it was.
    PvVector<char> out;
    out.push_back('x');
    // A null text counts as empty whatever the length says. A length of 0 is empty too in this
    // direction, unlike in utf8ToUnicode.
    PvCharMapper::unicodeToUtf8(nullptr, 3, out);
    PvCharMapper::unicodeToUtf8(L"abc", 0, out);
    ASSERT_EQ(out.length(), 1);
    EXPECT_EQ(out[0], 'x');
}

TEST(PvCharMapper, MultiByteToWideCharDecodesEscapes)
{
    // An escape that cannot be decoded in full stays in the text as it is. In \M+18140 the 1
    // selects the code page and 8140 is the code in it. Two surrogate escapes join into one
    // character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Such a pair takes 14 bytes, so a length
    // of 13 loses the last digit and leaves the high surrogate alone.
    const struct
    {
        const char *name;
        std::string bytes;
        int length;
        std::wstring expected;
    } cases[] = {
            {"unicode escape, lower case", "\\u+00e9", -1, L"\u00E9"},
            {"bad hex digit", "\\U+12G4", -1, L"\\U+12G4"},
            {"mif escape of ascii", "x\\M+10041y", -1, L"xAy"},
            {"mif escape of a double-byte code", "\\M+18140", -1, L"\u3000"},
            {"mif code its code page lacks", "\\M+1FFFF", -1, L"\\M+1FFFF"},
            {"mif code page digit above 5", "\\M+61234", -1, L"\\M+61234"},
            {"high byte in the code page", "\xE9\x80", -1, L"\u00E9\u20AC"},
            {"hole of the code page stands for itself", "\x81", -1, L"\u0081"},
            {"surrogate pair of escapes", "\\U+D83D\\U+DE00!", -1, L"\U0001F600!"},
            {"lone high surrogate", "\\U+D83Dx", -1, std::wstring{0xD83D, L'x'}},
            {"escape cut by the length", "\\U+0041", 6, L"\\U+004"},
            {"pair cut by the length", "\\U+D83D\\U+DE00", 13, std::wstring{0xD83D} + L"\\U+DE0"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromCodePage(c.bytes, c.length), c.expected);
    }
}

TEST(PvCharMapper, WideCharToMultiByteWritesEscapes)
{
    // A character in the code page becomes its byte, and one outside it becomes an escape of four
    // hex digits, or two of them above U+FFFF. Values that are no characters at all become
    // \U+FFFD. The unit of -1 guards the quick path for ASCII: a signed comparison with 0x80 alone
    // would let it through.
    const struct
    {
        const char *name;
        std::wstring text;
        std::string expected;
    } cases[] = {
            {"ascii", L"abc", "abc"},
            {"in the code page", L"a\u00E9\u20AC", "a\xE9\x80"},
            {"ideograph", L"\u4E2D", "\\U+4E2D"},
            {"above U+FFFF as a surrogate pair", L"\U0001F600", "\\U+D83D\\U+DE00"},
            {"escapes kept as they are", L"\\u+00e9\\M+18140", "\\u+00e9\\M+18140"},
            {"malformed escape is text", L"\\U+12G4", "\\U+12G4"},
            {"no character", std::wstring{static_cast<wchar_t>(0x110000)}, "\\U+FFFD"},
            {"ascii around an escape", L"ab\\U+00e9cd", "ab\\U+00e9cd"},
            {"ascii around a lone backslash", L"ab\u00E9c\\d\\",
             "ab\xE9"
             "c\\d\\"},
            {"negative unit is no ascii", std::wstring{L'a', static_cast<wchar_t>(-1), L'b'},
             "a\\U+FFFDb"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCodePage(c.text), c.expected);
    }
    // The length counts wide characters, so the accented letter and the b are taken. The expected
    // literal is split because b is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(toCodePage(L"\u00E9bc", 2), "\xE9"
                                          "b");
    EXPECT_EQ(toCodePage(L"abcdef", 3), "abc");

    // The result replaces what the vector held, and a vector sharing its block keeps it.
    PvVector<char> out;
    PvCharMapper::wideCharToMultiByte(CPID_ANSI_1252, L"first text", -1, out);
    const PvVector<char> shared(out);
    PvCharMapper::wideCharToMultiByte(CPID_ANSI_1252, L"xy", -1, out);
    EXPECT_EQ(textOf(out), "xy");
    EXPECT_EQ(textOf(shared), "first text");

    const std::wstring mixed = L"x\u00E9\U0001F600\U0010FFFF\u4E2Dy";
    // The accented letter travels as one byte and the other non-ASCII characters as escapes, yet
    // reading them back must give the same text.
    EXPECT_EQ(fromCodePage(toCodePage(mixed)), mixed);
}

// Code-page text of the older drawing formats reads and writes through the drawing's code page;
// characters it lacks keep their escapes, and ids without a Windows code page keep bytes as
// code points.
TEST(PvCharMapper, TextFollowsTheCodePage)
{
    // Each row is checked in both directions, so its bytes must be exactly what the writer
    // produces. With 1251, for example, U+0410 is the byte C0, while U+4F60 is missing from that
    // page and has to appear as an escape.
    const struct
    {
        const char *name;
        code_page_id id;
        std::string bytes;
        std::wstring text;
    } cases[] = {
            {"latin", CPID_ANSI_1252, "\xE9\x80", L"\u00E9\u20AC"},
            {"latin under its iso name", CPID_8859_1, "\xE9", L"\u00E9"},
            {"cyrillic", CPID_ANSI_1251, "\xC0", L"\u0410"},
            {"chinese", CPID_ANSI_936, "\xC4\xE3", L"\u4F60"},
            {"chinese under its old name", CPID_GB2312, "x\xC4\xE3y", L"x\u4F60y"},
            {"japanese", CPID_ANSI_932, "\x82\xA0\xB1", L"\u3042\uFF71"},
            {"korean", CPID_ANSI_949, "\xB0\xA1", L"\uAC00"},
            {"traditional chinese", CPID_ANSI_950, "\xA4\xA4", L"\u4E2D"},
            {"missing character escaped", CPID_ANSI_1251, "\xC0\\U+4F60", L"\u0410\u4F60"},
            {"no code page", CPID_UNDEFINED, "\\U+00E9", L"\u00E9"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvVector<wchar_t> wide;
        PvCharMapper::multiByteToWideChar(c.id, c.bytes.c_str(), -1, wide);
        EXPECT_EQ(textOf(wide), c.text);
        PvVector<char> bytes;
        PvCharMapper::wideCharToMultiByte(c.id, c.text.c_str(), -1, bytes);
        EXPECT_EQ(textOf(bytes), c.bytes);
    }

    // A lead byte cut off by the length or the end reads as itself and is not swallowed.
    PvVector<wchar_t> wide;
    // The length of 1 separates the lead byte C4 from its trail byte E3, so no pair can be formed.
    PvCharMapper::multiByteToWideChar(CPID_ANSI_936, "\xC4\xE3", 1, wide);
    EXPECT_EQ(textOf(wide), std::wstring(1, 0xC4));
}

TEST(PvCharMapper, SingleUtf8CharacterLeavesLocaleAlone)
{
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the conversions run.
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    PvVector<wchar_t> out;
    // An element already present shows that this overload appends and does not replace.
    out.push_back(L'>');

    // Each input adds exactly one character. Two letters, an invalid byte and an empty text each
    // add a question mark, because they do not form a single UTF-8 character. The last row has
    // length 0 and is still decoded, so its length is taken from the terminator.
    const struct
    {
        const char *bytes;
        int length;
    } inputs[] = {
            {"\xC3\xA9", 2}, {"\xF0\x9F\x98\x80", 4}, {"ab", 2}, {"\xFF", 1},
            {"", 0},         {"\xE4\xB8\xAD", 0},
    };

    for (const auto &in : inputs)
        PvCharMapper::multiByteToWideChar(CPID_UTF8, 0, in.bytes, in.length, out);
    // One element was there before and six inputs follow, which makes 7.
    ASSERT_EQ(out.length(), 7); // appended one at a time, no zero element
    EXPECT_EQ(std::wstring(&out[0], 7), L">\u00E9\U0001F600??\?\u4E2D");
    EXPECT_EQ(localeBefore, std::setlocale(LC_ALL, nullptr));

    // Other ids convert the whole text.
    PvVector<wchar_t> whole;
    PvCharMapper::multiByteToWideChar(CPID_ANSI_1252, 0, "a\\U+00E9", -1, whole);
    EXPECT_EQ(textOf(whole), L"a\u00E9");
}

TEST(PvCharMapper, SingleCharacterQueries)
{
    unsigned short code = 0;
    wchar_t ch = 0;
    EXPECT_TRUE(PvCharMapper::unicodeToCodepage(L'A', CPID_ANSI_932, code));
    EXPECT_EQ(code, 0x41);
    EXPECT_TRUE(PvCharMapper::unicodeToCodepage(0xE9, CPID_ANSI_1252, code));
    EXPECT_EQ(code, 0xE9);
    EXPECT_TRUE(PvCharMapper::unicodeToCodepage(0x4F60, CPID_ANSI_936, code));
    // A double-byte code carries the lead byte in its high half: C4 and E3 give 0xC4E3.
    EXPECT_EQ(code, 0xC4E3);
    // The marker shows that a failed lookup leaves the output argument untouched.
    code = 7;
    EXPECT_FALSE(PvCharMapper::unicodeToCodepage(0x4E2D, CPID_ANSI_1252, code));
    EXPECT_FALSE(PvCharMapper::unicodeToCodepage(0xE9, CPID_UNDEFINED, code));
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(PvCharMapper::codepageToUnicode(0x7F, CPID_ANSI_1252, ch));
    EXPECT_EQ(ch, 0x7F);
    EXPECT_TRUE(PvCharMapper::codepageToUnicode(0x80, 0, CPID_ANSI_1252, ch));
    EXPECT_EQ(ch, 0x20AC);
    EXPECT_TRUE(PvCharMapper::codepageToUnicode(0xC0, CPID_ANSI_1251, ch));
    EXPECT_EQ(ch, 0x410);
    ch = 0;
    EXPECT_FALSE(PvCharMapper::codepageToUnicode(0x81, CPID_ANSI_1252, ch)); // a hole
    EXPECT_FALSE(PvCharMapper::codepageToUnicode(0x81, CPID_ANSI_932, ch));  // a lead byte alone
    EXPECT_EQ(ch, 0);
    EXPECT_TRUE(PvCharMapper::isLeadByte(0x81, CPID_ANSI_932));
    EXPECT_TRUE(PvCharMapper::isLeadByte(0xC4, CPID_GB2312));
    EXPECT_FALSE(PvCharMapper::isLeadByte(0xA1, CPID_ANSI_932)); // half-width katakana
    EXPECT_FALSE(PvCharMapper::isLeadByte(0x81, CPID_ANSI_1252));

    EXPECT_EQ(PvCharMapper::getCodepageByCharset(2), CPID_ANSI_1252);
    EXPECT_EQ(PvCharMapper::getCodepageByCharset(134), CPID_ANSI_936);
    EXPECT_EQ(PvCharMapper::getCodepageByCharset(130), CPID_UNDEFINED);
    EXPECT_EQ(PvCharMapper::getCharSetByCodepageId(CPID_ANSI_1250), 238);
    EXPECT_EQ(PvCharMapper::getCharSetByCodepageId(CPID_ANSI_1258), 163);
    // The older name gives 1 although CPID_ANSI_936, which reads the same text, maps back to 134.
    // The lookup goes by the id and not by the code page behind it.
    EXPECT_EQ(PvCharMapper::getCharSetByCodepageId(CPID_GB2312), 1);
    EXPECT_EQ(PvCharMapper::getCharSetByCodepageId(CPID_UTF8), 1);
    // Each set with an id maps back to itself.
    for (int charSet : {0, 128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238}) {
        SCOPED_TRACE(charSet);
        EXPECT_EQ(PvCharMapper::getCharSetByCodepageId(PvCharMapper::getCodepageByCharset(charSet)),
                  charSet);
    }
}

TEST(PvCharMapper, Checksums)
{
    const char bytes[] = {1, 2, 3};
    // Each unit is multiplied by its position counted from 1: 1 * 1 + 2 * 2 + 3 * 3 = 14. Bytes
    // are taken as signed, which makes the FF in the next check count as -1.
    EXPECT_DOUBLE_EQ(PvCharMapper::getCheckSumAnsi(bytes, 3), 14.0);
    EXPECT_DOUBLE_EQ(PvCharMapper::getCheckSumAnsi("\xFF", 1), -1.0);
    EXPECT_DOUBLE_EQ(PvCharMapper::getCheckSumAnsi(bytes, 0), 0.0);
    EXPECT_DOUBLE_EQ(PvCharMapper::getCheckSumUnicode(L"abc", 3), 97 + 2 * 98 + 3 * 99);
    // A negative length sums nothing here; it does not stand for the whole text as it does in the
    // converters.
    EXPECT_DOUBLE_EQ(PvCharMapper::getCheckSumUnicode(L"abc", -1), 0.0);
    // Products past 32 bits wrap as they always have: 2 * 0x7FFFFFFF reads as -2.
    const wchar_t big[] = {0x7FFFFFFF, 0x7FFFFFFF};
    EXPECT_DOUBLE_EQ(PvCharMapper::getCheckSumUnicode(big, 2), 2147483647.0 - 2.0);
}

TEST(PvCharConverter, ParseMIFString)
{
    unsigned short code = 0;
    code_page_id id = CPID_UNDEFINED;
    // The letter may be in either case, one digit picks the code page, and exactly four hex digits
    // follow. Whatever comes after them is ignored, so the parser can run in the middle of a text.
    ASSERT_TRUE(PvCharConverter::parseMIFString("\\m+5abcdtail", code, id));
    EXPECT_EQ(code, 0xABCD);
    EXPECT_EQ(id, CPID_ANSI_936);
    ASSERT_TRUE(PvCharConverter::parseMIFString("\\M+00041", code, id));
    EXPECT_EQ(id, CPID_ANSI_1200); // the system code page, 0 here
    EXPECT_FALSE(PvCharConverter::parseMIFString("\\M+61234", code, id));
    // Three hex digits are one too few, so the sequence is refused.
    EXPECT_FALSE(PvCharConverter::parseMIFString("\\M+1004", code, id));
    EXPECT_FALSE(PvCharConverter::parseMIFString(nullptr, code, id));
}

// Stands in for the font layer's reader.
class FakeBigfontReader : public CReadUserDefBigfontIni
{
public:
    // Decides whether findFile reports a file; the counters next to it show how often the mapper
    // came back to the reader.
    bool found = false;
    int findCalls = 0;
    int readCalls = 0;
    std::wstring readPath;

    void ReadBigfontIni(const wchar_t *path, std::map<std::wstring, int> &fontMap) override
    {
        ++readCalls;
        readPath = path;
        // The key is in mixed case on purpose: the lookups spell the name differently and must
        // still find it.
        fontMap[L"MyFont.shx"] = 3;
    }

    bool findFile(wchar_t *buffer, int bufferSize, const wchar_t *fileName) override
    {
        ++findCalls;
        EXPECT_EQ(std::wstring(fileName), L"BIGFONT.INI");
        EXPECT_EQ(bufferSize, 1024);
        if (found)
            std::wcsncpy(buffer, L"/support/BIGFONT.INI", static_cast<std::size_t>(bufferSize));
        return found;
    }
};

// Gives each big-font test an empty user list that counts as not loaded. Without this, a test
// could find fonts read by an earlier one, or skip the loading it means to observe.
class PvCharMapperBigFont : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }

    void TearDown() override { reset(); }

    static void reset()
    {
        g_mapCP2Bigfont.clear();
        g_bUserBigfontLoaded = false;
    }
};

TEST_F(PvCharMapperBigFont, BuiltInList)
{
    // The folder is dropped, a missing extension is supplied and case is ignored, so this name
    // matches the same entry as gbcbig.shx.
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"fonts/GBCBIG", nullptr), CPID_ANSI_936);
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"chineset.shx", nullptr), CPID_ANSI_950);
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"WHGTXT.SHX", nullptr), CPID_ANSI_949);
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"unlisted", nullptr), CPID_UNDEFINED);
    EXPECT_EQ(PvCharMapper::getCpByBigFont(nullptr, nullptr), CPID_UNDEFINED);
    // This member returns a small index in place of the id: 5 here, where getCpByBigFont gives
    // CPID_ANSI_936. An unmatched name gives 0.
    EXPECT_EQ(PvCharMapper::getCpIndexByBigFont(L"gbcbig.shx", nullptr), 5);
    EXPECT_EQ(PvCharMapper::getCpIndexByBigFont(L"fonts/gbcbig.shx", nullptr), 0); // name as given
}

TEST_F(PvCharMapperBigFont, UserListLoadedOnceThroughReader)
{
    FakeBigfontReader reader;
    // Not found: asked again on the next call.
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"myfont", &reader), CPID_UNDEFINED);
    // A failed search must not set the loaded flag, or a file that turns up later would not be
    // read.
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"myfont", &reader), CPID_UNDEFINED);
    EXPECT_EQ(reader.findCalls, 2);
    EXPECT_EQ(reader.readCalls, 0);

    reader.found = true;
    // The name is reduced to myfont.shx and matched without regard to case. The reader stored
    // index 3 for it, which stands for CPID_ANSI_949.
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"fonts/MYFONT", &reader), CPID_ANSI_949);
    EXPECT_EQ(reader.readPath, L"/support/BIGFONT.INI");
    EXPECT_EQ(PvCharMapper::getCpIndexByBigFont(L"myfont.SHX", &reader), 3);
    // Once the list is loaded, no reader is needed to search it.
    EXPECT_EQ(PvCharMapper::findCodepageByBigfontInUserDefined(L"myfont.shx", nullptr), 3);
    // Two failed searches and one successful one make 3. The lookups after that were answered from
    // the loaded map.
    EXPECT_EQ(reader.findCalls, 3);
    EXPECT_EQ(reader.readCalls, 1);
    // The built-in list comes first.
    EXPECT_EQ(PvCharMapper::getCpByBigFont(L"bigfont", &reader), CPID_ANSI_932);
}

TEST_F(PvCharMapperBigFont, ReadBigfontIni)
{
    const std::wstring path = pvWiden(pvTestDataPath("BIGFONT.INI"));
    std::map<std::wstring, int> fontMap;
    ASSERT_TRUE(PvCharMapper::readBigfontIniFile(path.c_str(), fontMap));
    const std::map<std::wstring, int> expected = {
            {L"myfont.shx", 1}, {L"myfont2.SHX", 3}, {L"later.shx", 5}, {L"sp.shx", 7}};
    EXPECT_EQ(fontMap, expected);

    PvCharMapper::ReadBigfontIni(path.c_str());
    EXPECT_EQ(g_mapCP2Bigfont, expected);
    EXPECT_EQ(PvCharMapper::findCodepageByBigfontInUserDefined(L"LATER.shx", nullptr), 5);

    // A file that cannot be opened leaves the list from the earlier call in place.
    PvCharMapper::ReadBigfontIni(L"missing/BIGFONT.INI");
    EXPECT_EQ(g_mapCP2Bigfont, expected);
    EXPECT_FALSE(PvCharMapper::readBigfontIniFile(nullptr, fontMap));
}

TEST_F(PvCharMapperBigFont, ReadBigfontIniPathIsUtf8WhateverTheLocale)
{
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name holds a letter outside ASCII as two UTF-8 bytes. It goes to fopen as raw bytes, so
    // the wide path has to be turned back into the same bytes to reach the file.
    const std::string narrow = dir.path("big\xC3\xB6nt.ini");
    FILE *file = std::fopen(narrow.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("a.shx;2\n", file);
    std::fclose(file);

    PvVector<wchar_t> wide;
    // The length of 0 converts the whole path.
    PvCharMapper::utf8ToUnicode(narrow.c_str(), 0, wide);
    std::map<std::wstring, int> fontMap;
    EXPECT_TRUE(PvCharMapper::readBigfontIniFile(textOf(wide).c_str(), fontMap));
    EXPECT_EQ(fontMap[L"a.shx"], 2);
}

TEST(PvCharOp, WideCharToMultiByteCIF)
{
    char out[16];
    // The result includes the terminator: 1 + 2 + 4 bytes of text and one zero byte make 8.
    EXPECT_EQ(PvCharOp::WideCharToMultiByteCIF(0, 0, L"a\u00E9\U0001F600", -1, out, 16), 8);
    EXPECT_STREQ(out, "a\xC3\xA9\xF0\x9F\x98\x80");
    // Never a part of a character, always terminated.
    std::memset(out, 'x', sizeof out);
    // The accented letter would need two bytes and the terminator one more, but only two are left
    // after the a. It is dropped whole, and the result counts the a and the zero. The remaining
    // byte is expected to be zero as well.
    EXPECT_EQ(PvCharOp::WideCharToMultiByteCIF(0, 0, L"a\u00E9", -1, out, 3), 2);
    EXPECT_EQ(std::string(out, 3), std::string("a\0\0", 3));
    EXPECT_EQ(PvCharOp::WideCharToMultiByteCIF(0, 0, L"abc", 2, out, 16), 3);
    EXPECT_STREQ(out, "ab");
    // Unlike the vector converter, which skips such a value, this one gives up on the whole text,
    // returns 0 and leaves an empty string.
    const wchar_t bad[] = {L'a', static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(PvCharOp::WideCharToMultiByteCIF(0, 0, bad, -1, out, 16), 0);
    EXPECT_EQ(out[0], 0);
}

TEST(PvCharOp, PvMultiByteToWideChar)
{
    wchar_t out[8];
    // This direction counts without the terminator, so seven bytes give 3 characters. Page 0 reads
    // the bytes as UTF-8.
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(0, 0, "a\xC3\xA9\xF0\x9F\x98\x80", -1, out, 8), 3);
    EXPECT_EQ(std::wstring(out), L"a\u00E9\U0001F600");
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(0, 0, "abc", 2, out, 8), 2);
    // Without a buffer the call just measures, which lets a caller size one first.
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(0, 0, "abc", -1, nullptr, 0), 3);
    // FF cannot occur in UTF-8, so the call fails with -1. A result of 0 would look like an empty
    // text.
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(0, 0, "a\xFF", -1, out, 8), -1);
    out[1] = L'#';
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(0, 0, "abc", -1, out, 1), 1);
    EXPECT_EQ(out[1], L'#'); // no room, no terminator written past the size
}

TEST(PvCharOp, PvMultiByteToWideCharReadsTheCodePage)
{
    wchar_t out[8];
    // A GBK pair decodes as one character in 936, and would be invalid UTF-8.
    ASSERT_EQ(PvCharOp::pvMultiByteToWideChar(936, 0,
                                              "\xD6\xD0"
                                              "a",
                                              -1, out, 8),
              2);
    // D6 and D0 form one character and the a is the second, hence the count of 2. The literal is
    // split because a is a hex digit and would extend the escape before it.
    EXPECT_EQ(out[0], static_cast<wchar_t>(0x4E2D));
    EXPECT_EQ(out[1], L'a');
    ASSERT_EQ(PvCharOp::pvMultiByteToWideChar(1251, 0, "\xC0", -1, out, 8), 1);
    EXPECT_EQ(out[0], static_cast<wchar_t>(0x0410));
    // A lead byte without its trail stands for itself, or fails when asked to be strict.
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(936, 0, "\xD6", -1, out, 8), 1);
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(936, MB_ERR_INVALID_CHARS, "\xD6", -1, out, 8), -1);
    // 65001 is the Windows number for UTF-8, so both bytes make one character.
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(65001, 0, "\xC3\xA9", -1, out, 8), 1);
    EXPECT_EQ(out[0], static_cast<wchar_t>(0xE9));
    // An unknown code page number is an error even for plain ASCII.
    EXPECT_EQ(PvCharOp::pvMultiByteToWideChar(4242, 0, "a", -1, out, 8), -1);
}

} // namespace
