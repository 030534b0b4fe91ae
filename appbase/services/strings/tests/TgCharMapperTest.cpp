/*
 * Checks the character conversions of TgCharMapper and the code page registry behind
 * theCodePages(). Lookups run between code page numbers, ids, description names and character
 * sets, and conversions run between wide text, narrow text with escapes, and UTF-8. Three local
 * helpers call a converter, check the counted terminator and hand back a plain string, so the
 * cases compare text only. The registry is shared by the whole process, so a test that takes it
 * down has to build it again before it ends.
 */
#include "TgCharMapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TgTextConvFuzzDriver.h"

namespace {

// Converts exactly count bytes as CPID_ANSI_1252. The vector's length includes the terminator, so
// the returned string is one shorter; an empty result is a vector of length 1.
std::wstring toWide(const char *bytes, int count)
{
    PvVector<wchar_t> out;
    TgCharMapper::multiByteToWideChar(CPID_ANSI_1252, bytes, count, out);
    EXPECT_GE(out.length(), 1);
    EXPECT_EQ(out[out.length() - 1], L'\0') << "the terminator is counted";
    return std::wstring(out.asArrayPtr(), size_t(out.length() - 1));
}

// The target page is CPID_UNDEFINED, so a character such as U+00E9 comes back as a \U+ escape, not
// as a byte of some code page.
std::string toNarrow(const wchar_t *text, int count)
{
    PvVector<char> out;
    TgCharMapper::wideCharToMultiByte(CPID_UNDEFINED, text, count, out);
    EXPECT_GE(out.length(), 1);
    EXPECT_EQ(out[out.length() - 1], '\0') << "the terminator is counted";
    return std::string(out.asArrayPtr(), size_t(out.length() - 1));
}

// count is passed apart from bytes.size() because some cases cut a sequence short or pass 0.
std::wstring fromUtf8(const std::string &bytes, int count)
{
    PvVector<wchar_t> out;
    TgCharMapper::utf8ToUnicode(bytes.c_str(), count, out);
    EXPECT_EQ(out[out.length() - 1], L'\0');
    return std::wstring(out.asArrayPtr(), size_t(out.length() - 1));
}

} // namespace

TEST(TgCharMapper, WindowsNumbersAndIds)
{
    // The valid ids are 0 to 44, which is why 44 appears below as an answer while 45 is treated as
    // out of range.
    EXPECT_EQ(TgCharMapper::numValidCodepages(), 45);

    // The search runs downwards, so of two ids sharing a number the higher one answers.
    const struct
    {
        // The two directions are not inverse. Id 22 reports 932, but 932 answers 38, and 10002
        // answers 24 although id 24 itself reports 950. A number with no entry, such as 65001,
        // answers 0.
        unsigned int ansi;
        int id;
    } toId[] = {{932, 38}, {949, 40},  {1361, 42}, {10002, 24}, {950, 41},
                {0, 0},    {65001, 0}, {1252, 30}, {20127, 1},  {1258, 44}};

    for (const auto &c : toId)
        EXPECT_EQ(TgCharMapper::ansiCpToDwgCp(c.ansi), c.id) << c.ansi;

    const struct
    {
        // Ids outside the range, on either side, have to answer 0; the cast below lets -1 and 1000
        // reach the lookup as if they were ids.
        int id;
        unsigned int ansi;
    } toAnsi[] = {{22, 932},   {24, 950}, {25, 949}, {26, 1361}, {31, 936}, {30, 1252},
                  {23, 10000}, {43, 0},   {0, 0},    {45, 0},    {-1, 0},   {1000, 0}};

    for (const auto &c : toAnsi)
        EXPECT_EQ(TgCharMapper::dwgCpToAnsiCp(TgCodePageId(c.id)), c.ansi) << c.id;
}

