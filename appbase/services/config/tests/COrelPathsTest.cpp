/*
 * Checks which folder the process-wide path object remembers for each kind of path, and the helper
 * that rewrites separators. Each test on that object holds a scope that deletes it afterwards, so
 * folders set in one test don't reach the next.
 */
#include "COrelPaths.h"

#include "PvKernel32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The process's instance for one test, deleted at its end so that the next test starts fresh.
struct COrelPathsScope
{
    ~COrelPathsScope() { delete COrelPaths::GetOrelPaths(); }

    COrelPaths *paths = COrelPaths::GetOrelPaths();
};

std::wstring orelPathsText(const OrelString &text)
{
    return text.WChar_str();
}

} // namespace

TEST(COrelPaths, StartsWithTheDocumentsFolderForWork)
{
    const COrelPathsScope scope;
    EXPECT_EQ(COrelPaths::GetOrelPaths(), scope.paths);
    wchar_t documents[MAX_PATH] = L"";
    if (!SHGetSpecialFolderPath(nullptr, documents, 5, FALSE))
        GTEST_SKIP() << "the system names no documents folder";
    EXPECT_EQ(orelPathsText(scope.paths->getLastUsedPath(COrelPaths::kWorkPath)),
              std::wstring(documents) + L"/");
    // Kinds without a folder of their own fall back on kDefaultPath, which starts empty.
    EXPECT_EQ(orelPathsText(scope.paths->getLastUsedPath(COrelPaths::kPathType3)), L"");
}

TEST(COrelPaths, StoresTheFolderPart)
{
    const COrelPathsScope scope;
    COrelPaths &paths = *scope.paths;

    const struct
    {
        const wchar_t *path;
        const wchar_t *folder; // what kPathType2 answers afterwards
    } cases[] = {
            {L"/home/u/p/a.dwg", L"/home/u/p/"},
            {L"c:\\work\\x|y\\b.dwg", L"c:\\work\\x y\\"},
            {L"rel/dir\\c.dwg", L"rel/dir\\"},
            // No folder part: the previous folder stays.
            {L"\\a.dwg", L"rel/dir\\"},
            {L"/a.dwg", L"rel/dir\\"},
            {L"a.dwg", L"rel/dir\\"},
    };

    // The cases run in order on one object: the last three expect the folder left by the third.
    // The cut falls after the last separator of either kind, and a separator at the very start
    // counts as no folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        paths.setLastUsedPath(c.path, COrelPaths::kPathType2);
        EXPECT_EQ(orelPathsText(paths.getLastUsedPath(COrelPaths::kPathType2)), c.folder);
    }
    // kPathType6 was never set here, so it answers the new default folder.
    paths.setLastUsedPath(L"/srv/base/f.dwg", COrelPaths::kDefaultPath);
    EXPECT_EQ(orelPathsText(paths.getLastUsedPath(COrelPaths::kPathType6)), L"/srv/base/");
    // 7 is outside the known kinds: it is neither stored nor given the default, which is
    // "/srv/base/" by now.
    paths.setLastUsedPath(L"/x/y.dwg", COrelPaths::LastUsedPathType(7));
    EXPECT_EQ(orelPathsText(paths.getLastUsedPath(COrelPaths::LastUsedPathType(7))), L"");
    EXPECT_FALSE(paths.readFromRegistry());
}

TEST(COrelPaths, ChangeSlashToBackslashAndRemovePipe)
{
    // This helper turns every slash, whereas setLastUsedPath above leaves slashes as they are and
    // replaces only the pipe.
    OrelString text(L"a/b|c/d");
    ChangeSlashToBackslashAndRemovePipe(text);
    EXPECT_STREQ(text.WChar_str(), L"a\\b c\\d");
}
