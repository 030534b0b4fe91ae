// INI reader, temporary file names and file copy.

#include "PvProfile.h"

#include "PvProfileFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the INI readers, the INI writer, the temporary file naming and the file copy against real
// files, and compares return values, buffers and file bytes. The first reading tests share a fixed
// profile that nothing here writes to; the rest make their own input, in a temporary folder or,
// for the naming and copy tests, in the working directory. Table tests walk an array of cases and
// label a failure with the case's text. Later tests change a file between two reads, so there the
// order of writes and reads is itself under test.
const char *const kProfile = PV_TESTDATA_DIR "/profile.ini";
// The empty wide literal makes the whole joined string wide, so PV_TESTDATA_DIR has to be a plain
// string literal and both constants name the same file.
const wchar_t *const kWideProfile = L"" PV_TESTDATA_DIR "/profile.ini";

// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be read right after the call. Binary mode keeps "\r\n" and NUL bytes as given. A failed open or
// write is not reported here; it shows up in the later comparison.
void writeFile(const std::string &name, const std::string &bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so use exists()
// where the difference matters.
std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Follows symbolic links, and takes any failure of stat as "not there", for example a link whose
// target is gone.
bool exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

} // namespace

// Looks up the shared profile through the narrow reader. Expected texts and counts depend on that
// file, so a change to profile.ini has to be matched here.
TEST(PvProfile, ReadProfileStringFindsSectionsAndKeys)
{
    // A null section asks for the list of section names, and a null key with a section asks for
    // the list of that section's keys.
    struct Case
    {
        const char *what;
        const char *section;
        const char *key;
        const char *defaultValue;
        // Passed on as the buffer size, with the terminator included, so it must not exceed the 64
        // bytes of the buffer in the loop. A size of 4 leaves room for "12a" and the NUL.
        int size;
        const char *value;
        // Not always the length of the text: quotes are dropped from the buffer but still counted,
        // so "A4" comes back with 4.
        int result;
    };

    // In lists each name is followed by a tab, and a section that appears twice is listed twice: 5
    // + 2 + 2 + 12 + 2 characters make 23 for the section names. With size 8 the list is cut to 7
    // characters and 7 is returned. A default loses its trailing blanks, so "dflt  " arrives as
    // "dflt" with a count of 4.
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
        // Filled with a visible character, so a missing terminator cannot be hidden by a zero that
        // happened to be in the buffer.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(read_profile_string(c.section, c.key, c.defaultValue, buffer, c.size, kProfile),
                  c.result);
        EXPECT_STREQ(buffer, c.value);
    }
}