TEST(TgCharMapper, DescriptionsAndCharacterSets)
{
    // Starts from a page that none of the lookups below expects, so an output left unwritten would
    // show. Names match without regard to case.
    TgCodePageId id = CPID_ANSI_950;
    EXPECT_TRUE(TgCharMapper::codepageDescToId(L"ANSI_1252", id));
    EXPECT_EQ(id, 30);
    EXPECT_TRUE(TgCharMapper::codepageDescToId(L"Mac_Roman", id));
    EXPECT_EQ(id, 23);
    // "undefined" counts as a failure although it is the text given for id 0, and the trailing
    // space shows that names are not trimmed before they are compared.
    for (const wchar_t *unknown : {L"undefined", L"ansi_9999", L"", L"ansi_1252 "}) {
        id = CPID_ANSI_950;
        EXPECT_FALSE(TgCharMapper::codepageDescToId(unknown, id)) << unknown;
        EXPECT_EQ(id, 0) << unknown;
    }

    TgString desc;
    EXPECT_TRUE(TgCharMapper::codepageIdToDesc(CPID_BIG5, desc));
    EXPECT_STREQ(desc.c_str(), L"big5");
    EXPECT_TRUE(TgCharMapper::m_MapFile.isEmpty());
    // Slot 43 is a second "undefined" whose own id is 0.
    for (int unknown : {0, 43, 45, 100, -3}) {
        EXPECT_FALSE(TgCharMapper::codepageIdToDesc(TgCodePageId(unknown), desc)) << unknown;
        EXPECT_STREQ(desc.c_str(), L"undefined") << unknown;
    }
    // While the registry stands, a page without a record of its own yields the record with id 0,
    // not a null pointer.
    EXPECT_EQ(theCodePages().findMapperByDwgCp(CPID_ANSI_1200)->id(), 0);

    const struct
    {
        // Sets 0 and 2 share page 30. Numbers without an entry, including 1, 130 and -1, fall back
        // to 0.
        int charSet;
        int id;
    } sets[] = {{0, 30},   {2, 30},   {128, 38}, {129, 40}, {134, 39}, {136, 41},
                {161, 32}, {162, 33}, {177, 34}, {178, 35}, {186, 36}, {204, 29},
                {222, 37}, {238, 28}, {130, 0},  {163, 0},  {1, 0},    {-1, 0}};

    for (const auto &c : sets)
        EXPECT_EQ(TgCharMapper::getCodepageByCharset(c.charSet), c.id) << c.charSet;
}

// The registry is built by its first ask, not as the library loads: in a process of its own
// the first lookup, of whichever kind, finds the whole registry.
TEST(TgCharMapperDeathTest, TheFirstAskOfAProcessFindsTheWholeRegistry)
{
    // The threadsafe style starts the test program afresh for the child. A plain fork would
    // inherit the registry that earlier tests have already built, and the first ask would go
    // unproved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto firstAsk = [](int way) -> bool {
        TgCodePageId id = CPID_UNDEFINED;
        switch (way) {
        case 0:
            return TgCharMapper::ansiCpToDwgCp(1252) == CPID_ANSI_1252;
        case 1:
            return TgCharMapper::codepageDescToId(L"big5", id) && id == CPID_BIG5;
        case 2:
            return toWide("caf\xE9", 4) == L"caf\u00E9";
        default:
            return theCodePages().findMapperByDwgCp(CPID_ANSI_932)->leadBytes().length() == 2;
        }
    };
    // Each way gets its own child, so none profits from a registry built by another. The result
    // travels back as the exit code, and _Exit ends the child without running exit handlers or
    // static destructors.
    for (int way = 0; way < 4; ++way)
        EXPECT_EXIT(std::_Exit(firstAsk(way) ? 0 : 1), ::testing::ExitedWithCode(0), "") << way;
}

