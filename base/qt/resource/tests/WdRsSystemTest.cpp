// Search folders and the lookup of relative names along them.

#include "WdRsSystem.h"

#include "PvTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(WdRsSystem, SearchPathsKeepOrderAndDropExactDuplicates)
{
    WdRs::System system;
    system.addSearchPath(QStringLiteral("/a"));
    system.addSearchPath(QStringLiteral("/A"));
    system.addSearchPath(QStringLiteral("/a"));
    system.addSearchPath(QStringLiteral("/a/")); // a different text, so a different entry
    EXPECT_EQ(system.searchPaths(),
              QStringList({QStringLiteral("/a"), QStringLiteral("/A"), QStringLiteral("/a/")}));
}

TEST(WdRsSystem, FindsNamesInFolderOrder)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = QString::fromStdString(temp.path());
    for (const char *folder : {"x", "y", "z"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/icons"));
    for (const char *file : {"x/f.txt", "y/f.txt", "z/g.txt"}) {
        QFile f(root + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString x = root + QStringLiteral("/x"), y = root + QStringLiteral("/y"),
                  z = root + QStringLiteral("/z");

    WdRs::System system;
    EXPECT_TRUE(system.findPath(QStringLiteral("f.txt")).isEmpty()); // no folder yet
    EXPECT_TRUE(system.findPathList(QStringLiteral("f.txt")).isEmpty());
    system.addSearchPath(x);
    system.addSearchPath(y);
    system.addSearchPath(z + QLatin1Char('/')); // stored as written, still joined correctly

    EXPECT_EQ(system.findPath(QStringLiteral("f.txt")), x + QStringLiteral("/f.txt"));
    EXPECT_EQ(system.findPathList(QStringLiteral("f.txt")),
              QStringList({x + QStringLiteral("/f.txt"), y + QStringLiteral("/f.txt")}));
    EXPECT_EQ(system.findPath(QStringLiteral("g.txt")), z + QStringLiteral("/g.txt"));
    EXPECT_TRUE(system.findPath(QStringLiteral("missing.txt")).isEmpty());
    // Folders count as found, which is how the shell collects every icons folder.
    EXPECT_EQ(system.findPathList(QStringLiteral("icons")).size(), 3);
}
