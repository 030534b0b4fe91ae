// INI reader, temporary file names and file copy.

#include "PvProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

const char *const kProfile = PV_TESTDATA_DIR "/profile.ini";
const wchar_t *const kWideProfile = L"" PV_TESTDATA_DIR "/profile.ini";

void writeFile(const std::string &name, const std::string &bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

} // namespace

TEST(PvProfile, ReadProfileStringFindsSectionsAndKeys)
{
    struct Case
    {
        const char *what;
        const char *section;
        const char *key;
        const char *defaultValue;
        int size;
        const char *value;
        int result;
    };

    const Case cases[] = {
            {"spaces around =", "Plot", "Copies", "d", 64, "3", 1},
            {"quotes removed, counted", "Plot", "Name", "d", 64, "A4", 4},
            {"keys match case-sensitively", "Plot", "copies", "dflt  ", 64, "dflt", 4},
            {"requested names are trimmed", " Plot ", " Copies ", "d", 64, "3", 1},
            {"no comment syntax", "Plot", ";x", "d", 64, "1", 1},
            {"a key of another section", "A", "y", "d", 64, "d", 1},
            {"a section seen again", "A", "z", "d", 64, "3", 1},
            {"inner spaces of a section name", "Spaced Name", "k", "d", 64, "v w", 3},
            {"missing section", "Nope", "x", "d", 64, "d", 1},
            {"null default", "Plot", "missing", nullptr, 64, "", 0},
            {"cut to size - 1", "Plot", "Count", "d", 4, "12a", 3},
            {"section names", nullptr, nullptr, "d", 64, "Plot\tA\tB\tSpaced Name\tA\t", 23},
            {"section names cut", nullptr, nullptr, "d", 8, "Plot\tA\t", 7},
            {"keys of a section", "Plot", nullptr, "d", 64, "Copies\tName\tCount\t;x\t", 21},
            {"keys of a missing section", "Nope", nullptr, "d", 64, "d", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(read_profile_string(c.section, c.key, c.defaultValue, buffer, c.size, kProfile),
                  c.result);
        EXPECT_STREQ(buffer, c.value);
    }
}

TEST(PvProfile, ReadProfileStringEdges)
{
    char buffer[16] = "####";
    EXPECT_EQ(read_profile_string("Plot", "Copies", "d", buffer, 1, kProfile), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(read_profile_string("Plot", "Copies", "d", nullptr, 16, kProfile), 0);
    // A missing file: the default only when a section was asked for.
    EXPECT_EQ(read_profile_string("Plot", "Copies", "d", buffer, 16, "no_such.ini"), 1);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(read_profile_string(nullptr, nullptr, "d", buffer, 16, "no_such.ini"), 0);
    EXPECT_STREQ(buffer, "");
    writeFile("empty.ini", "");
    EXPECT_EQ(read_profile_string(nullptr, nullptr, "d", buffer, 16, "empty.ini"), 1);
    // Lines end at carriage returns when the file has no line feed.
    writeFile("cr.ini", "[S]\rk=v\r");
    EXPECT_EQ(read_profile_string("S", "k", "d", buffer, 16, "cr.ini"), 1);
    EXPECT_STREQ(buffer, "v");
    // A value of quotes only becomes empty.
    writeFile("quotes.ini", "[S]\nk=\"\"\n");
    EXPECT_EQ(read_profile_string("S", "k", "d", buffer, 16, "quotes.ini"), 2);
    EXPECT_STREQ(buffer, "");
}

TEST(PvProfile, WideReadersConvertAndParse)
{
    wchar_t buffer[8];
    EXPECT_EQ(GetPrivateProfileString(L"Plot", L"Name", L"d", buffer, 8, kWideProfile), 4u);
    EXPECT_EQ(std::wstring(buffer), L"A4");
    EXPECT_EQ(GetPrivateProfileString(L"Plot", nullptr, nullptr, buffer, 8, kWideProfile), 21u);
    EXPECT_EQ(std::wstring(buffer), L"Copies\t"); // cut to the caller's size
    writeFile("utf8.ini", "[S]\nk=Gr\xc3\xbc\xc3\x9f"
                          "e\n");
    EXPECT_EQ(GetPrivateProfileString(L"S", L"k", L"", buffer, 8, L"utf8.ini"), 7u);
    EXPECT_EQ(std::wstring(buffer), L"Gr\u00fc\u00dfe");

    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Copies", 7, kWideProfile), 3u);
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Count", 7, kWideProfile), 12u);
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Missing", 7, kWideProfile), 7u);
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Copies", 7, L"no_such.ini"), 7u);
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 8, kWideProfile), 0u);
    EXPECT_TRUE(WritePrivateProfileString(L"Plot", L"Copies", L"9", kWideProfile));
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Copies", 7, kWideProfile), 3u);
}

TEST(PvProfile, GetTempFileName)
{
    wchar_t name[MAX_PATH];
    EXPECT_EQ(GetTempFileName(L"/tmp/", L"tp", 42, name), 13u);
    EXPECT_EQ(std::wstring(name), L"/tmp/tp42.tmp");

    // The random name was predictable and never created; now the file is made exclusively.
    wchar_t first[MAX_PATH], second[MAX_PATH];
    const UINT length = GetTempFileName(L"./", L"pv", 0, first);
    ASSERT_EQ(length, 2u + 2u + 6u + 4u);
    ASSERT_NE(GetTempFileName(L"./", L"pv", 0, second), 0u);
    const std::wstring a = first, b = second;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 4), L"./pv");
    EXPECT_EQ(a.substr(a.size() - 4), L".tmp");
    const std::string narrowA(a.begin(), a.end()), narrowB(b.begin(), b.end());
    EXPECT_TRUE(exists(narrowA));
    EXPECT_TRUE(exists(narrowB));
    std::remove(narrowA.c_str());
    std::remove(narrowB.c_str());

    EXPECT_EQ(GetTempFileName(L"no_such_folder/", L"pv", 0, first), 0u);
}

// CopyFile ignored its fail-if-exists flag and always replaced the target.
TEST(PvProfile, CopyFileHonoursFailIfExists)
{
    writeFile("copy_src.bin", std::string("a\0b\r\nc", 6));
    writeFile("copy_dst.bin", "old");
    EXPECT_FALSE(CopyFile(L"copy_src.bin", L"copy_dst.bin", TRUE));
    EXPECT_EQ(readFile("copy_dst.bin"), "old");
    EXPECT_TRUE(CopyFile(L"copy_src.bin", L"copy_dst.bin", FALSE));
    EXPECT_EQ(readFile("copy_dst.bin"), std::string("a\0b\r\nc", 6));
    std::remove("copy_dst.bin");
    EXPECT_TRUE(CopyFile(L"copy_src.bin", L"copy_dst.bin", TRUE));
    EXPECT_EQ(readFile("copy_dst.bin"), std::string("a\0b\r\nc", 6));

    // Copying a file onto itself would truncate it first.
    EXPECT_FALSE(CopyFile(L"copy_src.bin", L"./copy_src.bin", FALSE));
    EXPECT_EQ(readFile("copy_src.bin").size(), 6u);
    EXPECT_FALSE(CopyFile(L"no_such.bin", L"copy_new.bin", FALSE));
    EXPECT_FALSE(exists("copy_new.bin"));
    std::remove("copy_src.bin");
    std::remove("copy_dst.bin");
}