TEST(TgCharMapper, RecordsCarryTablesAndLeadBytes)
{
    TgCodepages &pages = theCodePages();
    const TgCodepageMapper *sjis = pages.findMapperByDwgCp(CPID_ANSI_932);
    // An assertion that stops the test, since the next lines index into the ranges.
    ASSERT_EQ(sjis->leadBytes().length(), 2);
    EXPECT_EQ(sjis->leadBytes()[0].first, 0x81);
    EXPECT_EQ(sjis->leadBytes()[1].last, 0xFC);
    EXPECT_FALSE(sjis->isSingleByte());
    // The table covers only the upper half, so a byte is looked up at its value less 0x80: 0xA1
    // sits at index 0x21 and gives U+FF61. A lead byte such as 0x81 has no character by itself and
    // holds 0.
    EXPECT_EQ(sjis->table()[0xA1 - 0x80], 0xFF61);
    EXPECT_EQ(sjis->table()[0xDF - 0x80], 0xFF9F);
    EXPECT_EQ(sjis->table()[0x81 - 0x80], 0);
    for (int id : {39, 40, 41}) {
        const TgCodepageMapper *m = pages.findMapperByDwgCp(TgCodePageId(id));
        ASSERT_EQ(m->leadBytes().length(), 1) << id;
        EXPECT_EQ(m->leadBytes()[0].first, 0x81);
        EXPECT_EQ(m->leadBytes()[0].last, 0xFE);
        EXPECT_FALSE(m->isSingleByte());
    }
    EXPECT_TRUE(pages.findMapperByDwgCp(CPID_DOS932)->isSingleByte());
    EXPECT_EQ(pages.findMapperByDwgCp(CPID_ANSI_1252)->table()[0xE9 - 0x80], 0xE9);
    // Index 0x7F is the last entry, for byte 0xFF, which maps to itself here.
    EXPECT_EQ(pages.findMapperByDwgCp(CPID_UNDEFINED)->table()[0x7F], 0xFF);
    EXPECT_EQ(pages.findMapperByDwgCp(CPID_BIG5)->table()[0x20], 0);

    // The first pair is ordered by its high halves, 1 before 2, even though its low half 5 is
    // greater than 1. With equal high halves the second pair is not less.
    EXPECT_TRUE(mycomp(0x00010005u, 0x00020001u));
    EXPECT_FALSE(mycomp(0x0002FFFFu, 0x00020001u));
}

// Taken down, the registry answers as for an unknown code page instead of crashing; built again
// it answers as before.
TEST(TgCharMapper, CleanupAndInitAgain)
{
    EXPECT_EQ(tgCleanupCodepageMapper(), 0);
    // Null comes back only in the torn-down state; callers that use the pointer directly rely on
    // the registry being built. The lookups that follow also show that asking does not rebuild it
    // after a cleanup.
    EXPECT_EQ(theCodePages().findMapperByDwgCp(CPID_ANSI_1252), nullptr);
    EXPECT_EQ(TgCharMapper::ansiCpToDwgCp(1252), 0);
    EXPECT_EQ(TgCharMapper::dwgCpToAnsiCp(CPID_ANSI_1252), 0u);
    TgCodePageId id = CPID_ANSI_1252;
    EXPECT_FALSE(TgCharMapper::codepageDescToId(L"ansi_1252", id));
    TgString desc;
    EXPECT_FALSE(TgCharMapper::codepageIdToDesc(CPID_ANSI_1252, desc));
    EXPECT_STREQ(desc.c_str(), L"undefined");

    // Needed for the tests that run later in the same process, not just for the checks below.
    EXPECT_EQ(tgInitCodepageMapper(), 0);
    EXPECT_EQ(tgInitCodepageMapper(), 0) << "a second build changes nothing";
    EXPECT_EQ(TgCharMapper::ansiCpToDwgCp(1252), 30);
    EXPECT_TRUE(TgCharMapper::codepageDescToId(L"ansi_1252", id));
}

TEST(TgCharMapper, SingleCharacters)
{
    // 0xBEEF and L'#' mark the outputs, so a refused conversion can be seen to leave them
    // untouched.
    unsigned short code = 0xBEEF;
    EXPECT_TRUE(TgCharMapper::unicodeToCodepage(L'A', CPID_ANSI_1252, code));
    EXPECT_EQ(code, 0x41);
    code = 0xBEEF;
    // Refused although the table of this page holds 0xE9. The single-character calls accept 0x41
    // and 0x7F but turn down 0x80 and 0xE9, unlike the string conversions.
    EXPECT_FALSE(TgCharMapper::unicodeToCodepage(L'\u00E9', CPID_ANSI_1252, code));
    EXPECT_FALSE(TgCharMapper::unicodeToCodepage(wchar_t(-1), CPID_ANSI_1252, code));
    EXPECT_EQ(code, 0xBEEF);
    wchar_t ch = L'#';
    EXPECT_TRUE(TgCharMapper::codepageToUnicode(0x7F, CPID_ANSI_932, ch));
    EXPECT_EQ(ch, 0x7F);
    ch = L'#';
    EXPECT_FALSE(TgCharMapper::codepageToUnicode(0x80, CPID_ANSI_932, ch));
    EXPECT_EQ(ch, L'#');
    EXPECT_FALSE(TgCharMapper::isConversionSupported(CPID_ANSI_1252));
    // False even though 0x81 opens the first lead byte range in the record of this page, so this
    // call cannot be used to split double-byte text.
    EXPECT_FALSE(TgCharMapper::isLeadByte(0x81, CPID_ANSI_932));
}

