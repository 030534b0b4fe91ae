/*
 * Exercises loading, looking up, triggering and saving the actions of a pool, using files from the
 * test data folder and one icon written at run time. The fixture sets process-wide state that
 * loading works with: the icon folders, the action filter and a Qt message handler that gathers
 * messages in g_messages. TearDown resets the three, so no test depends on what another one left
 * behind. The tests load a file or folder into a local pool and compare names, fields, issued
 * commands or gathered messages with fixed expectations.
 */
#include "WdCsActionPool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "WdCsAction.h"

namespace {

// PV_TESTDATA_DIR must expand to a string literal, because QStringLiteral accepts nothing else.
const QString kTestData = QStringLiteral(PV_TESTDATA_DIR);

QString fixture(const char *name)
{
    return QDir(kTestData).filePath(QString::fromLatin1(name));
}

// Loads every action except those named "ID_SKIPPED".
bool skipSkipped(const QString &nameWithoutPrefix)
{
    // True leaves the action out. ID_ZOOM arrives as "ZOOM", gives false and is kept.
    return nameWithoutPrefix == QLatin1String("SKIPPED");
}

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_messages;

// Drops the severity and does not pass the message on, so Qt output stays off the console while a
// test runs.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

class WdCsActionPoolTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes gtest skip the test body but still run TearDown, which must
    // therefore cope with a setup that stopped halfway.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage icon(4, 4, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        ASSERT_TRUE(icon.save(QDir(m_dir.path()).filePath(QStringLiteral("zoom.png")), "PNG"));
        WdCs::Action::setIconDirList({m_dir.path()});
        WdCs::ActionPool::setActionFilter(skipSkipped);
        g_messages.clear();
        // Installed last: if an ASSERT above fails, m_previousHandler is still null when TearDown
        // runs.
        m_previousHandler = qInstallMessageHandler(collect);
    }

    void TearDown() override
    {
        // A null handler makes Qt return to its default one, so this also holds after an early
        // stop in SetUp.
        qInstallMessageHandler(m_previousHandler);
        WdCs::ActionPool::setActionFilter(nullptr);
        WdCs::Action::setIconDirList({});
    }

    // Keeps the pool's own order, so comparing the result checks the order as well as the content.
    static QStringList names(const WdCs::ActionPool &pool)
    {
        QStringList list;
        for (WdCs::Action *action : pool.actions())
            list << action->name();
        return list;
    }

    QTemporaryDir m_dir;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(WdCsActionPoolTest, LoadReadsEveryKindOfAction)
{
    WdCs::ActionPool pool;
    ASSERT_TRUE(pool.load(fixture("actions.ktui")));
    EXPECT_TRUE(g_messages.isEmpty());
    // The pool lists its actions sorted by name, and ID_SKIPPED must not turn up here because of
    // the filter.
    EXPECT_EQ(names(pool),
              (QStringList{"ID_ALIAS", "ID_GRID", "ID_LAYER", "ID_ORTHO", "ID_SNAP", "ID_ZOOM"}));

    WdCs::Action *zoom = pool.action(QStringLiteral("ID_ZOOM"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->parent(), &pool);
    EXPECT_EQ(zoom->type(), QStringLiteral("command"));
    EXPECT_EQ(zoom->form(), QStringLiteral("zoom form"));
    EXPECT_EQ(zoom->ribbonText(), QStringLiteral("Zoom"));
    EXPECT_EQ(zoom->menuText(), QStringLiteral("Zoom"));
    EXPECT_EQ(zoom->iconName(), QStringLiteral("zoom"));
    // The image comes from the zoom.png written in SetUp and found through the icon folder list,
    // while the name above stays the bare "zoom".
    EXPECT_FALSE(zoom->icon().isNull());
    EXPECT_EQ(zoom->hint(), QStringLiteral("Zooms"));
    EXPECT_EQ(zoom->help(), QStringLiteral("Zooms the view"));
    EXPECT_EQ(zoom->desc(), QStringLiteral("Zoom in or out"));
    EXPECT_EQ(zoom->script(), QStringLiteral("ZOOM")); // the last of two counts
    EXPECT_FALSE(zoom->isCheckable());

    WdCs::Action *grid = pool.action(QStringLiteral("ID_GRID"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->menuText(), QStringLiteral("&Grid"));
    EXPECT_TRUE(grid->isCheckable());
    EXPECT_TRUE(grid->isChecked());
    EXPECT_EQ(grid->options(), QStringLiteral("snap"));
    EXPECT_TRUE(grid->widget().isEmpty()); // only widget actions take a widget name

    WdCs::Action *ortho = pool.action(QStringLiteral("ID_ORTHO"));
    ASSERT_NE(ortho, nullptr);
    EXPECT_TRUE(ortho->isCheckable());
    EXPECT_FALSE(ortho->isChecked()); // "TRUE" is not "true"

    WdCs::Action *layer = pool.action(QStringLiteral("ID_LAYER"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->widget(), QStringLiteral("LayerCombo"));
    EXPECT_EQ(layer->mapper(), QStringLiteral("LayerMapper"));

    EXPECT_TRUE(pool.action(QStringLiteral("ID_SNAP"))->isCheckable());
    EXPECT_TRUE(pool.action(QStringLiteral("ID_ALIAS"))->type().isEmpty());
}

TEST_F(WdCsActionPoolTest, LookupByNameOrScript)
{
    WdCs::ActionPool pool;
    ASSERT_TRUE(pool.load(fixture("actions.ktui")));

    struct Case
    {
        const char *key;
        const char *expected; // null: nothing found
    };

    // The key is compared with names and with scripts, both by case and in full. "id_zoom" is not
    // the name ID_ZOOM but equals the script of ID_ALIAS, and "ZOOM" is the script of ID_ZOOM.
    // "GRIDOn" finds nothing, because the stored script is "GRID" and the ending is added only
    // when the action is triggered.
    const Case cases[] = {
            {"ID_ZOOM", "ID_ZOOM"}, {"id_zoom", "ID_ALIAS"}, {"ZOOM", "ID_ZOOM"},
            {"ID_NONE", nullptr},   {"ID_ZOOMX", nullptr},   {"GRIDOn", nullptr},
            {"", "ID_LAYER"}, // the first script in name order that is empty
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        WdCs::Action *found = pool.action(QString::fromLatin1(c.key));
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name(), QString::fromLatin1(c.expected));
    }
    // One entry for each action in name order, empty scripts included: ID_ALIAS gives "id_zoom",
    // ID_GRID gives "GRID", ID_LAYER gives "".
    EXPECT_EQ(pool.scriptList(), (QStringList{"id_zoom", "GRID", "", "ORTHO", "SNAP", "ZOOM"}));
}

TEST_F(WdCsActionPoolTest, BadFilesFailWithTheirError)
{
    struct Case
    {
        const char *file;
        // The actions still in the pool after the failed load; what was read before the error is
        // not rolled back.
        QStringList kept;
        const char *message;
    };

    // The first file fails before any action is read. The other two fail after ID_FIRST, so that
    // action remains although load() returns false.
    const Case cases[] = {
            {"menus.ktui", {}, "Unexpected element: Menus"},
            {"stray.ktui", {"ID_FIRST"}, "Unexpected element: Menu"},
            {"broken.ktui", {"ID_FIRST"}, "Expected character data."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case, so the size check below counts the messages of one load only.
        g_messages.clear();
        WdCs::ActionPool pool;
        EXPECT_FALSE(pool.load(fixture(c.file)));
        EXPECT_EQ(names(pool), c.kept);
        // Fatal, because the lines below index the first message.
        ASSERT_EQ(g_messages.size(), 1);
        EXPECT_TRUE(g_messages[0].contains(QString::fromLatin1(c.file)))
                << qPrintable(g_messages[0]);
        EXPECT_TRUE(g_messages[0].contains(QString::fromLatin1(c.message)))
                << qPrintable(g_messages[0]);
        EXPECT_FALSE(g_messages[0].contains(kTestData)) << "the folder stays out of the message";
    }

    // An unopenable file gives no message.
    g_messages.clear();
    WdCs::ActionPool pool;
    EXPECT_FALSE(pool.load(fixture("missing.ktui")));
    EXPECT_TRUE(g_messages.isEmpty());
}

TEST_F(WdCsActionPoolTest, WithoutFilterNothingLoads)
{
    // Replaces the filter from SetUp. With none set, load() still reports success, so a true
    // result does not mean that the pool holds anything.
    WdCs::ActionPool::setActionFilter(nullptr);
    WdCs::ActionPool pool;
    EXPECT_TRUE(pool.load(fixture("actions.ktui")));
    EXPECT_TRUE(pool.actions().isEmpty());
}

TEST_F(WdCsActionPoolTest, FolderLoadsItsActionFilesInNameOrder)
{
    // fromFolder() hands over a pool that the caller has to delete.
    std::unique_ptr<WdCs::ActionPool> pool(
            WdCs::ActionPool::fromFolder(QDir(kTestData).filePath(QStringLiteral("folder"))));
    ASSERT_NE(pool, nullptr);
    // ID_ZOOM is listed once although both files define it. The file order ignores case: by
    // character code "B" (66) would come before "a" (97), and the script of a.ktui would win
    // instead.
    EXPECT_EQ(names(*pool), (QStringList{"ID_PAN", "ID_ZOOM"}));
    // a.ktui, then B.ktui: the second definition wins.
    EXPECT_EQ(pool->action(QStringLiteral("ID_ZOOM"))->script(), QStringLiteral("ZOOM B"));
}

TEST_F(WdCsActionPoolTest, TriggeredActionsIssueTheirMacro)
{
    WdCs::ActionPool pool;
    ASSERT_TRUE(pool.load(fixture("actions.ktui")));
    QStringList issued;
    QObject::connect(&pool, &WdCs::ActionPool::commandIssued,
                     [&](const QString &command) { issued << command; });

    WdCs::Action *grid = pool.action(QStringLiteral("ID_GRID"));
    // Triggering does not toggle the action. It was loaded checked, so "GRID" goes out as
    // "GRIDOn"; after setChecked(false) the same call gives "GRIDOff".
    grid->trigger();
    grid->setChecked(false);
    grid->trigger();
    // This one is checkable too, yet its macro goes out without an ending.
    pool.action(QStringLiteral("ID_SNAP"))->trigger();
    // Through a menu clone, as the shell places it.
    std::unique_ptr<QAction> clone(pool.action(QStringLiteral("ID_ZOOM"))->clone(nullptr, 0));
    // The clone was made without a parent and so belongs to its master. It is declared after the
    // pool and thus destroyed first, which takes it off the master before the pool deletes that.
    clone->trigger();
    EXPECT_EQ(issued, (QStringList{"GRIDOn", "GRIDOff", "SNAP", "ZOOM"}));

    // A removed action stays alive but issues nothing; inserting it again connects it once.
    WdCs::Action *snap = pool.removeAction(QStringLiteral("ID_SNAP"));
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(pool.action(QStringLiteral("ID_SNAP")), nullptr);
    EXPECT_EQ(pool.removeAction(QStringLiteral("ID_SNAP")), nullptr);
    snap->trigger();
    EXPECT_EQ(issued.size(), 4);
    // Inserted twice on purpose: a second connection would issue the command twice and make the
    // count 6 instead of 5.
    pool.insertAction(snap);
    pool.insertAction(snap);
    snap->trigger();
    EXPECT_EQ(issued.size(), 5);

    WdCs::Action *made = pool.insertAction(QStringLiteral("ID_NEW"));
    EXPECT_EQ(made->parent(), &pool);
    EXPECT_EQ(pool.action(QStringLiteral("ID_NEW")), made);
}

TEST_F(WdCsActionPoolTest, SaveWritesThePoolBack)
{
    WdCs::ActionPool pool;
    ASSERT_TRUE(pool.load(fixture("actions.ktui")));
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("saved.ktui"));
    ASSERT_TRUE(pool.save(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<Actions name=\"PV3D\" version=\"1700\">")));
    // Six actions are saved, so counts of 1 and 2 show that these elements are written only for
    // some of them.
    EXPECT_EQ(text.count(QStringLiteral("<Widget>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<Mapper>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<Checked>")), 2);
    EXPECT_EQ(text.count(QStringLiteral("<Options>")), 2);
    // The bare icon name is saved rather than the path it was found under, so the file does not
    // depend on where the icons lie.
    EXPECT_TRUE(text.contains(QStringLiteral("<Icon>zoom</Icon>")));
    EXPECT_FALSE(text.contains(QStringLiteral("zoom.png")));

    // Loads through the same filter and icon folders as the first pool, which makes the two
    // comparable field by field.
    WdCs::ActionPool reloaded;
    ASSERT_TRUE(reloaded.load(path));
    ASSERT_EQ(names(reloaded), names(pool));
    for (WdCs::Action *original : pool.actions()) {
        SCOPED_TRACE(qPrintable(original->name()));
        WdCs::Action *copy = reloaded.action(original->name());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type(), original->type());
        EXPECT_EQ(copy->form(), original->form());
        EXPECT_EQ(copy->ribbonText(), original->ribbonText());
        EXPECT_EQ(copy->menuText(), original->menuText());
        EXPECT_EQ(copy->iconName(), original->iconName());
        EXPECT_EQ(copy->hint(), original->hint());
        EXPECT_EQ(copy->help(), original->help());
        EXPECT_EQ(copy->desc(), original->desc());
        EXPECT_EQ(copy->script(), original->script());
        EXPECT_EQ(copy->widget(), original->widget());
        EXPECT_EQ(copy->mapper(), original->mapper());
        EXPECT_EQ(copy->options(), original->options());
        EXPECT_EQ(copy->isCheckable(), original->isCheckable());
        EXPECT_EQ(copy->isChecked(), original->isChecked());
    }

    // save() does not create missing folders; it reports failure.
    EXPECT_FALSE(pool.save(QDir(m_dir.path()).filePath(QStringLiteral("no/such/folder.ktui"))));
}

} // namespace
