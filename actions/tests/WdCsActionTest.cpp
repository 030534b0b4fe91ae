/*
 * Checks how an action finds its icon, when its setters emit, and how its clones follow it and
 * trigger it. Changes flow from master to clone: text, icon, shortcut and state are copied when
 * the clone is made and updated later, except where the clone was given its own text or icon.
 * Triggering flows the other way, from the clone to the master's triggered signal. The icon tests
 * share a fixture with two temporary folders and set the process-wide icon folder list; the others
 * need no files. The pixmaps need a QGuiApplication to exist.
 */
#include "WdCsAction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <QShortcutEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two icon folders; zoom.png lies only in the second, pan.png in both.
class WdCsActionIconTest : public ::testing::Test
{
protected:
    // The same file name gets a different colour in each folder, so the folder that was searched
    // first can be told apart.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir root(m_root.path());
        ASSERT_TRUE(root.mkdir(QStringLiteral("first")));
        ASSERT_TRUE(root.mkdir(QStringLiteral("second")));
        m_first = root.filePath(QStringLiteral("first"));
        m_second = root.filePath(QStringLiteral("second"));
        writeIcon(QDir(m_second).filePath(QStringLiteral("zoom.png")), Qt::red);
        writeIcon(QDir(m_first).filePath(QStringLiteral("pan.png")), Qt::green);
        writeIcon(QDir(m_second).filePath(QStringLiteral("pan.png")), Qt::blue);
        WdCs::Action::setIconDirList({m_first, m_second});
    }

    // The list is static and would otherwise go on naming folders that are deleted together with
    // m_root.
    void TearDown() override { WdCs::Action::setIconDirList({}); }

    // Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, so SetUp
    // carries on, but gtest still skips the test body.
    static void writeIcon(const QString &path, Qt::GlobalColor color)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    }

    QTemporaryDir m_root;
    QString m_first;
    QString m_second;
};