TEST(TgCharMapper, NarrowToWide)
{
    const struct
    {
        const char *name;
        const char *bytes;
        // Given by hand since it may be shorter than the text or, as with the embedded NUL, reach
        // past it. An escape needs all four of its hex digits: with "\U+4E2" the text is kept as
        // it stands. In an M escape the first digit is separate from the code, so "\M+10041" is
        // digit 1 and code 0041, an A.
        int count;
        std::wstring wide;
    } cases[] = {
            {"byte above ASCII", "\xE9", 1, L"\u00E9"},
            {"U escape", "x\\U+4E2Dy", 9, L"x\u4E2Dy"},
            {"U escape, lower case", "\\u+4e2d", 7, L"\u4E2D"},
            {"M escape of ASCII", "\\M+10041", 8, L"A"},
            {"M escape of a double-byte code", "\\M+18140", 8, L"\\M+18140"},
            {"M escape of digit 6", "\\M+60041", 8, L"\\M+60041"},
            {"three hex digits", "\\U+4E2", 6, L"\\U+4E2"},
            {"three hex digits then text", "\\U+4E2x", 7, L"\\U+4E2x"},
            {"lone backslash", "a\\", 2, L"a\\"},
            {"stops at NUL", "ab\0cd", 5, L"ab"},
            {"count 0", "abc", 0, L""},
            {"negative count", "abc", -1, L""},
            {"count ends early", "abcdef", 3, L"abc"},
            // The escape is cut by the count: no byte past the count is read.
            {"escape cut by count", "ab\\U+0041", 8, L"ab\\U+004"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toWide(c.bytes, c.count), c.wide);
    }
    // A null source ignores its count and still produces a terminated, empty result.
    EXPECT_EQ(toWide(nullptr, 4), L"");
}

TEST(TgCharMapper, WideToNarrowAndBack)
{
    EXPECT_EQ(toNarrow(L"\u4E2D", 1), "\\U+4E2D");
    EXPECT_EQ(toWide("\\U+4E2D", 7), L"\u4E2D");
    // The escape pads to four upper-case hex digits, so 0xE9 is written as 00E9.
    EXPECT_EQ(toNarrow(L"a\u00E9b", 3), "a\\U+00E9b");
    EXPECT_EQ(toNarrow(L"abc", 2), "ab");
    EXPECT_EQ(toNarrow(L"abc", 0), "");
    EXPECT_EQ(toNarrow(L"ab\0c", 4), "ab");
    EXPECT_EQ(toNarrow(nullptr, 3), "");
    // Above the Basic Multilingual Plane only the low 16 bits travel.
    const wchar_t astral[] = {wchar_t(0x1F600), 0};
    EXPECT_EQ(toNarrow(astral, 1), "\\U+F600");

    // Every character of the plane survives the way there and back.
    std::wstring all;
    // Starts at 1 because a NUL would end the conversion, and relies on wchar_t being wider than
    // 16 bits to pass 0xFFFF. The backslash is followed by a closing bracket, so it cannot open an
    // escape by accident.
    for (wchar_t c = 1; c <= 0xFFFF; ++c)
        all.push_back(c);
    const std::string narrow = toNarrow(all.c_str(), int(all.size()));
    EXPECT_EQ(toWide(narrow.c_str(), int(narrow.size())), all);
}

