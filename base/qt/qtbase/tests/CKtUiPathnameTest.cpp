// The application's path name: the current-directory prefix and the status bits.

#include "CKtUiPathname.h"

#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch folder with a writable file "w.dwg", a read-only file "r.dwg" and a read-only
// folder "ro".
class CKtUiPathnameDisk : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        ASSERT_TRUE(writeFile("w.dwg", "x"));
        ASSERT_TRUE(writeFile("r.dwg", "x"));
        ASSERT_EQ(0, ::chmod(path("r.dwg").c_str(), 0444));
        ASSERT_EQ(0, ::mkdir(path("ro").c_str(), 0555));
    }

    int statusOf(const std::string &relative) const
    {
        CKtUiPathname p;
        EXPECT_EQ(kPathOk, p.Parse(wpath(relative).c_str()));
        return p.Status();
    }
};

} // namespace

TEST_F(CKtUiPathnameDisk, StatusReportsThePathAndItsFolder)
{
    struct Case
    {
        const char *name;
        int status;
    };

    const Case cases[] = {
            {"w.dwg", 15},      // exists, writable, folder writable
            {"w.dwg/", 15},     // a trailing separator is dropped first
            {"r.dwg", 11},      // read-only file
            {"missing.dwg", 8}, // only the folder
            {"ro/missing.dwg", 0}, {"ro", 11}, {"nodir/x.dwg", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.status, statusOf(c.name)) << c.name;

    CKtUiPathname empty;
    EXPECT_EQ(0, empty.Status());
}

TEST(CKtUiPathname, RelativeTextsNeedTheCurrentDirPrefix)
{
    g_CurrentDirPrefix.Empty();
    CKtUiPathname p;
    EXPECT_EQ(kPathBadArg, p.Parse(L"a.dwg"));
    EXPECT_EQ(kPathBadArg, p.Parse(nullptr));
    EXPECT_EQ(kPathOk, p.Parse(L"/a.dwg"));

    ASSERT_TRUE(pvuiSetCurrentDirPrefix());
    wchar_t folder[1024];
    GetCurrentDirectoryW(1024, folder);
    const std::wstring expected = std::wstring(folder) + L"/";
    ASSERT_NE(nullptr, g_CurrentDirPrefix.GetPathString());
    EXPECT_EQ(expected, g_CurrentDirPrefix.GetPathString());

    ASSERT_EQ(kPathOk, p.Parse(L"sub\\a.dwg"));
    EXPECT_EQ(PC_RELATIVE, p.category());
    CStdStr<wchar_t> full;
    ASSERT_TRUE(p.GetFullPath(full));
    EXPECT_EQ(expected + L"sub/a.dwg", full.toStdWString());

    // The base class parses against the same folder, by its own lookup.
    CHqUiPathname base;
    ASSERT_EQ(kPathOk, base.Parse(L"sub/a.dwg"));
    ASSERT_TRUE(base.GetFullPath(full));
    EXPECT_EQ(expected + L"sub/a.dwg", full.toStdWString());

    // Copies are deep and keep the prefix.
    CKtUiPathname copy(p);
    EXPECT_EQ(kPathOk, p.ReplaceExtensionAlways(L"dxf"));
    ASSERT_TRUE(copy.GetFullPath(full));
    EXPECT_EQ(expected + L"sub/a.dwg", full.toStdWString());

    g_CurrentDirPrefix.Empty();
}
