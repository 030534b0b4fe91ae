/*
 * Tests the interface-layer wide string by comparing its text, return values and in/out codes with
 * literal expectations. Most tests walk a table of cases and name the current row with
 * SCOPED_TRACE, so a failure can be traced to its row. The helpers at the top turn strings, piece
 * lists and encoded buffers into standard containers that compare by content. Reading and writing
 * are tested with the same numeric encoding codes, and the last test sends stored seeds and
 * generated prefixes through the shared fuzz driver.
 */
#include "OrelString.h"

#include "PvAfxResource.h"
#include "PvKernel32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrelStringFuzzDriver.h"

namespace {

// Builds from the stored length, not up to a NUL, so an embedded NUL takes part in the comparison.
std::wstring orelText(const TgString &s)
{
    return std::wstring(s.c_str(), size_t(s.getLength()));
}

std::wstring orelText(const OrelString &s)
{
    return orelText(s.tgString());
}

std::vector<std::wstring> orelTexts(const std::vector<TgString> &pieces)
{
    std::vector<std::wstring> out;
    for (const TgString &piece : pieces)
        out.push_back(orelText(piece));
    return out;
}

// Passes code by reference because write changes it to the code it reports. write hands over an
// array that the caller must release with delete[]; when the buffer stays null, count is ignored
// and the result is an empty vector.
std::vector<unsigned char> orelWritten(const OrelString &s, int &code, int &status)
{
    unsigned char *buffer = nullptr;
    int count = -1;
    status = s.write(&buffer, count, code);
    std::vector<unsigned char> out(buffer, buffer + (buffer ? count : 0));
    delete[] buffer;
    return out;
}

} // namespace

TEST(OrelString, AssignmentsCopyTheSourceCharacters)
{
    OrelString s("narrow");
    EXPECT_EQ(orelText(s), L"narrow");
    EXPECT_STREQ(s.Char_str(), "narrow");
    TgString shared(L"shared");
    OrelString fromTg(shared);
    // Comparing the data headers by address tells sharing from copying, which equal text alone
    // could not show.
    EXPECT_EQ(fromTg.tgString().getData(), shared.getData()) << "construction shares";
    fromTg = shared;
    EXPECT_NE(fromTg.tgString().getData(), shared.getData()) << "assignment copies";
    // Self-assignment must keep the text although source and target are the same block.
    fromTg = fromTg;
    EXPECT_EQ(orelText(fromTg), L"shared");
    fromTg = L"wide";
    EXPECT_STREQ(fromTg.WChar_str(), L"wide");
    // Narrow text has its escapes decoded on assignment: these seven characters become the single
    // character U+00E9.
    fromTg = "\\U+00E9";
    EXPECT_EQ(orelText(fromTg), L"\u00e9");
    // The cast selects the wide overload; a null pointer there acts as an empty text.
    fromTg = static_cast<const wchar_t *>(nullptr);
    EXPECT_EQ(orelText(fromTg), L"");
}

