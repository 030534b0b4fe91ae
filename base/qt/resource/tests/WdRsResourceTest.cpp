// Icons and pictures by name, the compiled-in bundle and run-time .rcc files.

#include "WdRsResource.h"

#include "PvTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QResource>

#include <gtest/gtest.h>

#include "WdRsSystem.h"

namespace {

// Exercises Resource against three sources: pictures compiled in under ":/", copies laid out in a
// temporary folder, and an .rcc file registered while running. The tests share one
// QGuiApplication, while each builds its own Resource and so starts with no search folders and no
// listed .rcc files. Qt's resource registrations belong to the process instead, which is why the
// .rcc test has to undo its own.
class WdRsResource : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, so one that already exists is kept.
        if (QCoreApplication::instance())
            return;
        // Must precede the constructor, which reads the variable to choose its platform plugin. A
        // value set from outside wins; otherwise "offscreen" lets pixmaps work without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps a reference to argc and uses argv for its whole life, so they are
        // static: locals would dangle once this function returns.
        static int argc = 1;
        static char name[] = "PvResourceTests";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // pixmaps need it; lives as long as the process
    }

    // The temporary folder, holding a copy of the fixture picture under each given relative name.
    static QString folderWith(const PvTempDir &temp, const QStringList &copies)
    {
        const QString folder = QString::fromStdString(temp.path());
        const QString picture = QString::fromStdString(pvTestDataPath("open.png"));
        for (const QString &copy : copies) {
            const QString path = QDir(folder).filePath(copy);
            // QFile::copy creates no folders, so "icons" has to exist before "icons/save.png" is
            // written.
            QDir().mkpath(QFileInfo(path).path());
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // this function returns a QString.
            EXPECT_TRUE(QFile::copy(picture, path));
        }
        return folder;
    }
};

} // namespace

TEST_F(WdRsResource, LibraryBundleIsRegisteredOnLoad)
{
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(":/resource-index.txt")));
}

TEST_F(WdRsResource, IconsOfTheCompiledResourcesNeedASearchFolder)
{
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(":/open.png"))); // compiled into the tests
    WdRs::Resource resource;
    ASSERT_NE(resource.system(), nullptr);
    EXPECT_TRUE(resource.ico(QStringLiteral("open")).isNull());

    // The folder need not exist: one list entry is enough for ":/open.png" to be tried, and being
    // absolute that name ignores the folder.
    resource.system()->addSearchPath(QDir::temp().absoluteFilePath(QStringLiteral("no-such")));
    const QPixmap icon = resource.ico(QStringLiteral("open"));
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(3, 2));
}

TEST_F(WdRsResource, IconsAndPicturesComeFromTheirFoldersOrAPath)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder =
            folderWith(temp, {QStringLiteral("icons/save.png"), QStringLiteral("images/splash.png"),
                              QStringLiteral("direct.png")});
    WdRs::Resource resource;
    resource.system()->addSearchPath(folder);

    struct Case
    {
        const char *name;
        bool icon; // ico() when true, png() otherwise
        QString request;
        bool found;
    };

    // "save" lies only under icons/ and "splash" only under images/, so a lookup that mixed up the
    // two folders would fail the crossed rows.
    const Case cases[] = {
            {"icon from icons/", true, QStringLiteral("save"), true},
            {"icon not in images/", true, QStringLiteral("splash"), false},
            {"picture from images/", false, QStringLiteral("splash"), true},
            {"picture not in icons/", false, QStringLiteral("save"), false},
            {"icon by path", true, QDir(folder).filePath(QStringLiteral("direct.png")), true},
            {"picture by path", false, QDir(folder).filePath(QStringLiteral("direct.png")), true},
            {"empty icon name", true, QString(), false},
            {"empty picture name", false, QString(), false},
    };
    for (const Case &c : cases) {
        // Adds the row's name to a failure message, which otherwise shows the same source line for
        // every row.
        SCOPED_TRACE(c.name);
        const QPixmap pixmap = c.icon ? resource.ico(c.request) : resource.png(c.request);
        EXPECT_EQ(!pixmap.isNull(), c.found);
    }
}

TEST_F(WdRsResource, RccFilesRegisterOnceAndUnregister)
{
    const QString rcc = QStringLiteral(PV_EXTRA_RCC);
    const QString inside = QStringLiteral(":/extra/extra.png");
    ASSERT_TRUE(QFileInfo::exists(rcc));
    {
        WdRs::Resource resource;
        EXPECT_FALSE(resource.unRegRcc(rcc)); // not listed
        EXPECT_TRUE(resource.regRcc(rcc));
        EXPECT_TRUE(QFileInfo::exists(inside));
        EXPECT_FALSE(resource.regRcc(rcc));
        EXPECT_FALSE(resource.regRcc(rcc.toUpper())); // listed, whatever the case
        EXPECT_TRUE(resource.unRegRcc(rcc));
        EXPECT_FALSE(QFileInfo::exists(inside));
        EXPECT_FALSE(resource.unRegRcc(rcc));

        // This file was never listed, so the refusal comes from Qt. Had it been listed all the
        // same, unRegRccAll() below would fail to unregister it and return false.
        EXPECT_FALSE(resource.regRcc(QDir::temp().absoluteFilePath(QStringLiteral("none.rcc"))));
        EXPECT_TRUE(resource.unRegRccAll()); // empty list

        EXPECT_TRUE(resource.regRcc(rcc));
    }
    // Destroying the object leaves the file registered.
    EXPECT_TRUE(QFileInfo::exists(inside));
    // The list of registered files went with the object, so Qt is asked directly; the second half
    // then starts with the file unregistered.
    EXPECT_TRUE(QResource::unregisterResource(rcc));

    WdRs::Resource resource;
    EXPECT_TRUE(resource.regRcc(rcc));
    EXPECT_TRUE(resource.unRegRccAll());
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_FALSE(resource.unRegRcc(rcc)); // the list was emptied
}
