/*
 * Checks the helpers for colour names, environment and search path reads, plugin folder lists,
 * string handling and recursive file search. Buffer tests fill the buffer with # first, so that a
 * write past the given size shows. Two tests touch state shared by the whole process: one sets an
 * environment variable, and the other replaces the global search path and puts it back at its end.
 */
#include "OrelManagerUtil.h"

#include "KtString.h"
#include "PvKernel32.h"
#include "PvSysvarTestSupport.h"
#include "PvTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "OrelEnvironmentPath.h"
#include "TgString.h"

namespace {

// Copies the pieces into standard strings, which can be compared with the expected lists and
// sorted.
std::vector<std::wstring> orelTestTexts(const std::vector<TgString> &pieces)
{
    std::vector<std::wstring> texts;
    for (const TgString &piece : pieces)
        texts.emplace_back(piece.c_str());
    return texts;
}

} // namespace

TEST(OrelManagerUtil, ColourNames)
{
    // The index comes from names and their abbreviations only, and is -1 for other text. The
    // number also reads leading digits, so 12abc gives 12. Numbers outside 0 to 256 and empty text
    // fall back to 7, while the word purple gives 0.
    const struct
    {
        const wchar_t *text;
        int index;
        int number;
    } cases[] = {
            {L"Red", 1, 1},         {L"r", 1, 1},       {L"RED", 1, 1},  {L"byl", 256, 256},
            {L"bylayer", 256, 256}, {L"BYBlock", 0, 0}, {L"W", 7, 7},    {L"mag", 6, 6},
            {L"purple", -1, 0},     {L"256", -1, 256},  {L"300", -1, 7}, {L"-5", -1, 7},
            {L"12abc", -1, 12},     {L"", -1, 7},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(standardColorIndex(c.text), c.index);
        EXPECT_EQ(UdColor2Number(c.text), c.number);
    }
    EXPECT_EQ(standardColorIndex(nullptr), -1);
    EXPECT_EQ(UdColor2Number(nullptr), 7);
    EXPECT_STREQ(orelManagerResourceString(4000000000u, L"fallback").WChar_str(), L"fallback");
}

// A buffer of size characters gets at most size - 1 of them and its terminator: nothing is
// written at index size.
TEST(OrelManagerUtil, GetEnvironmentStaysInsideTheBuffer)
{
    ASSERT_EQ(OrelSetEnvironment(L"PV_OREL_TEST_VALUE", L"abcdef"), RTNORM);
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    // The result counts the characters copied, 3, and not the 6 of the full value. The terminator
    // takes index 3, so index 4 must still hold its #.
    EXPECT_EQ(OrelGetEnvironment(L"PV_OREL_TEST_VALUE", buffer, 4), 3);
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_EQ(buffer[4], L'#');
    EXPECT_EQ(OrelGetEnvironment(L"PV_OREL_TEST_VALUE", buffer, 8), 6);
    EXPECT_STREQ(buffer, L"abcdef");
    // A null buffer of size 0 asks for the room needed: 6 characters and the terminator make 7.
    EXPECT_EQ(OrelGetEnvironment(L"PV_OREL_TEST_VALUE", nullptr, 0), 7);

    std::wmemset(buffer, L'#', 8);
    // A failed read still empties the buffer, so the old text cannot be taken for the value.
    EXPECT_EQ(OrelGetEnvironment(L"PV_OREL_TEST_UNSET_NAME", buffer, 8), RTERROR);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(OrelGetEnvironment(nullptr, buffer, 8), RTERROR);
    EXPECT_EQ(OrelSetEnvironment(L"", L"x"), RTERROR);
    // An equals sign separates name from value in an environment entry, so it cannot be part of a
    // name.
    EXPECT_EQ(OrelSetEnvironment(L"A=B", L"x"), RTERROR);
    EXPECT_EQ(OrelGetRegistryValue(L"Key", buffer), RTERROR);
    EXPECT_EQ(OrelSetRegistryValue(L"Key", L"value"), RTERROR);
}

TEST(OrelManagerUtil, SearchPathNamesReadTheRegistryVariable)
{
    const PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    // The checks after this are EXPECT and not ASSERT, so a failure still reaches the line that
    // restores the global.
    const CStdStr<wchar_t> saved = g_regMORVASEARCHPATH;
    g_regMORVASEARCHPATH = L"/fonts;/patterns";
    wchar_t buffer[7];
    std::wmemset(buffer, L'#', 7);
    EXPECT_EQ(OrelGetEnvironment(L"morva", buffer, 6), 5);
    EXPECT_STREQ(buffer, L"/font");
    EXPECT_EQ(buffer[6], L'#');
    // The three names, in mixed case, read the same variable. Its text has 16 characters, so the
    // size asked for is 17.
    EXPECT_EQ(OrelGetEnvironment(L"Acad", nullptr, 0), 17);
    EXPECT_EQ(OrelGetEnvironment(L"OREL", buffer, 7), 6);
    g_regMORVASEARCHPATH = saved;
}

