/*
 * Checks the reader of text files through lists of module names: which lines are skipped, what is
 * kept of a line, and how opening and over-long lines fail. Test files go to one temporary folder,
 * created on first use and shared by the tests, so each test picks its own file name.
 */
#include "TavoTextFileReader.h"

#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Lists are written to a folder of their own, never beside the test program.
const PvTempDir &readerTestDir()
{
    static const PvTempDir dir("tavoreader");
    return dir;
}

std::wstring writeFile(const char *name, const std::string &bytes)
{
    readerTestDir().writeFile(name, bytes);
    return readerTestDir().wpath(name);
}

// Reads the names of a module list the way the linker does.
std::vector<std::wstring> moduleNames(TavoTextFileReader &reader)
{
    std::vector<std::wstring> names;
    wchar_t line[1024];
    // The condition amounts to "neither at the end nor failed". Testing for the end alone is not
    // enough, because an over-long line fails without reaching it.
    while (!reader.isEOF() && !(reader.fail() && !reader.isEOF())) {
        if (reader.skipSpecial(line, 1024, 1u, L";", 1u, L"", 2u, L"//", 0u))
            names.emplace_back(line);
    }
    return names;
}

} // namespace

TEST(TavoTextFileReader, ModuleListSkipsCommentsAndKeepsNamesAsRead)
{
    const std::wstring path =
            writeFile("list.txt", "; comment\n\n   ;indented comment\n// slashes\n"
                                  "a;b\n/single\n  name.dll\nwin.dll\r\ntail.dll  ");
    TavoTextFileReader reader;
    ASSERT_TRUE(reader.open(path.c_str()));
    // Leading blanks go, but trailing blanks and the carriage return stay. A semicolon inside
    // "a;b" and a single slash start no comment, and the last line counts without a line break.
    const std::vector<std::wstring> expected = {L"a;b", L"/single", L"name.dll", L"win.dll\r",
                                                L"tail.dll  "};
    EXPECT_EQ(moduleNames(reader), expected);
}

TEST(TavoTextFileReader, OnlyCommentsYieldNothing)
{
    const std::wstring path = writeFile("comments.txt", "  ; a\n\n// b\n\n");
    TavoTextFileReader reader;
    ASSERT_TRUE(reader.open(path.c_str()));
    EXPECT_TRUE(moduleNames(reader).empty());
}

TEST(TavoTextFileReader, OpenRefusesMissingFilesAndClosesThePreviousOne)
{
    TavoTextFileReader reader;
    EXPECT_FALSE(reader.open(nullptr));
    EXPECT_FALSE(reader.open(L""));
    EXPECT_FALSE(reader.open(L"no-such-list.txt"));
    EXPECT_FALSE(reader.isOpen());
    const std::wstring first = writeFile("first.txt", "one\n");
    const std::wstring second = writeFile("second.txt", "two\n");
    ASSERT_TRUE(reader.open(first.c_str()));
    // Opened without closing the first file, so reading "two" below shows that the reader has
    // switched files.
    ASSERT_TRUE(reader.open(second.c_str()));
    wchar_t line[16];
    reader.nextLine(line, 16);
    EXPECT_STREQ(line, L"two");
    reader.close();
    EXPECT_FALSE(reader.isOpen());
}

TEST(TavoTextFileReader, OverLongLineFailsWithoutReachingTheEnd)
{
    const std::wstring path = writeFile("long.txt", std::string(40, 'x') + "\nnext\n");
    TavoTextFileReader reader;
    ASSERT_TRUE(reader.open(path.c_str()));
    // Eight characters hold seven of the forty x's and the terminating null.
    wchar_t line[8];
    reader.nextLine(line, 8);
    EXPECT_TRUE(reader.fail());
    EXPECT_FALSE(reader.isEOF());
    EXPECT_EQ(std::wstring(line), L"xxxxxxx");
}
