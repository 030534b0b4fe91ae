// The application's path name: the current-directory prefix and the status bits.

#include "CKtUiPathname.h"

#include "PvKernel32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring widen(const std::string &s)
{
    return std::wstring(s.begin(), s.end()); // the scratch folders are ASCII
}

// A scratch folder with a writable file "w.dwg", a read-only file "r.dwg" and a read-only
// folder "ro".
class CKtUiPathnameDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ktpathXXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(&pattern[0]));
        m_dir = pattern;
        std::ofstream(m_dir + "/w.dwg") << "x";
        std::ofstream(m_dir + "/r.dwg") << "x";
        ASSERT_EQ(0, ::chmod((m_dir + "/r.dwg").c_str(), 0444));
        ASSERT_EQ(0, ::mkdir((m_dir + "/ro").c_str(), 0555));
    }

    void TearDown() override
    {
        (void)::chmod((m_dir + "/ro").c_str(), 0755);
        (void)std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    int statusOf(const std::string &relative) const
    {
        CKtUiPathname p;
        EXPECT_EQ(kPathOk, p.Parse(widen(m_dir + "/" + relative).c_str()));
        return p.Status();
    }

    std::string m_dir;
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
