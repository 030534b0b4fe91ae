// Text files: byte-order marks, the encodings, line ends, the escape form, lines and strings.
#include "PvFileEx.h"

#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "IPvFileFactory.h"

namespace {

// Tests reading and writing text through PvFileEx and PvFileWrapper, and the static character
// parsers of HqCharFormatter. The reading tests put known bytes in a temporary folder, open them
// through the fixture and compare what the wrapper hands back. The writing test goes the other way
// and compares the finished file's bytes on disk. A PvFileEx keeps the position, the encoding and
// the two conversion flags, so a test sets the flags and takes in the byte-order mark before it
// reads characters. Each test deletes the file it opened.
class PvFileExTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        // Runs before each test. Repeating the runtime start is harmless because it remembers that
        // the classes are registered, and the file factory is set up before any test opens a file.
        PvTempDirTest::SetUp();
        pvDwgTestStartRuntime();
        PvUnixFileFactory::initialize();
    }

    // Opened to read as a disk file (hint 0) or a memory file (hint 1).
    PvFileEx *open(const std::string &name, int hint)
    {
        // The caller owns the result and must delete it. It is null when the file does not exist,
        // so tests assert on it before use.
        return ktdbFileHandleByName(tempDir().wpath(name).c_str(), 3, 1, 0, hint);
    }
};

// Collects characters from the current position until the first failed read, which is the end of
// the data or an end-of-file mark. A byte-order mark already taken in is therefore not part of the
// result. The wrapper is local, and the caller still deletes the file.
std::wstring readAll(PvFileEx &file)
{
    PvFileWrapper text(&file);
    std::wstring out;
    wchar_t character = 0;
    while (text.readCharacter(character))
        out += character;
    return out;
}

TEST_F(PvFileExTest, ReadsEachEncodingWithItsMarkLineEndsAndEscapes)
{
    const struct
    {
        const char *name;
        // Texts with zero bytes need an explicit length, or the string would end at the first
        // zero. Some literals are split because a hex escape takes in every hex digit after it:
        // \x1A followed directly by CD would be read as one longer number.
        std::string bytes;
        // With escape set, \U+00E9 becomes one character; otherwise its seven characters come
        // through as they are. With lineEnd set, both CR LF and a lone CR become one LF.
        bool escape, lineEnd;
        bool mark;
        // As the rows show, 1 is 8-bit, 2 UTF-8, 3 UTF-16 little-endian and 4 UTF-16 big-endian.
        int encoding;
        std::wstring text;
    } cases[] = {
            {"UTF-16 LE",
             std::string("\xFF\xFE"
                         "A\0\r\0\n\0B\0",
                         10),
             false, true, true, 3, L"A\nB"},
            {"UTF-16 BE, lone CR", std::string("\xFE\xFF\0A\0\r\0B", 8), false, true, true, 4,
             L"A\nB"},
            {"UTF-8",
             "\xEF\xBB\xBF"
             "\xC3\xA9\xE4\xB8\xAD",
             false, true, true, 2, L"\u00E9\u4E2D"},
            {"8-bit CR LF", "A\r\nB", false, true, false, 1, L"A\nB"},
            {"8-bit lone CR", "A\rB", false, true, false, 1, L"A\nB"},
            {"8-bit CR kept", "A\r\nB", false, false, false, 1, L"A\r\nB"},
            {"escape", "x\\U+00E9y", true, true, false, 1, L"x\u00E9y"},
            {"escape lower case", "\\u+00e9", true, true, false, 1, L"\u00E9"},
            {"not an escape", "\\X+00E9", true, true, false, 1, L"\\X+00E9"},
            {"escape at the end", "a\\U+00", true, true, false, 1, L"a\\U+00"},
            {"escape off", "\\U+00E9", false, true, false, 1, L"\\U+00E9"},
            {"end-of-file mark",
             "AB\x1A"
             "CD",
             false, true, false, 1, L"AB"},
            {"half a UTF-8 mark",
             "\xEF\xBB"
             "A",
             false, true, false, 1, L""},
            {"half a four-byte mark", std::string("\0\0A", 3), false, true, false, 1, L""},
    };

    for (int hint : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", hint " << hint);
            ASSERT_TRUE(writeFile("t.txt", c.bytes));
            PvFileEx *file = open("t.txt", hint);
            ASSERT_NE(file, nullptr);
            file->setEscapeFlag(c.escape);
            file->setLineEndFlag(c.lineEnd);
            // Must come before encoding() and readAll(): it selects the encoding from the mark and
            // moves past it.
            EXPECT_EQ(file->readByteOrderMark(), c.mark);
            EXPECT_EQ(file->encoding(), c.encoding);
            if (!c.mark) {
                // Bytes looked at in search of a mark must be given back. For EF BB 41 the first
                // two match a UTF-8 mark but the third does not, so the position has to be 0
                // again.
                EXPECT_EQ(file->tell(), 0);
            }
            // The two rows with half a mark have no expected text; for them just the mark, the
            // encoding and the position are checked.
            if (!c.text.empty()) {
                EXPECT_EQ(readAll(*file), c.text);
            }
            delete file;
        }
    }
}