TEST(PvProfile, ReadProfileStringEdges)
{
    // Starts non-empty, so the empty string expected next proves that the reader wrote the
    // terminator itself.
    char buffer[16] = "####";
    // Size 1 has room for the terminator alone: the value "3" is dropped and the count is 0.
    EXPECT_EQ(read_profile_string("Plot", "Copies", "d", buffer, 1, kProfile), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(read_profile_string("Plot", "Copies", "d", nullptr, 16, kProfile), 0);
    // A missing file: the default only when a section was asked for.
    EXPECT_EQ(read_profile_string("Plot", "Copies", "d", buffer, 16, "no_such.ini"), 1);
    EXPECT_STREQ(buffer, "d");
    // Asking for section names in a missing file ignores the default and clears the buffer. The
    // empty file below differs: it exists but has no sections, so there the default "d" is
    // returned.
    EXPECT_EQ(read_profile_string(nullptr, nullptr, "d", buffer, 16, "no_such.ini"), 0);
    EXPECT_STREQ(buffer, "");
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(temp.writeFile("empty.ini", ""));
    EXPECT_EQ(
            read_profile_string(nullptr, nullptr, "d", buffer, 16, temp.path("empty.ini").c_str()),
            1);
    // Lines end at carriage returns when the file has no line feed.
    ASSERT_TRUE(temp.writeFile("cr.ini", "[S]\rk=v\r"));
    EXPECT_EQ(read_profile_string("S", "k", "d", buffer, 16, temp.path("cr.ini").c_str()), 1);
    EXPECT_STREQ(buffer, "v");
    // A value of quotes only becomes empty.
    ASSERT_TRUE(temp.writeFile("quotes.ini", "[S]\nk=\"\"\n"));
    // The two quotes are counted although both are removed, so a result of 2 goes with an empty
    // buffer.
    EXPECT_EQ(read_profile_string("S", "k", "d", buffer, 16, temp.path("quotes.ini").c_str()), 2);
    EXPECT_STREQ(buffer, "");
}

// Checks the wide functions on top of the same profile, with a buffer small enough to show how
// their counts differ from what they store.
TEST(PvProfile, WideReadersConvertAndParse)
{
    wchar_t buffer[8];
    EXPECT_EQ(GetPrivateProfileString(L"Plot", L"Name", L"d", buffer, 8, kWideProfile), 4u);
    EXPECT_EQ(std::wstring(buffer), L"A4");
    // The result is the length of the full key list, 21, although 7 characters and the terminator
    // fit. A caller cannot use it as the length of the buffer's text; the narrow reader returned
    // the cut length instead.
    EXPECT_EQ(GetPrivateProfileString(L"Plot", nullptr, nullptr, buffer, 8, kWideProfile), 21u);
    EXPECT_EQ(std::wstring(buffer), L"Copies\t"); // cut to the caller's size
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    // The literal is split before the "e" because a hexadecimal escape takes every hex digit that
    // follows it, and "\x9fe" would be one escape.
    ASSERT_TRUE(temp.writeFile("utf8.ini", "[S]\nk=Gr\xc3\xbc\xc3\x9f"
                                           "e\n"));
    // The count is in UTF-8 bytes, not wide characters: G, r and e take one byte each and the two
    // other letters two each, which makes 7 for a text of 5 characters.
    EXPECT_EQ(GetPrivateProfileString(L"S", L"k", L"", buffer, 8, temp.wpath("utf8.ini").c_str()),
              7u);
    EXPECT_EQ(std::wstring(buffer), L"Gr\u00fc\u00dfe");

    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Copies", 7, kWideProfile), 3u);
    // The stored value starts with "12a"; the number is read up to the first character that is not
    // a digit, which gives 12 rather than the default 7.
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Count", 7, kWideProfile), 12u);
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Missing", 7, kWideProfile), 7u);
    EXPECT_EQ(GetPrivateProfileInt(L"Plot", L"Copies", 7, L"no_such.ini"), 7u);
}

TEST(PvProfile, GetTempFileName)
{
    wchar_t name[MAX_PATH];
    // A number other than 0 goes into the name as decimal digits: 5 for the folder, 2 for the
    // prefix, 2 for "42" and 4 for ".tmp" make 13. Windows itself would write it in hexadecimal.
    EXPECT_EQ(GetTempFileName(L"/tmp/", L"tp", 42, name), 13u);
    EXPECT_EQ(std::wstring(name), L"/tmp/tp42.tmp");

    // The random name was predictable and never created; now the file is made exclusively.
    wchar_t first[MAX_PATH], second[MAX_PATH];
    const UINT length = GetTempFileName(L"./", L"pv", 0, first);
    // Folder, prefix, six generated characters and the extension, 14 in all. The folder already
    // ends in a slash.
    ASSERT_EQ(length, 2u + 2u + 6u + 4u);
    ASSERT_NE(GetTempFileName(L"./", L"pv", 0, second), 0u);
    const std::wstring a = first, b = second;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 4), L"./pv");
    EXPECT_EQ(a.substr(a.size() - 4), L".tmp");
    // Copies character by character, which is right for ASCII names such as these but would not
    // convert others.
    const std::string narrowA(a.begin(), a.end()), narrowB(b.begin(), b.end());
    // With the number 0 the call creates the file, not just the name, so the test has to remove
    // both files afterwards.
    EXPECT_TRUE(exists(narrowA));
    EXPECT_TRUE(exists(narrowB));
    std::remove(narrowA.c_str());
    std::remove(narrowB.c_str());

    // The file cannot be created in a folder that does not exist, and 0 reports that.
    EXPECT_EQ(GetTempFileName(L"no_such_folder/", L"pv", 0, first), 0u);
}

