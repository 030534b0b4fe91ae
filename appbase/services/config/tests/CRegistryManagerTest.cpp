// Export of key trees to the registry text format and the primitives that read that format.

#include "CRegistryManager.h"

#include "PvConfigTestFolder.h"
#include "PvRxRegistry.h"
#include "PvTestRegistryManager.h"
#include "TavoRtCodes.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QPvMessageCenter.h"

namespace {

// A key tree in memory behind the registry calls.
struct FakeValue
{
    // An empty name stands for the key's default value, which the export writes as @.
    std::wstring name;
    DWORD type;
    // Raw data as the registry would hold it: numbers lowest byte first, texts with their
    // terminator.
    std::vector<BYTE> bytes;
};

struct FakeKey
{
    std::wstring name;
    std::vector<FakeValue> values;
    // Each child lives in its own allocation, so a reference returned by child() stays valid when
    // the vector grows.
    std::vector<std::unique_ptr<FakeKey>> children;

    // Appends without looking for an existing child of that name; with duplicates, fakeFind
    // returns the last one.
    FakeKey &child(const std::wstring &childName)
    {
        children.push_back(std::make_unique<FakeKey>());
        children.back()->name = childName;
        return *children.back();
    }
};

struct FakeRegistry
{
    // One tree answers for every root handle; which root was asked for shows only in openedRoots.
    FakeKey root;
    std::vector<std::uintptr_t> openedRoots;
    bool failOpen = false;
    // Written values are collected here and never enter the tree, so a later enumeration does not
    // see them.
    std::vector<FakeValue> setValues;
};

// The registry calls are plain functions with no context argument, so they reach the running
// test's tree through this pointer. It is set only between SetUp and TearDown.
FakeRegistry *g_fake = nullptr;

// Walks the path one part at a time, matching names exactly, case included. An empty path gives
// the starting key. For "Soft\A" the first part ends at 4, the next starts at 5, and the result is
// A under Soft. A part without a match gives null.
FakeKey *fakeFind(FakeKey &from, const std::wstring &path)
{
    FakeKey *key = &from;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring part = path.substr(start, end - start);
        FakeKey *next = nullptr;
        for (auto &c : key->children)
            if (c->name == part)
                next = c.get();
        if (!next)
            return nullptr;
        key = next;
        // After the last part this lands one past the end of the path, which ends the loop.
        start = end + 1;
    }
    return key;
}

// The handle given out is the address of the FakeKey itself, which the other calls cast back. On
// failure the result is left unwritten.
LONG fakeOpen(HKEY root, LPCWSTR subKey, DWORD, DWORD, HKEY *result)
{
    // Recorded before the lookup, so failed opens count too.
    g_fake->openedRoots.push_back(reinterpret_cast<std::uintptr_t>(root));
    FakeKey *key = g_fake->failOpen ? nullptr : fakeFind(g_fake->root, subKey ? subKey : L"");
    if (!key)
        return 2;
    *result = key;
    return 0;
}

// Raises the two maxima from whatever they hold on entry, so they must be initialised before the
// call. The name length is in characters without the terminator, the data length in bytes; a key
// without values changes neither.
LONG fakeQueryInfo(HKEY handle, LPWSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD,
                   LPDWORD maxName, LPDWORD maxData, LPDWORD, FILETIME *)
{
    const FakeKey &key = *static_cast<FakeKey *>(handle);
    for (const FakeValue &v : key.values) {
        *maxName = std::max<DWORD>(*maxName, static_cast<DWORD>(v.name.size()));
        *maxData = std::max<DWORD>(*maxData, static_cast<DWORD>(v.bytes.size()));
    }
    return 0;
}

// Both lengths go in as capacities and come out as actual sizes, so they must be set again before
// each call. "Path" needs room for 5 characters and reports 4. An index past the last value
// answers 259, which ends an enumeration.
LONG fakeEnumValue(HKEY handle, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type,
                   BYTE *data, LPDWORD dataLength)
{
    const FakeKey &key = *static_cast<FakeKey *>(handle);
    if (index >= key.values.size())
        return 259;
    const FakeValue &v = key.values[index];
    // Checked before anything is copied, so a buffer that is too small is left as it was.
    if (v.name.size() + 1 > *nameLength || v.bytes.size() > *dataLength)
        return 234;
    std::wcscpy(name, v.name.c_str());
    *nameLength = static_cast<DWORD>(v.name.size());
    // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
    if (!v.bytes.empty())
        std::memcpy(data, v.bytes.data(), v.bytes.size());
    *dataLength = static_cast<DWORD>(v.bytes.size());
    *type = v.type;
    return 0;
}