TEST_F(PvFileExTest, TheEndOfFileMarkStaysUnread)
{
    ASSERT_TRUE(writeFile("t.txt", "A\x1A"));
    PvFileEx *file = open("t.txt", 0);
    ASSERT_NE(file, nullptr);
    PvFileWrapper text(file);
    wchar_t character = 0;
    EXPECT_TRUE(text.readCharacter(character));
    EXPECT_FALSE(text.readCharacter(character));
    // The mark at offset 1 is not consumed by the failed read, so a repeated attempt fails at the
    // same place.
    EXPECT_EQ(file->tell(), 1);
    EXPECT_TRUE(text.getCharacter(character) == false && file->tell() == 1);
    delete file;
}

TEST_F(PvFileExTest, WritesEachEncoding)
{
    // The expected bytes hold no byte-order mark, since setEncoding alone does not write one, and
    // each LF goes out as CR LF.
    const struct
    {
        const char *name;
        int encoding;
        std::wstring text;
        std::string bytes;
    } cases[] = {
            {"UTF-16 BE", 4, L"A\n", std::string("\0A\0\r\0\n", 6)},
            {"UTF-16 LE", 3, L"\u00E9", std::string("\xE9\0", 2)},
            {"UTF-8", 2, L"\u00E9\n", "\xC3\xA9\r\n"},
            {"8-bit", 1, L"ab\n", "ab\r\n"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvFileEx *file = ktdbFileHandleByName(tempDir().wpath("out/w.txt").c_str(), 0, 0, 0, 1);
        ASSERT_NE(file, nullptr);
        file->setEncoding(c.encoding);
        PvFileWrapper text(file);
        int written = -1;
        // Both counts are in characters of the source text, not bytes: "A\n" in UTF-16 gives 2
        // although six bytes reach the file.
        EXPECT_EQ(text.writeString(c.text.c_str(), -1, written), static_cast<int>(c.text.size()));
        EXPECT_EQ(written, static_cast<int>(c.text.size()));
        // The bytes are compared after close and delete, when the content must have reached the
        // disk.
        text.close();
        delete file;
        EXPECT_EQ(pvDwgFileContents(tempDir().path("out/w.txt")), c.bytes);
    }
}

TEST_F(PvFileExTest, CharacterFormatting)
{
    char out[16] = {};
    // A room of one byte is refused with 0, even for a character that needs one byte.
    EXPECT_EQ(HqCharFormatter::wcharToAnsiOrUtf8(L'a', out, 1, true, false, true), 0);
    EXPECT_EQ(HqCharFormatter::wcharToAnsiOrUtf8(L'\n', out, 16, true, false, true), 2);
    EXPECT_EQ(std::string(out, 2), "\r\n");
    // U+4E2D splits into the bit groups 4, 38 and 2D (hex), which gives the UTF-8 bytes E4, B8,
    // AD.
    EXPECT_EQ(HqCharFormatter::wcharToAnsiOrUtf8(L'\u4E2D', out, 16, false, false, true), 3);
    EXPECT_EQ(std::string(out, 3), "\xE4\xB8\xAD");

    wchar_t character = 0;
    EXPECT_TRUE(HqCharFormatter::parseCIF("\\U+4e2D", character));
    EXPECT_EQ(character, L'\u4E2D');
    // In turn: a digit short, a wrong sign, no backslash, a wrong letter and a digit that is not
    // hexadecimal.
    for (const char *bad : {"\\U+4E2", "\\U-4E2D", "U+4E2D", "\\V+4E2D", "\\U+4G2D"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(HqCharFormatter::parseCIF(bad, character));
    }

    // The code-page escape: two bytes of the selected code page (or one, after a zero byte)
    // that must make exactly one character there.
    const struct
    {
        // The digit after the plus sign selects the code page and the next four are two bytes in
        // hex: \M+182A0 is page 1 with bytes 82 A0.
        const char *text;
        wchar_t character;
    } mif[] = {{"\\M+182A0", L'\u3042'},
               {"\\m+5c4e3", L'\u4F60'},
               {"\\M+10041", L'A'},
               {"\\M+3B0A1", L'\uAC00'}};

    for (const auto &c : mif) {
        SCOPED_TRACE(c.text);
        character = 0;
        EXPECT_TRUE(HqCharFormatter::parseMIF(c.text, character));
        EXPECT_EQ(character, c.character);
    }
    for (const char *bad : {"\\M+18220", "\\M+182", "\\M+082A0", "\\M+682A0", "\\U+182A0",
                            "\\M+10000", "M+182A0", "\\M+1G2A0"}) {
        SCOPED_TRACE(bad);
        // A refused escape must leave the target untouched, which the # makes visible.
        character = L'#';
        EXPECT_FALSE(HqCharFormatter::parseMIF(bad, character));
        EXPECT_EQ(character, L'#');
    }
    EXPECT_FALSE(HqCharFormatter::parseMIF(nullptr, character));
}

TEST_F(PvFileExTest, LinesAndStrings)
{
    ASSERT_TRUE(writeFile("l.txt", "one\r\ntwo\nthree"));
    PvFileEx *file = open("l.txt", 1);
    ASSERT_NE(file, nullptr);
    PvFileWrapper text(file);
    wchar_t line[16];
    // A room of 1 holds just the terminator: the call fails with an empty line and consumes
    // nothing, as the next call still returns the whole first line.
    EXPECT_FALSE(text.readLine(line, 1));
    EXPECT_STREQ(line, L"");
    EXPECT_TRUE(text.readLine(line, 16));
    EXPECT_STREQ(line, L"one\n");
    // A room of 3 takes two characters and the terminator; the rest of the line stays for the next
    // call.
    EXPECT_TRUE(text.readLine(line, 3));
    EXPECT_STREQ(line, L"tw");
    EXPECT_TRUE(text.readLine(line, 16));
    EXPECT_STREQ(line, L"o\n");
    int read = -1;
    // Filled with x so that the terminator written after the fifth character can be told from what
    // was there before.
    wchar_t chars[8] = {L'x', L'x', L'x', L'x', L'x', L'x', L'x', L'x'};
    // Eight characters are asked for and five remain, so the call reports failure yet still
    // delivers those five and their count.
    EXPECT_FALSE(text.readString(chars, 8, read));
    EXPECT_EQ(read, 5);
    EXPECT_EQ(std::wstring(chars, 6), std::wstring(L"three\0", 6));
    EXPECT_FALSE(text.readLine(line, 16));
    delete file;

    EXPECT_EQ(ktdbFileHandleByName(tempDir().wpath("missing.txt").c_str(), 3, 1, 0, 0), nullptr);
    EXPECT_EQ(ktdbFileHandleByName(tempDir().wpath("missing.txt").c_str(), 3, 1, 0, 1), nullptr);
}

} // namespace