TEST_F(WdCsActionIconTest, LookupByName)
{
    struct Case
    {
        const char *name;
        QString expectedPath; // empty: nothing changes
    };

    // The folders are searched in list order. "pan" gets ".png" added and is found in the first
    // folder, which hides the blue one in the second; "pan.png" reaches the same file without a
    // second extension. "zoom" is missing from the first folder and comes from the second.
    const Case cases[] = {
            {"zoom", QDir(m_second).filePath(QStringLiteral("zoom.png"))},
            {"pan", QDir(m_first).filePath(QStringLiteral("pan.png"))},
            {"pan.png", QDir(m_first).filePath(QStringLiteral("pan.png"))},
            {"zoom.svg", QString()}, // an extension of its own gets no ".png"
            {"missing", QString()},
            {"", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WdCs::Action action(nullptr);
        // A marker value: a failed lookup must leave the name as it was, not clear it.
        action.setIconName(QStringLiteral("before"));
        QStringList emitted;
        QObject::connect(&action, &WdCs::Action::iconChanged,
                         [&](const QString &path) { emitted << path; });
        action.setIcon(QString::fromLatin1(c.name));
        if (c.expectedPath.isEmpty()) {
            EXPECT_TRUE(emitted.isEmpty());
            EXPECT_TRUE(action.icon().isNull());
            EXPECT_EQ(action.iconName(), QStringLiteral("before"));
        } else {
            // The signal carries the full path that was found, while iconName() keeps the name as
            // it was asked for.
            EXPECT_EQ(emitted, QStringList{c.expectedPath});
            EXPECT_FALSE(action.icon().isNull());
            EXPECT_EQ(action.iconName(), QString::fromLatin1(c.name));
        }
    }
}

TEST_F(WdCsActionIconTest, AnExistingFileIsTakenAsItIs)
{
    // A search by name would give the pan.png of the first folder, so getting this path back shows
    // that no search took place.
    const QString path = QDir(m_second).filePath(QStringLiteral("pan.png"));
    WdCs::Action action(nullptr);
    QStringList emitted;
    QObject::connect(&action, &WdCs::Action::iconChanged, [&](const QString &p) { emitted << p; });
    action.setIcon(path);
    EXPECT_EQ(emitted, QStringList{path});
    EXPECT_EQ(action.iconName(), path);
}

TEST_F(WdCsActionIconTest, ClonesFollowIconAndShortcutUnlessGivenTheirOwnIcon)
{
    QObject owner;
    auto *master = new WdCs::Action(&owner);
    QAction *plain = master->clone(&owner, 0);
    QImage own(2, 2, QImage::Format_ARGB32);
    own.fill(Qt::black);
    const QIcon ownIcon(QPixmap::fromImage(own));
    // An icon that is not null marks the clone as customized; the null text given with it does not
    // count as a text of its own.
    QAction *custom = master->clone(&owner, ownIcon, QString(), 0);
    // Copies of a QIcon share their cache key, so an unchanged key later proves that the icon was
    // not replaced.
    const qint64 ownKey = custom->icon().cacheKey();
    EXPECT_TRUE(custom->property("WdCsCustomizedIcon").toBool());

    master->setIcon(QStringLiteral("zoom"));
    master->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));

    EXPECT_FALSE(plain->icon().isNull());
    // Red is the colour of zoom.png, so the clone shows the image itself and not just some icon.
    EXPECT_EQ(plain->icon().pixmap(4, 4).toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(plain->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(custom->icon().cacheKey(), ownKey);
    // A clone with its own icon is left out of shortcut updates as well.
    EXPECT_TRUE(custom->shortcut().isEmpty());
}

TEST(WdCsActionTest, ClonesFollowTheTextOfTheirKind)
{
    struct Case
    {
        const char *what;
        // 0 follows the menu text; 1 and 7 both follow the ribbon text.
        int kind;
        QString ownText;
        // The changes add up: afterMenu is read once the menu text has changed, afterRibbon once
        // both texts have.
        QString initial, afterMenu, afterRibbon;
    };

    // The menu clone goes from "Menu" to "Menu 2" and ignores the ribbon change that follows. The
    // ribbon clones stay at "Ribbon" until the second change. A text of its own cuts the clone off
    // from both.
    const Case cases[] = {
            {"menu clone", 0, QString(), "Menu", "Menu 2", "Menu 2"},
            {"ribbon clone", 1, QString(), "Ribbon", "Ribbon", "Ribbon 2"},
            {"ribbon clone of another kind", 7, QString(), "Ribbon", "Ribbon", "Ribbon 2"},
            {"own text", 0, "Own", "Own", "Own", "Own"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QObject owner;
        auto *master = new WdCs::Action(&owner);
        master->setMenuText(QStringLiteral("Menu"));
        master->setRibbonText(QStringLiteral("Ribbon"));
        QAction *clone = master->clone(&owner, QIcon(), c.ownText, c.kind);
        ASSERT_NE(clone, nullptr);
        // The kind is stored as given, so 7 stays 7 although it is treated like 1.
        EXPECT_EQ(clone->property("WdCsActionType").toInt(), c.kind);
        EXPECT_EQ(clone->text(), c.initial);
        master->setMenuText(QStringLiteral("Menu 2"));
        EXPECT_EQ(clone->text(), c.afterMenu);
        master->setRibbonText(QStringLiteral("Ribbon 2"));
        EXPECT_EQ(clone->text(), c.afterRibbon);
    }
}

TEST(WdCsActionTest, CloneCopiesTheMasterAtCloneTime)
{
    QObject owner;
    auto *master = new WdCs::Action(&owner);
    master->setName(QStringLiteral("ID_GRID"));
    master->setHelp(QStringLiteral("Shows the grid"));
    master->setScript(QStringLiteral("GRID"));
    master->setCheckable(true);
    master->setChecked(true);
    // Set before cloning, so the checks below see copied state and not a later update.
    master->setEnabled(false);

    QAction *clone = master->clone(nullptr, 0);
    ASSERT_NE(clone, nullptr);
    // Without a parent of its own the clone becomes a child of the master, which then deletes it.
    EXPECT_EQ(clone->parent(), master);
    EXPECT_EQ(clone->objectName(), QStringLiteral("ID_GRID"));
    EXPECT_EQ(clone->toolTip(), QStringLiteral("Shows the grid"));
    EXPECT_EQ(clone->property("command").toString(), QStringLiteral("GRID"));
    // The property is absent, not false, when no text was passed in.
    EXPECT_FALSE(clone->property("WdCsCustomizedText").isValid());
    EXPECT_TRUE(clone->isCheckable());
    EXPECT_TRUE(clone->isChecked());
    EXPECT_FALSE(clone->isEnabled());
}

TEST(WdCsActionTest, ClonesFollowTheStateAndDieWithTheMaster)
{
    QObject owner;
    auto *master = new WdCs::Action(&owner);
    master->setCheckable(true);
    // The clones belong to owner and not to the master, so their deletion below cannot come from
    // Qt's parent and child cleanup.
    QPointer<QAction> first = master->clone(&owner, 0);
    QPointer<QAction> second = master->clone(&owner, 1);

    master->setEnabled(false);
    master->setChecked(true);
    master->setVisible(false);
    for (QAction *clone : {first.data(), second.data()}) {
        EXPECT_FALSE(clone->isEnabled());
        EXPECT_TRUE(clone->isChecked());
        EXPECT_FALSE(clone->isVisible());
    }

    delete master;
    // The clones are only scheduled for deletion, so they outlive the master until deferred
    // deletes are delivered.
    EXPECT_FALSE(first.isNull());
    // No event loop runs in this test, so the pending deletes have to be sent by hand; a null
    // receiver means all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(WdCsActionTest, SettersEmitOnlyOnChange)
{
    WdCs::Action action(nullptr);
    int menu = 0, ribbon = 0, shortcut = 0, enabled = 0;
    QObject::connect(&action, &WdCs::Action::menuTextChanged, [&] { ++menu; });
    QObject::connect(&action, &WdCs::Action::ribbonTextChanged, [&] { ++ribbon; });
    QObject::connect(&action, &WdCs::Action::shortcutChanged, [&] { ++shortcut; });
    QObject::connect(&action, &WdCs::Action::enabledChanged, [&] { ++enabled; });

    action.setMenuText(QStringLiteral("Zoom"));
    action.setMenuText(QStringLiteral("Zoom"));
    // The ribbon text starts out empty, so setting an empty one is no change.
    action.setRibbonText(QString());
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(ribbon, 0);

    // An empty sequence always emits, a repeated non-empty one does not.
    action.setShortcut(QKeySequence());
    action.setShortcut(QKeySequence(QStringLiteral("F7")));
    action.setShortcut(QKeySequence(QStringLiteral("F7")));
    // One for the empty sequence and one for the first F7; the repeated F7 adds nothing.
    EXPECT_EQ(shortcut, 2);

    // The state setters emit even without a change.
    action.setEnabled(true);
    EXPECT_EQ(enabled, 1);
}

TEST(WdCsActionTest, TriggerKeepsTheCheckedState)
{
    WdCs::Action action(nullptr);
    action.setCheckable(true);
    WdCs::Action *triggered = nullptr;
    QObject::connect(&action, &WdCs::Action::triggered, [&](WdCs::Action *a) { triggered = a; });
    action.trigger();
    EXPECT_EQ(triggered, &action);
    // A plain checkable QAction would flip its state on trigger(); this class leaves that to
    // whoever handles the signal.
    EXPECT_FALSE(action.isChecked());
}

TEST(WdCsActionTest, TriggeredCloneTriggersTheMaster)
{
    QObject owner;
    auto *master = new WdCs::Action(&owner);
    master->setScript(QStringLiteral("ZOOM"));
    int triggered = 0;
    QObject::connect(master, &WdCs::Action::triggered, [&] { ++triggered; });
    QAction *clone = master->clone(&owner, 0);

    clone->trigger();
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(master->script(), QStringLiteral("ZOOM"));

    // A dynamic sender hands its own command to the master.
    clone->setProperty("command", QStringLiteral("PAN"));
    // This property marks the sender as one whose command replaces the master's script. The change
    // lasts: the script still reads "PAN" after the trigger.
    clone->setProperty("Dynamic", true);
    clone->trigger();
    EXPECT_EQ(triggered, 2);
    EXPECT_EQ(master->script(), QStringLiteral("PAN"));
}

TEST(WdCsActionTest, ShortcutOfAClone)
{
    struct Case
    {
        const char *what;
        bool enabled;
        bool ambiguous;
        int expectedTriggers;
    };

    const Case cases[] = {
            {"enabled", true, false, 1},
            {"enabled, ambiguous", true, true, 1},
            {"disabled", false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QObject owner;
        auto *master = new WdCs::Action(&owner);
        // Done before cloning, so the clone starts out disabled.
        master->setEnabled(c.enabled);
        int triggered = 0;
        QObject::connect(master, &WdCs::Action::triggered, [&] { ++triggered; });
        QAction *clone = master->clone(&owner, 0);
        // Sent straight to the clone, with no shortcut registered. The clone checks neither key
        // nor id, so the id 1 is arbitrary.
        QShortcutEvent event(QKeySequence(QStringLiteral("F7")), 1, c.ambiguous);
        // True for the disabled case too: the clone consumes the event and just does not activate.
        EXPECT_TRUE(QCoreApplication::sendEvent(clone, &event));
        EXPECT_EQ(triggered, c.expectedTriggers);
    }
}

TEST(WdCsActionTest, OnChangedTakesOverTheSendersState)
{
    QObject owner;
    auto *master = new WdCs::Action(&owner);
    auto *source = new QAction(&owner);
    source->setCheckable(true);
    master->setCheckable(true);
    // The signal has no arguments, so the slot can learn the new state only from its sender and
    // has to be run through a connection.
    QObject::connect(source, &QAction::changed, master, &WdCs::Action::onChanged);
    int checked = 0;
    QObject::connect(master, &WdCs::Action::checkedChanged, [&] { ++checked; });

    source->setChecked(true);
    EXPECT_TRUE(master->isChecked());
    EXPECT_EQ(checked, 1);
    source->setEnabled(false);
    EXPECT_FALSE(master->isEnabled());
    // The source signals a change again, but its checked state is the same, so checkedChanged must
    // not be repeated.
    EXPECT_EQ(checked, 1);
}

} // namespace