// Children come in the order they were added, which makes the order of exported sections
// predictable. The capacity includes the terminator.
LONG fakeEnumKey(HKEY handle, DWORD index, LPWSTR name, DWORD nameLength)
{
    const FakeKey &key = *static_cast<FakeKey *>(handle);
    if (index >= key.children.size())
        return 259;
    if (key.children[index]->name.size() + 1 > nameLength)
        return 234;
    std::wcscpy(name, key.children[index]->name.c_str());
    return 0;
}

// Handles point into the fixture's tree, so there is nothing to release.
LONG fakeClose(HKEY)
{
    return 0;
}

LONG fakeSetValue(HKEY, LPCWSTR name, DWORD, DWORD type, const BYTE *data, DWORD size)
{
    // The bytes are copied, so the record outlives the buffer of the call.
    g_fake->setValues.push_back({name, type, std::vector<BYTE>(data, data + size)});
    return 0;
}

// The entries are matched by position, so their order must follow the members of the table type.
const PvRegistryCallTable kFakeCalls = {fakeOpen,    fakeQueryInfo, fakeEnumValue,
                                        fakeEnumKey, fakeClose,     fakeSetValue};

std::vector<std::wstring> g_messages;

// Keeps the text so that a test can tell which step reported a failure.
int recordMessage(LPCWSTR text, UINT)
{
    g_messages.push_back(text);
    return 1;
}

// Includes the terminator and uses the platform's wchar_t width: with 4-byte characters "x"
// becomes 8 bytes, as the expected export text assumes.
std::vector<BYTE> textBytes(const std::wstring &text)
{
    std::vector<BYTE> bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// Binary mode keeps line ends as written, so comparisons are exact to the byte. A file that cannot
// be opened reads as empty text.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CStdStr<wchar_t> wide(const std::string &path)
{
    return CStdStr<wchar_t>(QString::fromUtf8(path.c_str()).toStdWString());
}

// Puts the fake tree and the message recorder in place of the process-wide registry calls and
// message hook for one test. Every test gets a new fixture object and so an empty tree.
class CRegistryManagerExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_fake = &fake;
        before = pvSetRegistryCalls(&kFakeCalls);
        hookBefore = PvSetMessageBoxAnswerHook(recordMessage);
        g_messages.clear();
    }

    void TearDown() override
    {
        // The former calls come back before g_fake is cleared, so the fake functions are no longer
        // installed once their tree is gone.
        pvSetRegistryCalls(before);
        PvSetMessageBoxAnswerHook(hookBefore);
        g_fake = nullptr;
    }

    FakeRegistry fake;
    TestRegistryManager manager;
    const PvRegistryCallTable *before = nullptr;
    PvMessageBoxAnswerHook hookBefore = nullptr;
};

} // namespace