TEST(TgCharMapper, Utf8)
{
    const struct
    {
        const char *name;
        std::string bytes;
        int count;
        // Expected values follow the bit arithmetic even for malformed input. E4 B8 cut to two
        // bytes reads as a two-byte form: 4 shifted left by 6, plus 0x38, is U+0138. F0 9F 98
        // gives 0x7C0 plus 0x18, which is U+07D8, and the last byte stands alone.
        std::wstring wide;
    } cases[] = {
            {"two bytes", "\xC3\xA9", 2, L"\u00E9"},
            {"three bytes", "\xE4\xB8\xAD", 3, L"\u4E2D"},
            {"lone lead at the end", "a\xC3", 2, L"a\u00C3"},
            {"count 0 reads to the NUL", "\xC3\xA9x", 0, L"\u00E9x"},
            {"count cuts a sequence", "\xE4\xB8\xAD", 2, L"\u0138"},
            {"continuation alone", "\x80", 1, L"\u0080"},
            {"lead without continuation",
             "\xC3"
             "A",
             2, L"\u00C3A"},
            // Four-byte sequences read as three bytes and a continuation byte.
            {"four bytes", "\xF0\x9F\x98\x80", 4, std::wstring(L"\u07D8") + wchar_t(0x80)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8(c.bytes, c.count), c.wide);
    }

    PvVector<char> out;
    out.push_back('x');
    const wchar_t text[] = {L'A', 0xE9, 0x4E2D, wchar_t(0x1F600), 0};
    // Count 0 reads to the NUL. The x already there takes 1 byte, then come 1, 2, 3 and 3 bytes,
    // so the NUL lands at index 10. 0x1F600 is forced into the three-byte form, whose lead becomes
    // 0xE0 | 0x1F, that is 0xFF.
    EXPECT_EQ(TgCharMapper::unicodeToUtf8(text, 0, out), 10) << "appended, index of the NUL";
    // The length of 11 includes the terminator, so the expected string takes in the literal's own
    // NUL.
    EXPECT_EQ(std::string(out.asArrayPtr(), size_t(out.length())),
              std::string("xA\xC3\xA9\xE4\xB8\xAD\xFF\x98\x80", 11));
    PvVector<char> two;
    EXPECT_EQ(TgCharMapper::unicodeToUtf8(text, 2, two), 3);
    EXPECT_STREQ(two.asArrayPtr(), "A\xC3\xA9");
}

// A result vector that shares its block with another is unshared before it is written.
TEST(TgCharMapper, SharedOutputIsCopiedFirst)
{
    PvVector<wchar_t> wide;
    TgCharMapper::multiByteToWideChar(CPID_UNDEFINED, "abc", 3, wide);
    PvVector<wchar_t> keep(wide);
    TgCharMapper::multiByteToWideChar(CPID_UNDEFINED, "xy", 2, wide);
    EXPECT_STREQ(keep.asArrayPtr(), L"abc");
    // Now the roles are swapped: the copy is the target and the original must keep its text.
    keep = wide;
    TgCharMapper::utf8ToUnicode("z", 1, keep);
    EXPECT_STREQ(wide.asArrayPtr(), L"xy");
    EXPECT_STREQ(keep.asArrayPtr(), L"z");

    PvVector<char> narrow;
    TgCharMapper::wideCharToMultiByte(CPID_UNDEFINED, L"abc", 3, narrow);
    PvVector<char> copy(narrow);
    TgCharMapper::wideCharToMultiByte(CPID_UNDEFINED, L"\u00E9", 1, narrow);
    EXPECT_STREQ(copy.asArrayPtr(), "abc");
    EXPECT_STREQ(narrow.asArrayPtr(), "\\U+00E9");
    PvVector<char> utf8(copy);
    // The copy holds "abc" and its NUL, 4 units, so d goes to index 4 and the new NUL to 5.
    EXPECT_EQ(TgCharMapper::unicodeToUtf8(L"d", 1, utf8), 5) << "appends behind the old NUL";
    EXPECT_STREQ(copy.asArrayPtr(), "abc");
}

// Every seed of the text-conversion fuzz harness runs through its driver, plus escapes cut short
// at every length.
TEST(TgCharMapper, TextConvFuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "appbase-text";
    int seeds = 0;
    // A missing directory makes the iterator throw, which fails the test.
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(tgFuzzTextConv(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Guards against an empty seed directory, where the loop would pass without running anything.
    EXPECT_GE(seeds, 3);

    const std::string escapes = "\\U+4E2D\\M+18140\\M+10041\xE4\xB8\xAD\xC3";
    // The string has 27 bytes, so n from 0 to 27 gives 28 prefixes, each run with three selectors.
    for (size_t n = 0; n <= escapes.size(); ++n) {
        for (char selector : {'\0', '\x01', '\x02'}) {
            // Built by count because a selector of 0 would vanish from a C string.
            const std::string data = std::string(1, selector) + escapes.substr(0, n);
            EXPECT_EQ(tgFuzzTextConv(reinterpret_cast<const uint8_t *>(data.data()), data.size()),
                      0);
        }
    }
}
