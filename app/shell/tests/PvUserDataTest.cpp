// The user data folder filled from the shipped cache on every start.

#include "PvApplication.h"
#include "PvShellTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks that copying the shipped user data fills gaps in a user's folder and leaves the user's
// own changes alone, on real files in temporary folders. The first test runs the copy twice over
// one target, with an edit and two deletions in between, so that the second run plays the part of
// a restart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so a failed comparison tells an absent
    // file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // A partial write counts as a failure, because the byte count must match the whole text.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

TEST(PvUserDataTest, ChangedFilesSurviveARestartAndDeletedOnesComeBack)
{
    PvShellResources resources;
    ASSERT_TRUE(resources.ok);
    ASSERT_TRUE(resources.write(QStringLiteral("UserDataCache/Support/shared.pat"), "neutral"));
    ASSERT_TRUE(resources.write(QStringLiteral("UserDataCache/Support/fonts/a.shx"), "font"));
    ASSERT_TRUE(resources.write(QStringLiteral("UserDataCache/en-US/Support/shared.pat"), "local"));
    ASSERT_TRUE(resources.write(QStringLiteral("UserDataCache/en-US/Support/menu.mnl"), "menu"));
    ASSERT_TRUE(resources.write(QStringLiteral("UserDataCache/en-US/Template/a.dwt"), "tpl"));
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString user = data.path() + QStringLiteral("/2017/en-US/");

    PVUI::PvCopyNewUserData(resources.root(), user);
    // The locale-neutral copy runs first, and nothing is ever overwritten.
    EXPECT_EQ(readAll(user + "Support/shared.pat"), "neutral");
    EXPECT_EQ(readAll(user + "Support/fonts/a.shx"), "font");
    EXPECT_EQ(readAll(user + "Support/menu.mnl"), "menu");
    EXPECT_EQ(readAll(user + "Template/a.dwt"), "tpl");

    // One edit and two deletions, one from each cache: only the deleted files may come back.
    ASSERT_TRUE(writeText(user + "Support/shared.pat", "mine"));
    ASSERT_TRUE(QFile::remove(user + "Support/menu.mnl"));
    ASSERT_TRUE(QFile::remove(user + "Support/fonts/a.shx"));
    PVUI::PvCopyNewUserData(resources.root(), user);
    EXPECT_EQ(readAll(user + "Support/shared.pat"), "mine");
    EXPECT_EQ(readAll(user + "Support/menu.mnl"), "menu");
    EXPECT_EQ(readAll(user + "Support/fonts/a.shx"), "font");
}

TEST(PvUserDataTest, MissingSourceStillMakesTheTarget)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString target = data.path() + QStringLiteral("/deep/er/Support");
    // Nothing creates the source, and no folder of the target path exists yet, so all three levels
    // must be made.
    PVUI::CopyDirRecursively(data.path() + QStringLiteral("/absent"), target);
    EXPECT_TRUE(QDir(target).exists());
}

} // namespace