TEST_F(CRegistryManagerExport, WritesTheTreeDepthFirstWithEveryValueForm)
{
    FakeKey &soft = fake.root.child(L"Soft");
    soft.values.push_back({L"Path", 1, textBytes(L"C:\\dir")});
    soft.values.push_back({L"Quote", 1, textBytes(L"a\"b")});
    soft.values.push_back({L"", 1, textBytes(L"\u00e9")});
    // The lowest byte comes first, so cd ab 00 00 is written as 0000abcd.
    soft.values.push_back({L"Count", 4, {0xcd, 0xab, 0x00, 0x00}});
    // The last byte is the highest, so the text starts with 80 and ends with 01.
    soft.values.push_back({L"Big", 11, {1, 2, 3, 4, 5, 6, 7, 0x80}});
    std::vector<BYTE> bytes22;
    for (BYTE b = 0; b < 22; ++b)
        bytes22.push_back(b);
    // The 22 bytes run over one line: 00 to 14 (hex) fill the first, which ends in a comma and a
    // backslash, and 15 follows on the next.
    soft.values.push_back({L"Blob", 3, bytes22});
    soft.values.push_back({L"None", 3, {}});
    soft.values.push_back({L"List", 7, textBytes(L"x")});
    // A gets a child and a later sibling C. The expected order A, A\B, C holds only when a subtree
    // is finished before the next sibling.
    FakeKey &a = soft.child(L"A");
    a.child(L"B").values.push_back({L"Deep", 4, {1, 0, 0, 0}});
    soft.child(L"C");

    const std::string path = pvConfigTestPath("export-tree.reg");
    EXPECT_EQ(manager.ExportKey(L"HKEY_CURRENT_USER", L"Soft", wide(path)), RTNORM);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(readFile(path), "Windows Registry Editor Version 5.00\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Soft]\n"
                              "\"Path\" = \"C:\\\\dir\"\n"
                              "\"Quote\" = \"a\"b\"\n"
                              "@ = \"\xc3\xa9\"\n"
                              "\"Count\" = dword:0000abcd\n"
                              "\"Big\" = qword:8007060504030201\n"
                              "\"Blob\" = hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,"
                              "11,12,13,14,\\\n"
                              "15\n"
                              "\"None\" = hex:\n"
                              "\"List\" = hex(7):78,00,00,00,00,00,00,00\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Soft\\A]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Soft\\A\\B]\n"
                              "\"Deep\" = dword:00000001\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Soft\\C]\n");
}

TEST_F(CRegistryManagerExport, AnUnknownRootNameReadsTheCurrentUserAndShowsTheName)
{
    fake.root.child(L"Soft");
    const std::string path = pvConfigTestPath("export-unknown-root.reg");
    EXPECT_EQ(manager.ExportKey(L"HKEY_NOWHERE", L"Soft", wide(path)), RTNORM);
    // Without this check the loop below would pass even if no key had been opened.
    ASSERT_FALSE(fake.openedRoots.empty());
    for (std::uintptr_t root : fake.openedRoots)
        EXPECT_EQ(root, 0x80000001u);
    EXPECT_EQ(readFile(path), "Windows Registry Editor Version 5.00\n\n[HKEY_NOWHERE\\Soft]\n");

    fake.openedRoots.clear();
    // An empty subkey exports the root itself: its section has no trailing backslash, and its
    // children follow.
    EXPECT_EQ(manager.ExportKey(L"HKEY_LOCAL_MACHINE", L"", wide(path)), RTNORM);
    EXPECT_EQ(fake.openedRoots.front(), 0x80000002u);
    // The header line is 36 characters plus its line end, so the comparison starts at the blank
    // line after it.
    EXPECT_EQ(readFile(path).substr(37), "\n[HKEY_LOCAL_MACHINE]\n\n[HKEY_LOCAL_MACHINE\\Soft]\n");
}

TEST_F(CRegistryManagerExport, FailuresAnswerAnErrorAndKeepWhatWasWritten)
{
    // A key that does not open: the header stays, the failed step is shown.
    const std::string path = pvConfigTestPath("export-missing.reg");
    EXPECT_EQ(manager.ExportKey(L"HKEY_CURRENT_USER", L"Missing", wide(path)), RTERROR);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], L"CRegistryManager::EnumerateValues() failed!");
    // Neither the blank line nor the section name is written for a key that does not open.
    EXPECT_EQ(readFile(path), "Windows Registry Editor Version 5.00\n");

    // A file that does not open: nothing shown.
    g_messages.clear();
    // The key exists now, so the error can come only from the file, whose path is a folder.
    fake.root.child(L"Soft");
    const std::string folder = pvConfigTestPath("");
    EXPECT_EQ(manager.ExportKey(L"HKEY_CURRENT_USER", L"Soft", wide(folder)), RTERROR);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_FALSE(manager.IsExist(HKEY_CURRENT_USER, L"Missing"));
    EXPECT_TRUE(manager.IsExist(HKEY_CURRENT_USER, L"Soft"));
    // The question is whether the key has children, not whether it is one; adding Inner turns the
    // answer.
    EXPECT_FALSE(manager.IsSubKey(HKEY_CURRENT_USER, L"Soft"));
    fake.root.children[0]->child(L"Inner");
    EXPECT_TRUE(manager.IsSubKey(HKEY_CURRENT_USER, L"Soft"));
}

