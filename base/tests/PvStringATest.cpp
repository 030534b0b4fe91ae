#include "PvStringA.h"

#include "PvAnsiTextIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Builds a string whose header is private and whose used size equals its capacity, so that the
// next growth follows the growth rule rather than rounding a fresh block.
PvStringA filledString(size_t length)
{
    PvStringA s("");
    if (length == 0)
        return s;
    char *buf = s.getBuffer(length);
    std::memset(buf, 'x', length);
    s.releaseBuffer(int(length));
    return s;
}

} // namespace

TEST(PvStringA, EmptyStringsShareOneHeaderUntilTheyNeedACodePage)
{
    PvStringA shared;
    EXPECT_EQ(shared.header(), &PvStrHeaderA::sm_EmptyStrA);
    EXPECT_EQ(shared.c_str(), PvStringA::kEmptyStr);

    for (const char *text : {"", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(text == nullptr ? "null" : "empty");
        PvStringA s(text);
        EXPECT_NE(s.header(), &PvStrHeaderA::sm_EmptyStrA);
        EXPECT_EQ(s.refCount(), 1);
        EXPECT_EQ(s.usedSize(), 0u);
        EXPECT_EQ(s.capacity(), 0u);
        EXPECT_EQ(s.codePage(), 0); // GetACP answers 0 here
        EXPECT_EQ(s.c_str(), PvStringA::kEmptyStr);
    }
}

TEST(PvStringA, CopiesShareUntilOneWrites)
{
    PvStringA a("hello");
    EXPECT_EQ(a.usedSize(), 6u);
    EXPECT_EQ(a.capacity(), 8u);
    {
        PvStringA b(a);
        EXPECT_EQ(b.header(), a.header());
        EXPECT_EQ(a.refCount(), 2);

        b.concat('!');
        EXPECT_NE(b.header(), a.header());
        EXPECT_STREQ(b.c_str(), "hello!");
        EXPECT_STREQ(a.c_str(), "hello");
        EXPECT_EQ(a.refCount(), 1);

        PvStringA c(a);
        ASSERT_TRUE(c.setCodePage(1252));
        EXPECT_EQ(c.codePage(), 1252);
        EXPECT_EQ(a.codePage(), 0);
        c.concat(" world"); // growth keeps the code page
        EXPECT_EQ(c.codePage(), 1252);
        EXPECT_STREQ(c.c_str(), "hello world");
    }
    EXPECT_EQ(a.refCount(), 1);
}

TEST(PvStringA, AssignCopiesTextAndEmptiesToTheSharedHeader)
{
    PvStringA s("abcdef");
    s.assign("xy");
    EXPECT_STREQ(s.c_str(), "xy");
    EXPECT_EQ(s.usedSize(), 3u);

    // Text from the string's own block, private and shared.
    s.assign("abcdef");
    s.assign(s.c_str() + 2);
    EXPECT_STREQ(s.c_str(), "cdef");
    PvStringA copy(s);
    copy.assign(copy.c_str() + 1);
    EXPECT_STREQ(copy.c_str(), "def");
    EXPECT_STREQ(s.c_str(), "cdef");
    s += s;
    EXPECT_STREQ(s.c_str(), "cdefcdef");

    s.assign("");
    EXPECT_EQ(s.header(), &PvStrHeaderA::sm_EmptyStrA);
    EXPECT_EQ(s.length(), 0u);

    PvStringA empty("");
    const PvStrHeaderA *own = empty.header();
    empty.assign(nullptr); // already empty: keeps its header
    EXPECT_EQ(empty.header(), own);
}

TEST(PvStringA, CopyBeforeWriteGrowsByTheRule)
{
    struct Case
    {
        const char *name;
        size_t length; // of a private string filled to its capacity
        size_t request;
        uint64_t capacity;
    };

    const Case cases[] = {
            {"empty private header", 0, 4, 8},           // 0 + max(0, 8, 4)
            {"doubling", 7, 9, 16},                      // 8 + max(8, 8, 1)
            {"request beyond doubling", 7, 40, 40},      // 8 + max(8, 8, 32)
            {"capped at 64 KiB", 99999, 100001, 165536}, // 100000 + max(65536, 8, 1)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvStringA s = filledString(c.length);
        ASSERT_EQ(s.capacity(), s.usedSize());
        ASSERT_TRUE(s.copyBeforeWrite(c.request));
        EXPECT_EQ(s.capacity(), c.capacity);
        EXPECT_EQ(s.usedSize(), c.request);
    }

    // A shared header is replaced by one rounded to the grow step, keeping the bytes.
    PvStringA a("abcd");
    PvStringA b(a);
    ASSERT_TRUE(b.copyBeforeWrite(13));
    EXPECT_EQ(b.capacity(), 16u);
    EXPECT_EQ(std::memcmp(b.header() + 1, "abcd", 5), 0);
    EXPECT_EQ(a.refCount(), 1);

    // Shrinking only lowers the used size.
    ASSERT_TRUE(b.copyBeforeWrite(2));
    EXPECT_EQ(b.capacity(), 16u);
    EXPECT_EQ(b.usedSize(), 2u);
}

TEST(PvStringA, ImpossibleSizesLeaveTheStringUnchanged)
{
    const size_t huge = std::numeric_limits<size_t>::max();
    PvStringA s("abc");
    PvStringA shared(s);
    EXPECT_FALSE(shared.copyBeforeWrite(huge));
    EXPECT_EQ(shared.header(), s.header());
    EXPECT_FALSE(s.copyBeforeWrite(huge)); // shared as well
    EXPECT_EQ(s.getBuffer(huge), nullptr);
    EXPECT_STREQ(s.c_str(), "abc");

    PvStringA own("abc");
    EXPECT_FALSE(own.copyBeforeWrite(huge - 2)); // growth would overflow
    EXPECT_EQ(own.getBuffer(huge - 1), nullptr);
    EXPECT_STREQ(own.c_str(), "abc");
    EXPECT_EQ(own.usedSize(), 4u);
}

TEST(PvStringA, ReleaseBufferEndsADirectWrite)
{
    struct Case
    {
        const char *name;
        int n;
        const char *text;
        uint64_t usedSize;
    };

    const Case cases[] = {
            {"length from the NUL", -1, "abc", 4},
            {"explicit length", 2, "ab", 3},
            {"zero empties", 0, "", 0},
            {"length past the block is cut", 1000, "abcdefghi", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvStringA s("");
        char *buf = s.getBuffer(9); // a buffer of 10 bytes
        ASSERT_NE(buf, nullptr);
        ASSERT_EQ(s.capacity(), 10u);
        std::memcpy(buf, "abcdefghij", 10);
        if (c.n == -1)
            buf[3] = '\0';
        s.releaseBuffer(c.n);
        EXPECT_STREQ(s.c_str(), c.text);
        EXPECT_EQ(s.usedSize(), c.usedSize);
    }

    // A buffer without a NUL ends inside its block.
    PvStringA s("");
    char *buf = s.getBuffer(9);
    std::memset(buf, 'q', size_t(s.capacity()));
    s.releaseBuffer(-1);
    EXPECT_EQ(s.length(), size_t(s.capacity() - 1));

    // A shared header is made private before the write is ended.
    PvStringA a("abc");
    PvStringA b(a);
    b.releaseBuffer(1);
    EXPECT_STREQ(b.c_str(), "a");
    EXPECT_STREQ(a.c_str(), "abc");
}

TEST(PvStringA, GetBufferKeepsTheText)
{
    PvStringA s("abc");
    PvStringA keep(s);
    char *buf = s.getBuffer(20);
    ASSERT_NE(buf, nullptr);
    EXPECT_STREQ(buf, "abc");
    std::strcpy(buf + 3, "def");
    s.releaseBuffer();
    EXPECT_STREQ(s.c_str(), "abcdef");
    EXPECT_STREQ(keep.c_str(), "abc");
}

TEST(PvStringA, ComparesAndConvertsWideText)
{
    EXPECT_EQ(PvStringA("abc"), PvStringA("abc"));
    EXPECT_TRUE(PvStringA("ab") < PvStringA("abc"));
    EXPECT_TRUE(PvStringA("abd") != "abc");
    EXPECT_EQ(PvStringA(), "");

    EXPECT_EQ(PvStringA("xyz").toWideString(), L"xyz");
    // Bytes that are not UTF-8 come back as the characters of the same value.
    EXPECT_EQ(PvStringA("a\xE9").toWideString(), L"a\u00e9");
}

// The conversion is UTF-8 whatever the locale: under "C" the C library would make "é" a "?".
TEST(PvStringA, WideTextRoundTripsInAnyLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char *locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        const wchar_t *wide = L"a\u00e9\u20ac\U0001F600b";
        PvStringA narrow(wide);
        EXPECT_STREQ(narrow.c_str(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                     "b");
        EXPECT_EQ(narrow.toWideString(), wide);
    }
    std::setlocale(LC_ALL, saved.c_str());
    // A value that is no character becomes U+FFFD rather than bytes no decoder accepts.
    const wchar_t lone[] = {L'x', wchar_t(0xD800), 0};
    EXPECT_STREQ(PvStringA(lone).c_str(), "x\xEF\xBF\xBD");
}

TEST(PvAnsiTextIterator, NextCharDecodesEscapesAndBytes)
{
    struct Case
    {
        const char *name;
        const char *text;
        code_page_id cp;
        std::vector<unsigned int> chars; // before the final 0
    };

    const Case cases[] = {
            {"U escape", "\\U+0041x", CPID_UNDEFINED, {0x41, 'x'}},
            {"lower-case u", "\\u+00e9", CPID_UNDEFINED, {0xE9}},
            {"bad hex digit", "\\U+00G1", CPID_UNDEFINED, {'\\', 'U', '+', '0', '0', 'G', '1'}},
            {"escape cut by the end", "\\U+004", CPID_UNDEFINED, {'\\', 'U', '+', '0', '0', '4'}},
            {"M escape", "\\M+1A4A1z", CPID_UNDEFINED, {0xA4A1, 'z'}},
            {"lower-case m", "\\m+50041", CPID_UNDEFINED, {0x41}},
            {"M digit out of range",
             "\\M+6A4A1",
             CPID_UNDEFINED,
             {'\\', 'M', '+', '6', 'A', '4', 'A', '1'}},
            {"high bytes alone", "\xE9\x81", CPID_UNDEFINED, {0xE9, 0x81}},
            {"lead and trail byte", "\x82\xA0z", CPID_ANSI_932, {0x82A0, 'z'}},
            {"lead byte at the end", "z\x82", CPID_ANSI_932, {'z', 0x82}},
            {"lone backslash at the end", "a\\", CPID_UNDEFINED, {'a', '\\'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvStringA text(c.text);
        PvAnsiTextIterator it(text, c.cp);
        EXPECT_EQ(*it, 0u);
        for (unsigned int expected : c.chars) {
            EXPECT_EQ(it.nextChar(), expected);
            EXPECT_EQ(*it, expected);
        }
        EXPECT_EQ(it.nextChar(), 0u);
        EXPECT_EQ(it.nextChar(), 0u);
    }

    PvAnsiTextIterator empty(PvStringA(), CPID_UNDEFINED);
    EXPECT_EQ(empty.nextChar(), 0u);
}

TEST(PvAnsiTextIterator, BreakSafelyCutsOnCharacterBoundaries)
{
    struct Case
    {
        const char *name;
        std::string text;
        int n;
        std::vector<std::pair<int, std::string>> pieces; // before the final 0
    };

    const Case cases[] = {
            {"600 bytes",
             std::string(600, 'a'),
             250,
             {{3, std::string(249, 'a')}, {3, std::string(249, 'a')}, {1, std::string(102, 'a')}}},
            {"exactly the limit",
             std::string(250, 'b'),
             250,
             {{3, std::string(249, 'b')}, {1, "b"}}},
            {"below the limit", "short", 250, {{1, "short"}}},
            {"escape kept whole", "ab\\U+0041cd", 4, {{3, "ab"}, {3, "\\U+0041"}, {1, "cd"}}},
            {"M escape kept whole", "x\\M+18140", 5, {{3, "x"}, {1, "\\M+18140"}}},
            {"no limit at all", "ab", 0, {{3, "a"}, {1, "b"}}},
            {"escape of value 0 is text", "\\U+0000z", 250, {{1, "\\U+0000z"}}},
            {"empty", "", 250, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvStringA text(c.text.c_str());
        PvAnsiTextIterator it(text, CPID_ANSI_1252);
        PvStringA out("stale");
        for (const auto &piece : c.pieces) {
            EXPECT_EQ(it.breakSafely(c.n, out), piece.first);
            EXPECT_EQ(std::string(out.c_str()), piece.second);
            EXPECT_EQ(out.codePage(), 0);
        }
        EXPECT_EQ(it.breakSafely(c.n, out), 0);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(PvAnsiTextIterator, AppendDigitsReadsIntoTheCurrentCharacter)
{
    struct Case
    {
        const char *name;
        const char *text;
        bool check;
        int count;
        bool hex;
        unsigned int value;
        unsigned int next; // the character after the digits read
    };

    const Case cases[] = {
            {"decimal stops at a letter", "12ab", true, 4, false, 12, 'a'},
            {"hex stops at G", "1aG", true, 4, true, 0x1A, 'G'},
            {"count limits", "12345", true, 2, false, 12, '3'},
            {"unchecked non-digit is 0", "1G2z", false, 3, true, 0x102, 'z'},
            {"unchecked short text", "12", false, 4, true, 0x1200, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvStringA text(c.text);
        PvAnsiTextIterator it(text, CPID_UNDEFINED);
        const unsigned int v =
                c.check ? it.appendDigits(c.count, c.hex) : it.appendDigitsNoCheck(c.count, c.hex);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(*it, c.value);
        EXPECT_EQ(it.nextChar(), c.next);
    }
}

TEST(PvAnsiTextIterator, CodePageDigitsAndMultiByteIds)
{
    const code_page_id multi[] = {CPID_DOS932,   CPID_BIG5,     CPID_KSC5601,  CPID_JOHAB,
                                  CPID_GB2312,   CPID_ANSI_932, CPID_ANSI_936, CPID_ANSI_949,
                                  CPID_ANSI_950, CPID_ANSI_1361};
    int count = 0;
    for (int id = 0; id < CPID_COUNT; ++id) {
        const code_page_id cp = code_page_id(id);
        const bool expected = std::find(std::begin(multi), std::end(multi), cp) != std::end(multi);
        EXPECT_EQ(IsMultiByteCodePage(cp), expected) << id;
        EXPECT_EQ(isAsianCodepage(cp), expected) << id;
        count += expected;
        if (!expected) {
            EXPECT_EQ(reMapCodepage(cp), '0') << id;
        }
    }
    EXPECT_EQ(count, 10);

    const std::pair<short, code_page_id> digits[] = {{'0', CPID_ANSI_1200}, {'1', CPID_ANSI_932},
                                                     {'2', CPID_ANSI_950},  {'3', CPID_ANSI_949},
                                                     {'4', CPID_ANSI_1361}, {'5', CPID_ANSI_936}};
    for (const auto &d : digits) {
        EXPECT_EQ(mapCodepage(d.first), d.second) << char(d.first);
        EXPECT_EQ(reMapCodepage(mapCodepage(d.first)), d.first) << char(d.first);
    }
    EXPECT_EQ(mapCodepage('6'), CPID_UNDEFINED);
    EXPECT_EQ(reMapCodepage(CPID_DOS932), '1');
    EXPECT_EQ(reMapCodepage(CPID_BIG5), '2');
    EXPECT_EQ(reMapCodepage(CPID_KSC5601), '3');
    EXPECT_EQ(reMapCodepage(CPID_JOHAB), '4');
    EXPECT_EQ(reMapCodepage(CPID_GB2312), '5');
}

TEST(PvAnsiTextIterator, NotRequiredForPlainSingleByteText)
{
    EXPECT_TRUE(
            PvAnsiTextIterator::PvAnsiTextIteratorNotRequired(PvStringA("a\xE9z"), CPID_ANSI_1252));
    EXPECT_TRUE(PvAnsiTextIterator::PvAnsiTextIteratorNotRequired(PvStringA(), CPID_UNDEFINED));
    EXPECT_FALSE(PvAnsiTextIterator::PvAnsiTextIteratorNotRequired(PvStringA("a\\U+0041"),
                                                                   CPID_ANSI_1252));
    EXPECT_FALSE(
            PvAnsiTextIterator::PvAnsiTextIteratorNotRequired(PvStringA("abc"), CPID_ANSI_932));
}