TEST(OrelManagerUtil, PluginPathText)
{
    // One separator is placed between the folders, and one already at the end is not doubled. A
    // null folder adds only the separator.
    EXPECT_EQ(orelJoinPathFolder(L"/a;", L"/b"), L"/a;/b");
    EXPECT_EQ(orelJoinPathFolder(L"/a", L"/b"), L"/a;/b");
    EXPECT_EQ(orelJoinPathFolder(L"", nullptr), L";");
    // Both occurrences of the folder go but their separators stay, which leaves an empty entry in
    // the middle.
    EXPECT_EQ(orelRemovePathFolder(L"/x;/dir;/y;/dir", L"/dir"), L"/x;;/y;");
    EXPECT_EQ(orelRemovePathFolder(L"/x", L""), L"/x");
    // The Windows-style environment keeps nothing here.
    SetPathForVRXApps(L"/plugins");
    wchar_t buffer[64] = L"";
    EXPECT_EQ(GetEnvironmentVariable(L"PATH", buffer, 64), 0u);
    DelPathForVRXApps(L"/plugins");
}

TEST(OrelManagerUtil, StringHelpers)
{
    // With keepEmpty, a trailing comma yields a last empty piece. Empty text yields no pieces even
    // then.
    const struct
    {
        const wchar_t *text;
        bool keepEmpty;
        std::vector<std::wstring> pieces;
    } splits[] = {
            {L"a,,b", true, {L"a", L"", L"b"}}, {L"a,,b", false, {L"a", L"b"}},
            {L"a,", true, {L"a", L""}},         {L"a,", false, {L"a"}},
            {L"abc", false, {L"abc"}},          {L"", true, {}},
    };

    for (const auto &c : splits) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + (c.keepEmpty ? " keep" : ""));
        std::vector<TgString> pieces;
        EXPECT_EQ(ktStringExSplitString(c.text, OrelString(L","), pieces, c.keepEmpty),
                  int(c.pieces.size()));
        EXPECT_EQ(orelTestTexts(pieces), c.pieces);
    }
    std::vector<TgString> pieces;
    // An empty separator gives no pieces at all, not the whole text as one.
    EXPECT_EQ(ktStringExSplitString(L"a,b", OrelString(L""), pieces, true), 0);

    const KtString text(L"abcabc");
    // Searching for empty text gives the length, 6, and not the start position.
    EXPECT_EQ(ktStringExFind(text, L"", 0), 6);
    EXPECT_EQ(ktStringExFind(text, nullptr, 0), -1);
    EXPECT_EQ(ktStringExFind(text, L"bc", 0), 1);
    // The search begins at the given index, so the match at 1 is passed over and the one at 4 is
    // found. A start beyond the end gives -1.
    EXPECT_EQ(ktStringExFind(text, L"bc", 2), 4);
    EXPECT_EQ(ktStringExFind(text, L"bc", 5), -1);
    EXPECT_EQ(ktStringExFind(text, L"bc", 60), -1);
    EXPECT_EQ(ktStringExFind(KtString(L""), L"a", 0), -1);
    EXPECT_STREQ(ktStringExMid(text, 4).kwszPtr(), L"bc");
    EXPECT_STREQ(ktStringExMid(text, 9).kwszPtr(), L"");
    KtString upper(L"Layer-1a");
    ktStringExMakeUpper(upper);
    EXPECT_STREQ(upper.kwszPtr(), L"LAYER-1A");
}

TEST(OrelManagerUtil, SearchAnyFilesRecursesAndTakesTheFirstMatchingPattern)
{
    const PvTempDir dir("orelsearch");
    ASSERT_TRUE(dir.isValid());
    std::filesystem::create_directories(dir.path("sub/deeper"));
    for (const char *name : {"a.txt", "B.TXT", "c.dat", "sub/d.txt", "sub/deeper/e.dwg"})
        ASSERT_TRUE(dir.writeFile(name, "x"));
    const std::wstring root = dir.wpath();

    // The patterns are a list in which a null ends each one and an empty one ends the list; the
    // literal's own terminator supplies that last null. Case is ignored, so *.txt finds B.TXT and
    // *.DWG finds e.dwg, while c.dat matches nothing.
    std::vector<TgString> files;
    // a.txt matches both patterns and is listed once.
    EXPECT_EQ(orelSearchAnyFiles(root.c_str(), L"*.txt\0a*\0*.DWG\0", files), 4);
    std::vector<std::wstring> names = orelTestTexts(files);
    // Directory order is not fixed, so the names are sorted. Capitals sort first, which puts B.TXT
    // before a.txt.
    std::sort(names.begin(), names.end());
    // Results are joined with backslashes, in the subfolders too, although the files were created
    // with forward slashes.
    const std::wstring prefix = root + L"\\";
    EXPECT_EQ(names,
              (std::vector<std::wstring>{prefix + L"B.TXT", prefix + L"a.txt",
                                         prefix + L"sub\\d.txt", prefix + L"sub\\deeper\\e.dwg"}));

    // Emptied so that the final check sees only what the next three calls add: a null list, an
    // empty list and a missing folder.
    files.clear();
    EXPECT_EQ(orelSearchAnyFiles(root.c_str(), nullptr, files), 0);
    EXPECT_EQ(orelSearchAnyFiles(root.c_str(), L"\0", files), 0);
    EXPECT_EQ(orelSearchAnyFiles((root + L"/missing").c_str(), L"*\0", files), 0);
    EXPECT_TRUE(files.empty());
}