// Uses no fixture, so the calls go to the platform layer instead of the fake tree. There the key
// opens and enumerates as empty, and the export finishes with a bare section.
TEST(CRegistryManager, AnExportOverThePlatformLayerEnds)
{
    TestRegistryManager manager;
    const std::string path = pvConfigTestPath("export-platform.reg");
    EXPECT_EQ(manager.ExportKey(L"HKEY_CURRENT_USER", L"Software\\Any", wide(path)), RTNORM);
    EXPECT_EQ(readFile(path),
              "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Any]\n");
    EXPECT_FALSE(manager.IsSubKey(HKEY_CURRENT_USER, L"Software"));
    EXPECT_EQ(manager.ImportKey(L"Default", wide(path)), 0);
    EXPECT_EQ(manager.RecurseCopyKey(HKEY_CURRENT_USER, L"a", L"b"), RTERROR);
}

TEST(CRegistryManager, ParsesValueLines)
{
    TestRegistryManager manager;

    struct Case
    {
        const wchar_t *line;
        const wchar_t *type;
        const wchar_t *name;
        const wchar_t *data;
    } cases[] = {
            {L"\"Path\" = \"C:\\\\dir\\\\\"", L"REG_SZ", L"Path", L"C:\\dir\\"},
            {L"\"Q\" = \"a\"b\"", L"REG_SZ", L"Q", L"a\"b"},
            {L"\"E\" = \"", L"REG_SZ", L"E", L""},
            {L"\"Count\" = dword:0000abcd", L"REG_DWORD", L"Count", L"0000abcd"},
            {L"\"Big\" = qword:0000000000000001", L"REG_QWORD", L"Big", L"0000000000000001"},
            {L"\"Blob\" = hex:0a,ff", L"REG_BINARY", L"Blob", L"0a,ff"},
            {L"\"List\" = hex(7):78,00", L"kept", L"", L""},
            {L"@ = \"x\"", L"kept", L"", L""},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.line).size());
        // The preset texts tell an untouched output from a cleared one: for a form the parser does
        // not take apart, the type stays "kept" while name and data become empty.
        CStdStr<wchar_t> type = L"kept";
        CStdStr<wchar_t> name = L"old";
        CStdStr<wchar_t> data = L"old";
        // True comes back for unrecognised forms as well, so only the type shows whether a value
        // was read.
        EXPECT_TRUE(manager.ParseValueLine(c.line, type, name, data));
        EXPECT_STREQ(type.c_str(), c.type);
        EXPECT_STREQ(name.c_str(), c.name);
        EXPECT_STREQ(data.c_str(), c.data);
    }

    // A text with one backslash goes out doubled and comes back single.
    CStdStr<wchar_t> written;
    const std::vector<BYTE> bytes = textBytes(L"a\\b");
    manager.FormatDataWithDataType(1, bytes.data(), static_cast<DWORD>(bytes.size()), written);
    EXPECT_STREQ(written.c_str(), L"\"a\\\\b\"\n");
    CStdStr<wchar_t> line = L"\"V\" = ";
    // Drops the line end the formatter adds, because the parser is given a single line without
    // one.
    line += written.Left(written.GetLength() - 1);
    CStdStr<wchar_t> type, name, data;
    manager.ParseValueLine(line, type, name, data);
    EXPECT_STREQ(data.c_str(), L"a\\b");

    EXPECT_TRUE(manager.IsKeyLine(L"[HKEY_CURRENT_USER\\Soft]"));
    EXPECT_FALSE(manager.IsKeyLine(L"[HKEY_CURRENT_USER\\Soft"));
    EXPECT_FALSE(manager.IsKeyLine(L"[HKEY"));
    EXPECT_TRUE(manager.IsValueLine(L"\"a\" = dword:1"));
    EXPECT_FALSE(manager.IsValueLine(L"a = 1"));
    // The position is the last character replaced: 0 to 2 give way to X, leaving "Xdef". A
    // position at or past the last character changes nothing.
    EXPECT_STREQ(manager.Replace(L"abcdef", 2, L"X").c_str(), L"Xdef");
    EXPECT_STREQ(manager.Replace(L"abcdef", 5, L"X").c_str(), L"abcdef");
    EXPECT_STREQ(manager.Replace(L"abcdef", 9, L"X").c_str(), L"abcdef");
    // Names match in full and without regard to case; an unknown name counts as type 1, a text.
    EXPECT_EQ(manager.TypeFromString(L"reg_dword"), 4u);
    EXPECT_EQ(manager.TypeFromString(L"REG_RESOURCE_REQUIREMENTS_LIST"), 10u);
    EXPECT_EQ(manager.TypeFromString(L"REG_DWORDX"), 1u);
    // Two hex digits make one byte: 15 * 16 + 10 = 250. A character that is no hex digit counts as
    // 0, so "g9" gives 9.
    EXPECT_EQ(manager.ConvertToDecimal(L'F', L'a'), 250);
    EXPECT_EQ(manager.ConvertToDecimal(L'g', L'9'), 9);
}

