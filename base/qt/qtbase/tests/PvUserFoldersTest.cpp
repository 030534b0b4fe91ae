// The user's login name and documents folder.

#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

TEST(PvUserFolders, GetUserNameGivesTheLoginNameWhenItFits)
{
    const passwd *entry = ::getpwuid(::geteuid());
    if (!entry)
        GTEST_SKIP() << "the user has no entry in the password database";
    const std::wstring expected = pvWiden(entry->pw_name);

    wchar_t name[256] = L"old";
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(name, &size));
    EXPECT_EQ(name, expected);
    EXPECT_EQ(size, expected.size() + 1);

    // Too small: the needed size comes back and the buffer stays as it was.
    wchar_t small[2] = L"x";
    DWORD smallSize = 1;
    EXPECT_FALSE(GetUserNameW(small, &smallSize));
    EXPECT_EQ(smallSize, expected.size() + 1);
    EXPECT_STREQ(small, L"x");

    EXPECT_FALSE(GetUserNameW(nullptr, &size));
    EXPECT_FALSE(GetUserNameW(name, nullptr));
}

TEST(PvUserFolders, FolderFiveIsTheDocumentsFolder)
{
    PvTempDir home;
    ASSERT_TRUE(home.isValid());
    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.path().c_str(), 1);
    const std::wstring documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdWString();

    wchar_t path[MAX_PATH] = L"old";
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, 5, FALSE));
    EXPECT_EQ(path, documents);
    EXPECT_NE(documents.find(home.wpath()), std::wstring::npos);

    wchar_t created[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, created, 5, TRUE));
    EXPECT_EQ(_waccess(created, 0), 0);

    wchar_t other[MAX_PATH] = L"old";
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, other, 26, FALSE));
    EXPECT_STREQ(other, L"old");

    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}
