// Menu elements of the description files: the menu-bar form with its shortcuts, enabled data and
// recent-files submenu, and the general form with its exclusive groups.
#include "PVUIToolEnvironment.h"
#include "PvUiDescriptionFixture.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDomDocument>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Turns small pieces of XML into menus and checks the resulting actions. Each test passes menu
// items to fill, which wraps them in a Menu element and runs one of the two loaders of the
// environment made in SetUp, so both forms can be compared on the same input. The caller owns the
// returned menu, while the environment lives for the whole test and remembers the recent-files
// submenu between calls.
class PvMenuDescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.ok);
        ASSERT_TRUE(m_files.write("Keyboard.ktui",
                                  "<Keyboard><Item hotkey=\"Ctrl+B\" action=\"ID_A\"/>"
                                  "<Item hotkey=\"Ctrl+M\" action=\"^C^Cb\"/>"
                                  "</Keyboard>"));
        // Created after the keyboard file is written, so the hot keys are in place whenever the
        // environment reads them.
        m_environment = m_files.environment();
    }

    /// The menu filled from <Menu>text</Menu> in the menu-bar form or the general form.
    std::unique_ptr<QMenu> fill(const QByteArray &items, bool menuBarForm, int kind = 0)
    {
        QDomDocument document;
        QDomElement element = pvElementOf(document, "<Menu>" + items + "</Menu>");
        // The menu has no parent, so the unique_ptr alone decides how long it lives.
        auto menu = std::make_unique<QMenu>();
        if (menuBarForm)
            m_environment->loadMenuForMenuBar(element, menu.get(), kind);
        else
            m_environment->loadMenu(element, menu.get(), kind);
        return menu;
    }

    // Declared before the environment and therefore destroyed after it, so the files outlast the
    // object made from them.
    PvUiDescription m_files;
    std::unique_ptr<PVUI::ToolEnvironment> m_environment;
};

} // namespace

TEST_F(PvMenuDescriptionTest, VisibleOnlyForTheTextTrue)
{
    for (const bool menuBarForm : {true, false}) {
        SCOPED_TRACE(menuBarForm ? "menu-bar form" : "general form");
        auto menu = fill("<Item action=\"ID_A\"/><Item action=\"ID_B\" visible=\"True\"/>"
                         "<Item action=\"ID_C\" visible=\"true\"/>"
                         "<Item action=\"ID_$Separator\"/>"
                         "<Item action=\"ID_$Separator\" visible=\"true\"/>",
                         menuBarForm);
        const QList<QAction *> items = menu->actions();
        ASSERT_EQ(items.size(), 5);
        // A missing attribute and "True" both hide the entry, as the comparison is case-sensitive.
        // Separators follow the same rule. Hidden entries still take a place in the menu, which is
        // why there are five.
        const bool visible[] = {false, false, true, false, true};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(items[i]->isVisible(), visible[i]) << i;
        EXPECT_TRUE(items[3]->isSeparator() && items[4]->isSeparator());
    }
}

TEST_F(PvMenuDescriptionTest, MenuBarItemsKeepTheirEnabledFlagAsData)
{
    auto menu = fill("<Item action=\"ID_A\" visible=\"true\"/>"
                     "<Item action=\"ID_B\" visible=\"true\" enabled=\"false\"/>"
                     "<Item action=\"ID_C\" visible=\"true\" enabled=\"\" checkable=\"true\"/>"
                     "<Menu name=\"MENU_SUB\" text=\"Sub\" visible=\"true\" enabled=\"false\">"
                     "<Item action=\"ID_A\" visible=\"true\"/></Menu>",
                     true);
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 4);
    // This flag defaults the other way round from visible: a missing or empty attribute means
    // enabled, and "false" disables.
    const bool enabled[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->isEnabled(), enabled[i]) << i;
        // The data holds the flag as a bool apart from the action's own state, so it can still be
        // read after that state changes.
        EXPECT_EQ(items[i]->data(), QVariant(enabled[i])) << i;
    }
    EXPECT_FALSE(items[0]->isCheckable());
    EXPECT_TRUE(items[2]->isCheckable());
    // The disabled submenu's own items keep their states.
    ASSERT_TRUE(items[3]->menu());
    EXPECT_EQ(items[3]->menu()->objectName(), QStringLiteral("MENU_SUB"));
    // Disabling a submenu acts on the entry that opens it. The actions inside are not touched.
    EXPECT_TRUE(items[3]->menu()->actions().first()->isEnabled());
}