// CopyFile ignored its fail-if-exists flag and always replaced the target.
TEST(PvProfile, CopyFileHonoursFailIfExists)
{
    // The length is given because the text holds a NUL; without it the string would end after "a".
    // The NUL and "\r\n" show that the copy changes no bytes.
    writeFile("copy_src.bin", std::string("a\0b\r\nc", 6));
    writeFile("copy_dst.bin", "old");
    EXPECT_FALSE(CopyFile(L"copy_src.bin", L"copy_dst.bin", TRUE));
    EXPECT_EQ(readFile("copy_dst.bin"), "old");
    EXPECT_TRUE(CopyFile(L"copy_src.bin", L"copy_dst.bin", FALSE));
    EXPECT_EQ(readFile("copy_dst.bin"), std::string("a\0b\r\nc", 6));
    // With the target gone, the same call that was refused above has to succeed with the flag
    // still set.
    std::remove("copy_dst.bin");
    EXPECT_TRUE(CopyFile(L"copy_src.bin", L"copy_dst.bin", TRUE));
    EXPECT_EQ(readFile("copy_dst.bin"), std::string("a\0b\r\nc", 6));

    // Copying a file onto itself would truncate it first.
    EXPECT_FALSE(CopyFile(L"copy_src.bin", L"./copy_src.bin", FALSE));
    EXPECT_EQ(readFile("copy_src.bin").size(), 6u);
    EXPECT_FALSE(CopyFile(L"no_such.bin", L"copy_new.bin", FALSE));
    // A copy without a source must not leave an empty target behind.
    EXPECT_FALSE(exists("copy_new.bin"));
    std::remove("copy_src.bin");
    std::remove("copy_dst.bin");
}

// Writing changes only the line it names: everything else of the file stays byte for byte, and
// what was written reads back.
TEST(PvProfile, WritePrivateProfileStringEditsInPlace)
{
    // Holds the whole file before and after the call, so an unwanted change anywhere in it fails
    // the case. A null value removes a key; a null key removes the section.
    struct Case
    {
        const char *what;
        std::string before;
        const wchar_t *section;
        const wchar_t *key;
        const wchar_t *value;
        bool result;
        std::string after;
    };

    // A rewritten line loses its indentation and blanks: "  y = 2" becomes "y=9". A new key goes
    // right after the last key, ahead of blank lines and comments that lead to the next section,
    // and takes over the line break in use around it. Removing something absent counts as success.
    // Refused are names and values that would read back as something else: key "[x" with value "]"
    // would give the line "[x=]", a section header.
    const Case cases[] = {
            {"a key rewritten where it stands", "; head\n[A]\nx=1\n; note\n  y = 2\n[B]\ny=3\n",
             L"A", L"y", L"9", true, "; head\n[A]\nx=1\n; note\ny=9\n[B]\ny=3\n"},
            {"a new key after the last key of the first block",
             "[A]\nx=1\n\n; about B\n[B]\n[A]\nz=1\n", L"A", L"w", L"5", true,
             "[A]\nx=1\nw=5\n\n; about B\n[B]\n[A]\nz=1\n"},
            {"a key of the section's second block", "[A]\nx=1\n[B]\n[A]\nz=1\n", L"A", L"z", L"2",
             true, "[A]\nx=1\n[B]\n[A]\nz=2\n"},
            {"a section without keys", "[A]\n; only a comment\n[B]\n", L"A", L"x", L"1", true,
             "[A]\nx=1\n; only a comment\n[B]\n"},
            {"a new section, the last line ended first", "[A]\nx=1", L"B", L"k", L"v w", true,
             "[A]\nx=1\n[B]\nk=v w\n"},
            {"names trimmed", "[A]\nx=1\n", L" A ", L" x\t", L"2", true, "[A]\nx=2\n"},
            {"carriage returns and line feeds kept", "[A]\r\nx=1\r\n", L"A", L"x", L"2", true,
             "[A]\r\nx=2\r\n"},
            {"a new key with both breaks", "[A]\r\nx=1\r\n", L"A", L"y", L"3", true,
             "[A]\r\nx=1\r\ny=3\r\n"},
            {"carriage returns only", "[A]\rx=1\r", L"A", L"y", L"2", true, "[A]\rx=1\ry=2\r"},
            {"a tail of carriage returns after the last line feed", "[A]\nx=1\n[B]\ry=2", L"B",
             L"z", L"3", true, "[A]\nx=1\n[B]\ry=2\rz=3\r"},
            {"an empty file", "", L"A", L"x", L"1", true, "[A]\nx=1\n"},
            {"null value removes the key from every block", "[A]\nx=1\ny=2\n[A]\nx=3\n", L"A", L"x",
             nullptr, true, "[A]\ny=2\n[A]\n"},
            {"null key removes every block of the section", "[A]\nx=1\n; c\n[B]\ny=2\n[A]\nz=3\n",
             L"A", nullptr, nullptr, true, "[B]\ny=2\n"},
            {"removing what is not there", "[A]\nx=1\n", L"B", L"x", nullptr, true, "[A]\nx=1\n"},
            {"null section", "[A]\nx=1\n", nullptr, L"x", L"2", false, "[A]\nx=1\n"},
            {"empty section", "[A]\nx=1\n", L" ", L"x", L"2", false, "[A]\nx=1\n"},
            {"] in a section name", "[A]\nx=1\n", L"A]B", L"x", L"2", false, "[A]\nx=1\n"},
            {"= in a key", "[A]\nx=1\n", L"A", L"x=y", L"2", false, "[A]\nx=1\n"},
            {"a key that reads as a header", "[A]\nx=1\n", L"A", L"[x", L"]", false, "[A]\nx=1\n"},
            {"an empty key", "[A]\nx=1\n", L"A", L"", L"2", false, "[A]\nx=1\n"},
            {"a line break in a value", "[A]\nx=1\n", L"A", L"x", L"2\n[B]", false, "[A]\nx=1\n"},
            {"a line break in a section", "[A]\nx=1\n", L"A\rB", L"x", L"2", false, "[A]\nx=1\n"},
    };
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    const std::wstring file = temp.wpath("edit.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so no case starts from the result of the one before.
        ASSERT_TRUE(temp.writeFile("edit.ini", c.before));
        // A BOOL may be any non-zero value for success, so it is compared with FALSE before it
        // meets a bool.
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()) != FALSE,
                  c.result);
        EXPECT_EQ(temp.readFile("edit.ini"), c.after);
        // Reading back makes sense only where a value was stored. The default "none" would reveal
        // a key that the reader cannot find.
        if (c.result && c.key && c.value) {
            wchar_t buffer[64];
            GetPrivateProfileString(c.section, c.key, L"none", buffer, 64, file.c_str());
            EXPECT_EQ(std::wstring(buffer), c.value);
        }
    }
}