// From position 0 in "a,b" the token "a" ends at index 1, and the position stays on that comma.
// Calling again from 1 gives an empty token and does not move, so a caller must step over the
// separator itself to reach "b".
TEST(OrelString, TokenizeLeavesThePositionOnTheSeparator)
{
    const OrelString s(L"a,b");

    struct Case
    {
        int position;
        const wchar_t *separators;
        const wchar_t *token;
        // The position expected after the call, which takes it by reference.
        int after;
    };

    // Position 3 is the end of the text and gives an empty token; -4 acts like 0. With empty or
    // null separators the whole text comes back, even from position 1, and the position is left as
    // it was.
    const Case cases[] = {
            {0, L",", L"a", 1},  {2, L",", L"b", 3},  {3, L",", L"", 3},       {1, L",", L"", 1},
            {-4, L",", L"a", 1}, {1, L"", L"a,b", 1}, {1, nullptr, L"a,b", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        int position = c.position;
        EXPECT_EQ(orelText(s.tokenize(c.separators, position)), c.token);
        EXPECT_EQ(position, c.after);
    }
    int position = 0;
    EXPECT_EQ(orelText(OrelString().tokenize(L",", position)), L"");
}

TEST(OrelString, SplitsAtSeparatorsAndWholeWords)
{
    struct Case
    {
        const wchar_t *text;
        const wchar_t *separator;
        // Decides whether adjacent or trailing separators give empty pieces.
        bool keepEmpty;
        std::vector<std::wstring> pieces;
    };

    // A separator of several characters matches as a unit: the four dashes in "x--y----z" are two
    // separators with one empty piece between them. An empty separator or an empty text gives no
    // pieces, even when empty ones are to be kept.
    const Case cases[] = {
            {L"a,,b", L",", false, {L"a", L"b"}},
            {L"a,,b", L",", true, {L"a", L"", L"b"}},
            {L"a,", L",", false, {L"a"}},
            {L"a,", L",", true, {L"a", L""}},
            {L"abc", L"--", true, {L"abc"}},
            {L"x--y----z", L"--", true, {L"x", L"y", L"", L"z"}},
            {L"abc", L"", true, {}},
            {L"", L",", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.separator);
        // The vector starts with one entry to show that the split appends to it; the return value
        // counts just the new pieces.
        std::vector<TgString> pieces(1, TgString(L"kept"));
        EXPECT_EQ(OrelString(c.text).splitString(c.separator, pieces, c.keepEmpty),
                  int(c.pieces.size()));
        std::vector<std::wstring> expected(1, L"kept");
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(orelTexts(pieces), expected) << "pieces are appended";
    }

    std::vector<TgString> words;
    // The result counts words, not entries: with separators kept, the comma and the space become
    // entries of their own, so two words give four entries.
    EXPECT_EQ(OrelString(L"ab, cd").wholeWordSplit(words, true), 2);
    EXPECT_EQ(orelTexts(words), (std::vector<std::wstring>{L"ab", L",", L" ", L"cd"}));
    words.clear();
    EXPECT_EQ(OrelString(L"-ab, cd!").wholeWordSplit(words, false), 2);
    EXPECT_EQ(orelTexts(words), (std::vector<std::wstring>{L"ab", L"cd"}));
    EXPECT_EQ(OrelString().wholeWordSplit(words, true), 0);

    EXPECT_EQ(OrelString(L"ab  cd").findWholeWord(L"cd"), 4);
    EXPECT_EQ(OrelString(L"ab cd").findWholeWord(L"ab"), 0);
    EXPECT_EQ(OrelString(L"ab cd").findWholeWord(L"c"), -1);
    // The "ab" at index 0 is followed by 'c' and so is part of a longer word; the search goes on
    // to index 4.
    EXPECT_EQ(OrelString(L"abc ab").findWholeWord(L"ab"), 4);
    EXPECT_EQ(OrelString(L"ab CD").findWholeWord(L"cd"), -1);
    EXPECT_EQ(OrelString(L"ab CD").iFindWholeWord(L"cd"), 3);
    EXPECT_EQ(OrelString().findWholeWord(L"ab"), -1);

    OrelString replaced(L"cat concat cat.");
    // Both separate words are replaced while the end of "concat" stays. The return value is -1
    // even so, which means it cannot be read as a number of replacements.
    EXPECT_EQ(replaced.replaceWholeWord(L"cat", L"dog"), -1);
    EXPECT_EQ(orelText(replaced), L"dog concat dog.");
    EXPECT_EQ(replaced.iReplaceWholeWord(L"DOG", L"x"), -1);
    EXPECT_EQ(orelText(replaced), L"x concat x.");
}

TEST(OrelString, CaseInsensitiveSearchAndReplace)
{
    const OrelString s(L"Stra\u00dfe \u00c9t\u00c9 abc ABC");
    EXPECT_EQ(s.iFind(L"\u00e9T\u00e9"), 7) << "the Unicode case tables apply";
    // Starting at 12 skips the "abc" at index 11, so the match is "ABC" at 15. Starting at 16
    // leaves nothing to find.
    EXPECT_EQ(s.iFind(L"abc", 12), 15);
    EXPECT_EQ(s.iFind(L"abc", 16), -1);
    EXPECT_EQ(s.iFind(nullptr), -1);

    OrelString r(L"aAbA");
    // Three letters match, each becomes two and the 'b' stays, giving seven characters. Searching
    // the inserted text again would find 'a' without end.
    EXPECT_EQ(r.iReplace(L"a", L"aa"), 3) << "the search goes on behind the inserted text";
    EXPECT_EQ(orelText(r), L"aaaabaa");
    EXPECT_EQ(r.iReplace(L"", L"x"), 0);
    EXPECT_EQ(r.iReplace(L"q", L"x"), 0);
    // A null replacement deletes the matches.
    EXPECT_EQ(r.iReplace(L"B", nullptr), 1);
    EXPECT_EQ(orelText(r), L"aaaaaa");
}

TEST(OrelString, TrimWhiteSpaceByMode)
{
    struct Case
    {
        const wchar_t *mode;
        const wchar_t *result;
    };

    // The letters select the beginning, middle and end, in either case and any order. 'm' removes
    // all inner white space instead of reducing it to one blank, and an empty mode changes
    // nothing.
    const Case cases[] = {
            {L"m", L"  abc  "}, {L"B", L"a b  c  "}, {L"e", L"  a b  c"},
            {L"BE", L"a b  c"}, {L"bme", L"abc"},    {L"", L"  a b  c  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        OrelString s(L"  a b  c  ");
        s.trimWhiteSpace(c.mode);
        EXPECT_EQ(orelText(s), c.result);
    }
}

TEST(OrelString, LoadStringFallsBackToTheDefault)
{
    // The ids and texts below belong to this test module. The assertion stops the test here if it
    // did not load, since the later calls need its handle.
    HMODULE module = LoadLibrary(L"PvTestStrings.dll");
    ASSERT_NE(module, nullptr);
    OrelString s(L"old");
    EXPECT_EQ(orelText(s.loadString(1, L"default", &module)), L"abcdef");
    EXPECT_EQ(orelText(s.loadString(99, L"default", &module)), L"default") << "an id it lacks";
    EXPECT_EQ(orelText(s.loadString(2, "narrow", &module)), L"narrow") << "an empty text";
    EXPECT_EQ(orelText(s.loadString(99, static_cast<const wchar_t *>(nullptr), &module)), L"");
    // Of the 1000 characters of room one goes to the terminator, so a longer resource text is cut
    // to 999.
    EXPECT_EQ(s.loadString(4, L"", &module).getLength(), 999) << "1000 characters of room";

    // Without a handle the current string-table module answers.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    EXPECT_EQ(orelText(s.loadString(3)), L"Gr\u00fc\u00dfe");
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(orelText(s.loadString(3, L"none")), L"none");
    // The earlier handle goes back before the module is freed; otherwise later tests could look up
    // strings in an unloaded module.
    AfxSetResourceHandle(previous);
    FreeLibrary(module);
}

TEST(OrelString, ReadDecodesByCodeAndByteOrderMark)
{
    struct Case
    {
        const char *name;
        std::vector<unsigned char> bytes;
        int code;
        int status;
        std::wstring text;
        // The code read reports back, which can differ from the one passed in: a mark replaces it,
        // and 43 comes back as 258.
        int used;
    };

    // Codes 256, 257 and 258 are UTF-8, UTF-16 BE and UTF-16 LE; 259, 260 and 261 are the same
    // with a mark. Adding 0x80 keeps CR LF, and read drops that bit from the code it reports. A
    // mark is looked for from three bytes on, so a lone FF FE decodes to U+FEFF. An odd last byte
    // of UTF-16 is ignored, and codes such as 50 or 300 fall back to the system code page,
    // reported as 0.
    const Case cases[] = {
            {"UTF-16 LE mark wins over UTF-8", {0xff, 0xfe, 0x41, 0x00}, 256, 0, L"A", 261},
            {"UTF-8 mark", {0xef, 0xbb, 0xbf, 0x41}, 256, 0, L"A", 259},
            {"UTF-16 BE mark wins over LE", {0xfe, 0xff, 0x00, 0x41}, 261, 0, L"A", 260},
            {"UTF-8 without mark", {0xc3, 0xa9, 0x0d, 0x0a, 0x78}, 259, 0, L"\u00e9\nx", 256},
            {"keep line ends", {0x61, 0x0d, 0x0a}, 256 | 0x80, 0, L"a\r\n", 256},
            {"UTF-16 BE without mark", {0x4e, 0x2d, 0x00}, 260, 0, L"\u4e2d", 257},
            {"code page 43 is UTF-16 LE", {0x42, 0x00, 0x43}, 43, 0, L"B", 258},
            {"a code-page id", {'h', 0xe9}, 30, 0, L"h\u00e9", 30},
            {"an escape in a code-page id",
             {'\\', 'U', '+', '0', '0', 'E', '9'},
             30,
             0,
             L"\u00e9",
             30},
            {"the system code page", {0xc3, 0xa9}, 50, 0, L"\u00e9", 0},
            {"an unknown code", {'a', 'b'}, 300, 0, L"ab", 0},
            {"two bytes are too few for a mark", {0xff, 0xfe}, 258, 0, L"\ufeff", 258},
            {"UTF-8 that gives nothing", {0x00, 0x41}, 256, 202, L"", 256},
            {"malformed UTF-8", {0xc3, 0x28}, 256, 202, L"", 256},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrelString s(L"old");
        int code = c.code;
        EXPECT_EQ(s.read(c.bytes.data(), int(c.bytes.size()), code), c.status);
        EXPECT_EQ(orelText(s), c.text);
        // The reported code is checked just for successful reads.
        if (c.status == 0)
            EXPECT_EQ(code, c.used);
    }

    OrelString s(L"old");
    int code = 256;
    const unsigned char one = 'a';
    // Null data, a zero count and a negative count all give 3, and the old text is cleared as
    // well.
    EXPECT_EQ(s.read(nullptr, 4, code), 3);
    EXPECT_EQ(s.read(&one, 0, code), 3);
    EXPECT_EQ(s.read(&one, -1, code), 3);
    EXPECT_EQ(orelText(s), L"");
}

TEST(OrelString, WriteEncodesAndReadsBack)
{
    struct Case
    {
        const char *name;
        int code;
        std::vector<unsigned char> bytes;
        // Unlike read, write leaves the 0x80 bit in the code it reports.
        int reported;
    };

    const OrelString s(L"\u00e9\nA");
    // Without 0x80 the single LF is written as CR LF, in units of the target encoding. The last
    // row expects U+00E9 as C3 A9, so it holds where the system code page is UTF-8.
    const Case cases[] = {
            {"UTF-8", 256, {0xc3, 0xa9, 0x0d, 0x0a, 0x41}, 256},
            {"UTF-8 with mark", 259, {0xef, 0xbb, 0xbf, 0xc3, 0xa9, 0x0d, 0x0a, 0x41}, 259},
            {"keep line ends", 256 | 0x80, {0xc3, 0xa9, 0x0a, 0x41}, 256 | 0x80},
            {"UTF-16 LE", 258, {0xe9, 0, 0x0d, 0, 0x0a, 0, 0x41, 0}, 258},
            {"code page 43", 43, {0xe9, 0, 0x0d, 0, 0x0a, 0, 0x41, 0}, 258},
            {"UTF-16 LE with mark", 261, {0xff, 0xfe, 0xe9, 0, 0x0d, 0, 0x0a, 0, 0x41, 0}, 261},
            {"UTF-16 BE", 257, {0, 0xe9, 0, 0x0d, 0, 0x0a, 0, 0x41}, 257},
            {"UTF-16 BE with mark", 260, {0xfe, 0xff, 0, 0xe9, 0, 0x0d, 0, 0x0a, 0, 0x41}, 260},
            {"ANSI_1252", 30, {0xe9, 0x0d, 0x0a, 0x41}, 30},
            {"the system code page", 55, {0xc3, 0xa9, 0x0d, 0x0a, 0x41}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int code = c.code;
        int status = -1;
        EXPECT_EQ(orelWritten(s, code, status), c.bytes);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(code, c.reported);
        OrelString back;
        int readCode = c.code;
        // Reading the expected bytes with the same code checks the opposite direction too: CR LF
        // turns back into LF, and a mark does not show up in the text.
        EXPECT_EQ(back.read(c.bytes.data(), int(c.bytes.size()), readCode), 0);
        EXPECT_EQ(orelText(back), L"\u00e9\nA");
    }

    // A text that has CR LF already is written as it is.
    const OrelString crlf(L"a\r\nb\n");
    int code = 256;
    int status = -1;
    // One CR LF switches the expansion off for the whole text, so the lone LF at the end stays a
    // single byte.
    EXPECT_EQ(orelWritten(crlf, code, status), (std::vector<unsigned char>{'a', 13, 10, 'b', 10}));

    // Starts with a non-null address so that the later check proves write itself sets the pointer
    // to null.
    unsigned char *buffer = reinterpret_cast<unsigned char *>(&code);
    int count = 5;
    code = 256;
    EXPECT_EQ(s.write(nullptr, count, code), 3);
    code = 30;
    EXPECT_EQ(OrelString().write(&buffer, count, code), 202) << "a code page gives no bytes";
    EXPECT_EQ(buffer, nullptr);
    code = 258;
    // For UTF-16 an empty text is a success with no bytes, whereas code page 30 above reports 202.
    EXPECT_EQ(orelWritten(OrelString(), code, status).size(), 0u);
    EXPECT_EQ(status, 0);
}

TEST(OrelString, ConfirmSaysWhetherTheTextSurvivesACodePage)
{
    bool survives = true;
    EXPECT_EQ(OrelString().confirm(30, survives), 202);
    EXPECT_EQ(OrelString(L"a").confirm(45, survives), 3);
    EXPECT_EQ(OrelString(L"a").confirm(-1, survives), 3);
    EXPECT_EQ(OrelString(L"caf\u00e9").confirm(30, survives), 0);
    EXPECT_TRUE(survives);
    // The status says that the check could be made; the answer is in survives. Its change to false
    // here and back to true below shows that the flag is really written.
    EXPECT_EQ(OrelString(L"\u4e2d").confirm(30, survives), 0);
    EXPECT_FALSE(survives) << "ANSI_1252 has no such character";
    EXPECT_EQ(OrelString(L"\u4e2d").confirm(0, survives), 0);
    EXPECT_TRUE(survives) << "the system code page";
}

TEST(UdConstString, ShowsAHeaderWithoutTakingAReference)
{
    TgString owner(L"constant");
    TgStringData *data = owner.getData();
    {
        // The inner scope ends the life of shown before the count is checked again. If its
        // destructor released a reference it had not taken, owner would be left with a freed
        // block.
        UdConstString shown(data);
        EXPECT_EQ(shown.getData(), data);
        EXPECT_EQ(data->nRefs, 1);
        EXPECT_EQ(orelText(shown), L"constant");
    }
    EXPECT_EQ(data->nRefs, 1) << "the header is never released";
    EXPECT_EQ(orelText(owner), L"constant");
}

// Every seed of the interface-layer string's fuzz harness runs through its driver, with each
// encoding code, and every prefix of a mixed input.
TEST(OrelString, FuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "orel-string";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        // Binary mode keeps CR LF and other control bytes exactly as stored.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // The first byte selects the code modulo the driver's 22 entries, so 32 selectors cover
        // them all and repeat the first ten. An empty seed has no first byte to replace and is
        // skipped.
        for (int selector = 0; selector < 32 && !data.empty(); ++selector) {
            data[0] = char(selector);
            // The driver returns 0 on both of its paths and signals a failed check with abort, so
            // a failure ends the test program instead of failing this expectation.
            EXPECT_EQ(orelFuzzBytes(reinterpret_cast<const uint8_t *>(data.data()), data.size()),
                      0);
        }
        ++seeds;
    }
    // Without this an empty seed directory would pass unnoticed.
    EXPECT_GE(seeds, 3);

    const char mixedBytes[] = "\xff\xfe\xef\xbb\xbf\x41\x00\r\n\xc3\xa9\xe4\xb8\xad\xc3";
    // The length is given explicitly because the bytes contain a NUL; the terminator of the
    // literal is left out.
    const std::string mixed(mixedBytes, sizeof mixedBytes - 1);
    // n runs from 0, where the driver gets just the selector and reads from a null pointer, to the
    // full length. In between, marks, the CR LF and the multi-byte characters are cut at each
    // possible place.
    for (size_t n = 0; n <= mixed.size(); ++n) {
        for (int selector = 0; selector < 22; ++selector) {
            const std::string data = std::string(1, char(selector)) + mixed.substr(0, n);
            EXPECT_EQ(orelFuzzBytes(reinterpret_cast<const uint8_t *>(data.data()), data.size()),
                      0);
        }
    }
}