TEST(CRegistryManager, ConvertsDataTextsToBytes)
{
    TestRegistryManager manager;

    struct Case
    {
        const wchar_t *text;
        DWORD type;
        // Numbers are filled from the right end of the text and default to zeros. Binary data
        // takes whole digit pairs, so the lone 1 in "0a,FF,1" is dropped. In type 7 each line end
        // becomes a terminator and one more closes the list: "a\r\nb" gives 5 characters, 20
        // bytes.
        std::vector<BYTE> bytes;
    } cases[] = {
            {L"0000abcd", 4, {0xcd, 0xab, 0x00, 0x00}},
            {L"", 4, {0, 0, 0, 0}},
            {L"0102030405060708", 11, {8, 7, 6, 5, 4, 3, 2, 1}},
            {L"", 3, {0}},
            {L"0a,FF,1", 3, {0x0a, 0xff}},
            {L"7", 3, {}},
            {L"ab", 1, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0, 0, 0}},
            {L"a\r\nb", 7, {'a', 0, 0, 0, 0, 0, 0, 0, 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
            {L"", 7, {0, 0, 0, 0}},
            {L"x", 5, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << std::wstring(c.text).size());
        // A pointer and count that are plainly wrong show that both outputs are written even when
        // there is nothing to convert.
        BYTE *bytes = reinterpret_cast<BYTE *>(1);
        DWORD count = 99;
        manager.ConvertFromString(c.text, c.type, bytes, count);
        // Must stop the test on a mismatch, since the next line reads count bytes from the buffer.
        ASSERT_EQ(count, c.bytes.size());
        EXPECT_EQ(std::vector<BYTE>(bytes, bytes + count), c.bytes);
        if (c.bytes.empty()) {
            EXPECT_EQ(bytes, nullptr);
        }
        // The caller owns the array; deleting null does nothing.
        delete[] bytes;
    }
}

TEST_F(CRegistryManagerExport, CreatesValuesFromTheirText)
{
    EXPECT_TRUE(manager.CreateValue(HKEY_CURRENT_USER, L"REG_DWORD", L"Count", L"0000abcd"));
    // A single digit converts to no bytes, and the value is refused before any write: the fake has
    // recorded only Count.
    EXPECT_FALSE(manager.CreateValue(HKEY_CURRENT_USER, L"REG_BINARY", L"Short", L"7"));
    ASSERT_EQ(fake.setValues.size(), 1u);
    EXPECT_EQ(fake.setValues[0].name, L"Count");
    EXPECT_EQ(fake.setValues[0].type, 4u);
    EXPECT_EQ(fake.setValues[0].bytes, (std::vector<BYTE>{0xcd, 0xab, 0, 0}));

    // The platform layer refuses every value.
    pvSetRegistryCalls(nullptr);
    // The text itself converts, so the refusal comes from the write.
    EXPECT_FALSE(manager.CreateValue(HKEY_CURRENT_USER, L"REG_SZ", L"T", L"x"));
}