TEST(PvProfile, WritePrivateProfileStringFiles)
{
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    // A missing file is made; removing from a missing file makes none.
    const std::wstring made = temp.wpath("made.ini");
    EXPECT_TRUE(WritePrivateProfileString(L"A", L"x", nullptr, made.c_str()));
    EXPECT_FALSE(exists(temp.path("made.ini")));
    EXPECT_TRUE(WritePrivateProfileString(L"A", L"x", L"1", made.c_str()));
    // A file made by the writer begins with the section header, with no blank line ahead of it.
    EXPECT_EQ(temp.readFile("made.ini"), "[A]\nx=1\n");
    // Folders are not made on the way: a missing folder, a path that is itself a folder and a null
    // name all fail.
    EXPECT_FALSE(
            WritePrivateProfileString(L"A", L"x", L"1", temp.wpath("no_folder/a.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString(L"A", L"x", L"1", temp.wpath().c_str()));
    EXPECT_FALSE(WritePrivateProfileString(L"A", L"x", L"1", nullptr));

    // The replaced file keeps its permissions, and a link stays a link to it.
    ASSERT_TRUE(temp.writeFile("kept.ini", "[A]\nx=1\n"));
    ASSERT_EQ(::chmod(temp.path("kept.ini").c_str(), 0640), 0);
    // A relative link target is resolved from the link's own folder, so this points to the file in
    // the temporary folder and not to one in the working directory.
    ASSERT_EQ(::symlink("kept.ini", temp.path("link.ini").c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString(L"A", L"x", L"2", temp.wpath("link.ini").c_str()));
    struct stat st;
    // lstat looks at the link itself, while the stat below follows it. Writing a new file over the
    // link's name would pass the content check only through the link and fail here.
    ASSERT_EQ(::lstat(temp.path("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(temp.path("kept.ini").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permission bits with the set-id
    // and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(temp.readFile("kept.ini"), "[A]\nx=2\n");
}

TEST(PvProfile, GetPrivateProfileSectionNames)
{
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    // Three names should come out: the second [A] is a repeat, [] has no name and "; [D]" does not
    // start with a bracket, while blanks around [C] do no harm.
    ASSERT_TRUE(temp.writeFile("names.ini", "x=0\n[A]\n[B]\nk=1\n[A]\n[]\n; [D]\n [C] \n"));
    const std::wstring file = temp.wpath("names.ini");

    // The list holds the exact characters expected in the buffer, NULs included, which is why the
    // cases give lengths: a plain literal would end at the first NUL.
    struct Case
    {
        const char *what;
        DWORD size;
        DWORD result;
        std::wstring list;
    };

    // Each name ends in a NUL and one more ends the list, so A, B and C need 7 characters and the
    // result, without the last NUL, is 6. At size 6 the name C no longer fits, and the result is 6
    // - 2 = 4. At size 5 the stored names take 4 characters, yet the result is 5 - 2 = 3, so a cut
    // list is recognised by the size less two.
    const Case cases[] = {
            {"each name once, in file order", 16, 6, std::wstring(L"A\0B\0C\0\0", 7)},
            {"exactly enough room", 7, 6, std::wstring(L"A\0B\0C\0\0", 7)},
            {"whole names only, a cut list is the size less two", 6, 4,
             std::wstring(L"A\0B\0\0\0", 6)},
            {"a cut list, the rest cleared", 5, 3, std::wstring(L"A\0B\0\0", 5)},
            {"room for the list's end only", 2, 0, std::wstring(L"\0\0", 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        wchar_t buffer[16];
        std::wmemset(buffer, L'#', 16);
        EXPECT_EQ(GetPrivateProfileSectionNames(buffer, c.size, file.c_str()), c.result);
        // Compares by length instead of up to the first NUL, so the cleared characters after a cut
        // list are checked too.
        EXPECT_EQ(std::wstring(buffer, c.list.size()), c.list);
    }
    wchar_t buffer[4] = L"##";
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 4, temp.wpath("none.ini").c_str()), 0u);
    // A missing file still has to clear the buffer, which held "##" before the call.
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(GetPrivateProfileSectionNames(nullptr, 4, file.c_str()), 0u);
}

// Every key read the whole file again and parsed it up to the key: a file of thousands of
// sections took seconds to read key by key.
TEST(PvProfile, ManyKeysOfALargeFileReadQuickly)
{
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    // Three reads for each section make 6000 calls, enough for any work that grows with the file
    // on every call to dominate the time.
    constexpr int kSections = 2000;
    std::string text = "; a job of many sheets\n";
    for (int i = 0; i < kSections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Sheet " + n + "]\nName = sheet" + n + "\nCopies=" + n + "\nLayout=Model\n";
    }
    ASSERT_TRUE(temp.writeFile("large.ini", text));
    const std::wstring file = temp.wpath("large.ini");
    // Started after the file is written, so making the input does not count. The steady clock is
    // not moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    wchar_t buffer[64];
    for (int i = 0; i < kSections; ++i) {
        const std::wstring section = L"Sheet " + std::to_wstring(i);
        GetPrivateProfileString(section.c_str(), L"Name", L"", buffer, 64, file.c_str());
        ASSERT_EQ(std::wstring(buffer), L"sheet" + std::to_wstring(i));
        ASSERT_EQ(GetPrivateProfileInt(section.c_str(), L"Copies", -1, file.c_str()),
                  static_cast<UINT>(i));
        // A missing key gives the default: -1 comes back as the largest UINT, which no section
        // number here can equal.
        ASSERT_EQ(GetPrivateProfileInt(section.c_str(), L"Missing", -1, file.c_str()),
                  static_cast<UINT>(-1));
    }
    // A name takes at most 6 + 4 characters and its NUL, so 2000 names need less than 22000 of
    // these 131072 places and the list is not cut.
    std::vector<wchar_t> names(128 * 1024);
    EXPECT_GT(GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()),
                                            file.c_str()),
              0u);
    // Building the string stops at the first NUL, so this sees just the first name of the list.
    EXPECT_EQ(std::wstring(names.data()), L"Sheet 0");
    const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, pvTimeLimit(0.5));
}

// A file changed between two reads answers with what it holds now: rewritten with other text
// of the same size, replaced by another file, rewritten again at once, or written through the
// writer.
TEST(PvProfile, ReadersSeeTheFileAsItIsNow)
{
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    const std::string name = temp.path("change.ini");
    const std::wstring file = temp.wpath("change.ini");
    wchar_t buffer[64];
    // The buffer is shared with the section name call further down, so the answer is returned as a
    // copy. "none" stands for a key that was not found, and null arguments ask for lists as in the
    // reader.
    const auto read = [&](const wchar_t *section, const wchar_t *key) {
        GetPrivateProfileString(section, key, L"none", buffer, 64, file.c_str());
        return std::wstring(buffer);
    };

    // The same size, the modification time moved on explicitly.
    ASSERT_TRUE(temp.writeFile("change.ini", "[A]\nx=1\n"));
    // This read comes before the change on purpose: a reader that keeps what it parsed now holds
    // the old text and must notice the new one.
    EXPECT_EQ(read(L"A", L"x"), L"1");
    struct stat st;
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    ASSERT_TRUE(temp.writeFile("change.ini", "[A]\nx=2\n"));
    // Built from the times before the rewrite and moved on by 10 seconds, so the modification time
    // differs even if both writes fall into one clock tick. The size stays the same, so it cannot
    // give the change away.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += 10;
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    EXPECT_EQ(read(L"A", L"x"), L"2");
    EXPECT_EQ(GetPrivateProfileInt(L"A", L"x", 7, file.c_str()), 2u);

    // Another size, other sections.
    ASSERT_TRUE(temp.writeFile("change.ini", "[B]\ny=long value\n"));
    EXPECT_EQ(read(L"A", L"x"), L"none");
    EXPECT_EQ(read(L"B", L"y"), L"long value");
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 64, file.c_str()), 2u);
    EXPECT_EQ(std::wstring(buffer, 3), std::wstring(L"B\0\0", 3));

    // Replaced by another file (another inode).
    ASSERT_TRUE(temp.writeFile("other.ini", "[C]\nz=3\n"));
    // The rename puts a different file under the old name, so the name alone does not tell that
    // the content changed.
    ASSERT_EQ(::rename(temp.path("other.ini").c_str(), name.c_str()), 0);
    EXPECT_EQ(read(L"C", L"z"), L"3");
    EXPECT_EQ(read(L"B", L"y"), L"none");

    // Rewritten in quick turns with texts of one size: the file's times need not move on.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Neighbouring rounds differ in the digit, and one digit keeps the text at 8 bytes: round
        // 9 writes 9 and round 10 writes 0.
        const std::string digit = std::to_string(i % 10);
        ASSERT_TRUE(temp.writeFile("change.ini", "[D]\nk=" + digit + "\n"));
        EXPECT_EQ(read(L"D", L"k"), std::wstring(digit.begin(), digit.end()));
    }

    // Removed, then written by the writer.
    ASSERT_EQ(std::remove(name.c_str()), 0);
    // The last round left k=9, so an answer other than "none" would come from the removed file.
    EXPECT_EQ(read(L"D", L"k"), L"none");
    EXPECT_EQ(GetPrivateProfileInt(L"D", L"k", 7, file.c_str()), 7u);
    ASSERT_TRUE(WritePrivateProfileString(L"D", L"k", L"5", file.c_str()));
    EXPECT_EQ(read(L"D", L"k"), L"5");
    // Same size as the write before and straight after it, so the reader has to notice a change
    // made by the writer as well.
    ASSERT_TRUE(WritePrivateProfileString(L"D", L"k", L"6", file.c_str()));
    EXPECT_EQ(read(L"D", L"k"), L"6");
    EXPECT_EQ(GetPrivateProfileInt(L"D", L"k", 7, file.c_str()), 6u);
    ASSERT_TRUE(WritePrivateProfileString(L"E", L"j", L"x", file.c_str()));
    EXPECT_EQ(read(L"E", L"j"), L"x");
    EXPECT_EQ(read(L"E", nullptr), std::wstring(L"j\t"));
    // Removes section D with its keys, which leaves E as the only name in the list read at the
    // end.
    ASSERT_TRUE(WritePrivateProfileString(L"D", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(read(L"D", L"k"), L"none");
    EXPECT_EQ(read(nullptr, nullptr), L"E\t");
}

// Feeds the stored fuzz inputs through the fuzz driver in an ordinary test run, each by way of the
// same file in the temporary folder.
TEST(PvProfile, FuzzSeedsReplay)
{
    PvTempDir temp("PvProfile");
    ASSERT_TRUE(temp.isValid());
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("profile");
    // Without this check a missing seed folder would let the test pass with an empty loop.
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(PvProfileFuzz::run(seed.bytes.data(), seed.bytes.size(), temp.path("f.ini")), 0);
    }
}
