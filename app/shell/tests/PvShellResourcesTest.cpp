// The shell tests' resources folder: files land where the program looks for them.

#include "PvShellTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(PvShellResourcesTest, FilesLandBelowTheResourcesFolder)
{
    PvShellResources resources;
    ASSERT_TRUE(resources.ok);
    ASSERT_TRUE(resources.write(QStringLiteral("Settings/Default/Keyboard.ktui"), "<Keys/>"));
    QFile file(resources.root() + QStringLiteral("/Settings/Default/Keyboard.ktui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<Keys/>"));
}