TEST_F(PvMenuDescriptionTest, OnlyTheMenuBarFormTakesHotKeysAndDropsIcons)
{
    // The hot key is found by the item's key: its name or its macro.
    struct Case
    {
        const char *name;
        bool menuBarForm;
        // The expected shortcuts of the two items. An empty sequence stands for no shortcut.
        QKeySequence a, b;
        bool icon;
    };

    const Case cases[] = {
            {"menu-bar form", true, QKeySequence("Ctrl+B"), QKeySequence("Ctrl+M"), false},
            {"general form", false, QKeySequence(), QKeySequence(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = fill("<Item action=\"ID_A\" visible=\"true\"/>"
                         "<Item action=\"^C^Cb\" visible=\"true\"/>",
                         c.menuBarForm);
        const QList<QAction *> items = menu->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->shortcut(), c.a);
        EXPECT_EQ(items[1]->shortcut(), c.b);
        EXPECT_EQ(!items[0]->icon().isNull(), c.icon);
        EXPECT_EQ(items[0]->text(), QStringLiteral("A menu"));
    }
    // The kind selects which text of the command is used: 0 gave "A menu" above and 1 gives the
    // ribbon text.
    auto ribbonMenu = fill("<Item action=\"ID_A\" visible=\"true\"/>", false, 1);
    EXPECT_EQ(ribbonMenu->actions().first()->text(), QStringLiteral("A ribbon"));
}

TEST_F(PvMenuDescriptionTest, RunsOfGroupItemsFormExclusiveGroups)
{
    // Nine elements give seven entries, since Other and the unknown ID_NONE add none. Other does
    // not end a run, so entries 0 to 2 share a group. The plain item at 3 and the submenu at 5 do
    // end one, which leaves 4 and 6 in groups of their own.
    auto menu = fill("<GroupItem action=\"ID_A\" visible=\"true\"/>"
                     "<GroupItem action=\"ID_B\" visible=\"true\" checked=\"true\"/>"
                     "<Other/>"
                     "<GroupItem action=\"ID_C\" visible=\"true\"/>"
                     "<Item action=\"ID_A\" visible=\"true\"/>"
                     "<GroupItem action=\"ID_NONE\"/>"
                     "<GroupItem action=\"ID_B\" visible=\"true\"/>"
                     "<Menu name=\"MENU_SUB\"/>"
                     "<GroupItem action=\"ID_C\" visible=\"true\"/>",
                     false);
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 7);
    QActionGroup *first = items[0]->actionGroup();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isExclusive());
    EXPECT_EQ(first->actions(), (QList<QAction *>{items[0], items[1], items[2]}));
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked() || items[2]->isChecked());
    EXPECT_EQ(items[3]->actionGroup(), nullptr);
    ASSERT_TRUE(items[4]->actionGroup());
    EXPECT_NE(items[4]->actionGroup(), first);
    EXPECT_EQ(items[4]->actionGroup()->actions().size(), 1);
    ASSERT_TRUE(items[6]->actionGroup());
    EXPECT_NE(items[6]->actionGroup(), items[4]->actionGroup());

    // Triggering an entry checks it, and the exclusive group unchecks the one that was checked in
    // the description.
    items[0]->trigger();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());

    // The menu-bar form knows no group items.
    EXPECT_TRUE(fill("<GroupItem action=\"ID_A\" visible=\"true\"/>", true)->actions().isEmpty());
}

TEST_F(PvMenuDescriptionTest, SubmenusAndReservedKeys)
{
    struct Case
    {
        const char *name;
        bool menuBarForm;
        QStringList kept; // object names of the menu's entries
    };

    const Case cases[] = {
            {"menu-bar form", true, {"ID_$CdDispMode", "OpenRecentFilesPull", "MENU_EMPTY"}},
            {"general form", false, {"MENU_EMPTY"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The general form leaves out the two reserved keys. The name menu_empty differs from
        // MENU_EMPTY only in case and gets no entry in either form: the first one stays.
        auto menu = fill("<Item action=\"ID_$CdDispMode\" visible=\"true\"/>"
                         "<Menu name=\"OpenRecentFilesPull\" text=\"Recent\" visible=\"true\"/>"
                         "<Menu name=\"MENU_EMPTY\" visible=\"true\"/>"
                         "<Menu name=\"menu_empty\" visible=\"true\"/>",
                         c.menuBarForm);
        QStringList kept;
        for (QAction *item : menu->actions())
            kept << (item->menu() ? item->menu()->objectName() : item->objectName());
        EXPECT_EQ(kept, c.kept);
        // The lookup is case-sensitive, so it can only find the submenu that was left out. The
        // guarded pointer turns null when that object is deleted.
        QPointer<QMenu> dropped = menu->findChild<QMenu *>("menu_empty");
        // No event loop runs here, so pending deleteLater calls have to be carried out explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dropped.isNull());
        // The recent-files submenu of the menu-bar form is handed out.
        if (c.menuBarForm) {
            ASSERT_TRUE(m_environment->recentFileMenu());
            EXPECT_EQ(m_environment->recentFileMenu()->title(), QStringLiteral("Recent"));
        }
    }
    // A later one replaces it.
    auto menu = fill("<Menu name=\"OpenRecentFilesPull\" text=\"Recent\"/>", true);
    auto later = fill("<Menu name=\"OpenRecentFilesPull\" text=\"Later\"/>", true);
    EXPECT_EQ(m_environment->recentFileMenu()->title(), QStringLiteral("Later"));
    // Destroying the menu also destroys its submenu, and the environment then reports none. It
    // does not go back to the earlier "Recent" submenu, although menu still keeps that one alive.
    later.reset();
    EXPECT_EQ(m_environment->recentFileMenu(), nullptr);
}

TEST_F(PvMenuDescriptionTest, EndlesslyNestedMenusStopAtALimit)
{
    // Each level holds an item followed by the next menu, 5000 deep. Loading all of it by
    // recursion could exhaust the stack.
    QByteArray nested;
    for (int i = 0; i < 5000; ++i)
        nested += "<Menu name=\"MENU\" visible=\"true\"><Item action=\"ID_A\" visible=\"true\"/>";
    for (int i = 0; i < 5000; ++i)
        nested += "</Menu>";
    for (const bool menuBarForm : {true, false}) {
        SCOPED_TRACE(menuBarForm ? "menu-bar form" : "general form");
        auto menu = fill(nested, menuBarForm);
        int depth = 0;
        // The nested menu comes last in its level, so following the last action leads down. The
        // walk ends at an empty menu or at a last action without a submenu. The bounds leave the
        // exact limit open: 5 to 99 levels pass.
        for (QMenu *level = menu.get(); level && !level->actions().isEmpty();
             level = level->actions().last()->menu())
            ++depth;
        EXPECT_GT(depth, 4);
        EXPECT_LT(depth, 100);
    }
}
