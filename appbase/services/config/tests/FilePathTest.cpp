/*
 * Searches real temporary folders through a semicolon-separated folder list and records every
 * callback, so that both the returned count and the order of visits are checked. The recorder
 * joins folder and file name with a bar, which makes the separator handed to the callback visible.
 */
#include "FilePath.h"

#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct FilePathRecorder : AbstractFileProcessor
{
    void ProcessFile(const wchar_t *folder, const WIN32_FIND_DATAW &data) override
    {
        found.push_back(std::wstring(folder) + L"|" + data.cFileName);
    }

    std::vector<std::wstring> found;
};

} // namespace

TEST(FilePath, FindFilesVisitsEveryFolderOfTheList)
{
    const PvTempDir dir("filepath");
    ASSERT_TRUE(dir.isValid());
    std::filesystem::create_directories(dir.path("one"));
    std::filesystem::create_directories(dir.path("two"));
    std::filesystem::create_directories(dir.path("none"));
    for (const char *name :
         {"one/a.pat", "one/B.PAT", "one/c.txt", "two/d.pat", "two/e.pat", "none/f.txt"})
        ASSERT_TRUE(dir.writeFile(name, "x"));
    const std::wstring one = dir.wpath("one");
    const std::wstring two = dir.wpath("two");
    // Besides the two matching folders the list holds one without a match, an empty entry and a
    // trailing slash.
    const std::wstring list = one + L";" + dir.wpath("none") + L";;" + two + L"/";

    FilePathRecorder recorder;
    EXPECT_EQ(FilePath(list.c_str()).FindFiles(&recorder, L"*.pat"), 4);
    // A backslash is added only where the folder has no separator of its own; B.PAT shows that the
    // pattern ignores case.
    EXPECT_EQ(recorder.found, (std::vector<std::wstring>{one + L"\\|a.pat", one + L"\\|B.PAT",
                                                         two + L"/|d.pat", two + L"/|e.pat"}));

    EXPECT_EQ(FilePath(L"").FindFiles(&recorder, L"*"), 0);
    EXPECT_EQ(FilePath(one.c_str()).FindFiles(nullptr, L"*"), 0);
    EXPECT_EQ(FilePath((one + L"/missing").c_str()).FindFiles(&recorder, L"*"), 0);
    EXPECT_EQ(recorder.found.size(), 4u);
}

TEST(FilePath, GetFirstPath)
{
    // A leading semicolon gives an empty first path; it is not skipped to reach a.
    EXPECT_STREQ(FilePath::GetFirstPath(L";a;b").WChar_str(), L"");
    EXPECT_STREQ(FilePath::GetFirstPath(L"a;b").WChar_str(), L"a");
    EXPECT_STREQ(FilePath::GetFirstPath(L"/only").WChar_str(), L"/only");
    EXPECT_STREQ(FilePath::GetFirstPath(nullptr).WChar_str(), L"");
}
